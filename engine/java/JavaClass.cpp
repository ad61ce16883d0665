/*
 * Resolves static methods and fields by name in the class definition and journals each one found
 * before running the method or returning the field's value. A failed lookup returns Java error
 * text and journals nothing.
 */
#include "engine/java/JavaClass.h"

namespace eng {

JavaResult JavaClass::CallStatic(std::string_view method, const JavaArgs& args) const {
    // No signature is passed, so among overloads the first one registered runs.
    const auto* found = definition_->FindStaticMethod(method);
    if (!found) return JavaResult::Fail("java.lang.NoSuchMethodError: " + Name() + "." + std::string(method));
    journal_->Record(JavaCall::Kind::Static, Name(), found->name, args);
    return found->function(args);
}

JavaResult JavaClass::GetStatic(std::string_view field) const {
    const JavaValue* found = definition_->FindStaticField(field);
    if (!found) return JavaResult::Fail("java.lang.NoSuchFieldError: " + Name() + "." + std::string(field));
    journal_->Record(JavaCall::Kind::StaticField, Name(), field, {});
    return *found;
}

}  // namespace eng
