/*
 * Implements the value type that carries arguments and results across the Java boundary, along
 * with the failed form of a result. A variant holds the value, and its empty alternative is the
 * single form of null, which the null test and the type name both build on.
 */
#include "engine/java/JavaValue.h"

#include "engine/assert/Assert.h"
#include "engine/java/JavaObject.h"
#include "engine/java/JavaProxy.h"

namespace eng {

JavaValue::JavaValue(JavaObjectPtr value) {
    // A null pointer leaves the storage in its empty state, so it compares equal to a plain null
    // and TypeName can dereference the pointer it finds.
    if (value) storage = std::move(value);
}

JavaValue::JavaValue(JavaProxyPtr value) {
    if (value) storage = std::move(value);
}

JavaValue::JavaValue(const JavaValue& other) = default;
JavaValue::JavaValue(JavaValue&& other) noexcept = default;
JavaValue& JavaValue::operator=(const JavaValue& other) = default;
JavaValue& JavaValue::operator=(JavaValue&& other) noexcept = default;
JavaValue::~JavaValue() = default;

bool JavaValue::IsNull() const { return std::holds_alternative<std::monostate>(storage); }

std::string JavaValue::TypeName() const {
    // The visitor picks the overload for the kind held; a kind added to the storage needs its own
    // overload here.
    struct Namer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "boolean"; }
        std::string operator()(std::int32_t) const { return "int"; }
        std::string operator()(std::int64_t) const { return "long"; }
        std::string operator()(float) const { return "float"; }
        std::string operator()(const std::string&) const { return "String"; }
        std::string operator()(const JavaArray&) const { return "array"; }
        std::string operator()(const JavaObjectPtr& object) const { return object->ClassName(); }
        std::string operator()(const JavaProxyPtr& proxy) const { return proxy->InterfaceName(); }
    };
    return std::visit(Namer{}, storage);
}

JavaResult JavaResult::Fail(std::string error) {
    // Success is judged by the error text alone, so a failure with an empty text would pass for a
    // successful null.
    ENG_ASSERT(!error.empty(), "JavaResult::Fail needs the exception text; an empty error means success");
    JavaResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace eng
