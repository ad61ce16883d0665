/*
 * Runs instance methods on one Java object and reports its lifetime to the journal. Both forms of
 * call, by name and by a method id found earlier, end in one shared step that checks for release,
 * journals the call and runs the function.
 */
#include "engine/java/JavaObject.h"

#include "engine/assert/Assert.h"

namespace eng {

JavaObject::JavaObject(std::shared_ptr<const JavaClassDefinition> definition, std::shared_ptr<JavaCallJournal> journal)
    : definition_(std::move(definition)), journal_(journal) {
    // Uses the parameter, which must not be null; the member is only a weak reference.
    journal->ObjectMade();
}

JavaObject::~JavaObject() { Release(); }

void JavaObject::Release() {
    // The atomic exchange lets only the first caller through, so an explicit release followed by
    // the destructor still counts the object as gone once.
    if (released_.exchange(true)) return;
    if (auto journal = journal_.lock()) journal->ObjectGone();
}

JavaResult JavaObject::Call(std::string_view method, const JavaArgs& args) {
    const auto* found = definition_->FindMethod(method);
    if (!found) return JavaResult::Fail("java.lang.NoSuchMethodError: " + ClassName() + "." + std::string(method));
    return Invoke(*found, args);
}

std::optional<JavaMethodId> JavaObject::FindMethod(std::string_view method, std::string_view signature) const {
    const auto* found = definition_->FindMethod(method, signature);
    if (!found) return std::nullopt;
    // The id holds raw pointers into the definition, so it must not outlive it.
    return JavaMethodId{definition_.get(), found};
}

JavaResult JavaObject::Call(const JavaMethodId& method, const JavaArgs& args) {
    // Compares definitions by address, so an id from another definition of the same class name
    // does not match.
    ENG_ASSERT(method.owner == definition_.get(), "JavaObject::Call: the method id was found on another class");
    return Invoke(*method.method, args);
}

JavaResult JavaObject::Invoke(const JavaClassDefinition::Member<JavaClassDefinition::InstanceMethod>& method,
                              const JavaArgs& args) {
    if (released_) return JavaResult::Fail("java.lang.IllegalStateException: " + ClassName() + " was released");
    // A call still runs when the journal no longer exists; it just goes unrecorded.
    if (auto journal = journal_.lock()) journal->Record(JavaCall::Kind::Instance, ClassName(), method.name, args);
    return method.function(*this, args);
}

}  // namespace eng
