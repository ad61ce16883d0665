#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class JavaObject;
class JavaProxy;
struct JavaValue;

using JavaArray = std::vector<JavaValue>;
using JavaArgs = std::vector<JavaValue>;
using JavaObjectPtr = std::shared_ptr<JavaObject>;
using JavaProxyPtr = std::shared_ptr<JavaProxy>;

// One value crossing between the game and the Java side: null, a boolean, an int (32 bits), a long
// (64 bits), a float, a string, an array of values, a Java object or a game-side interface proxy.
// The kinds are kept apart as Java keeps them: an int 5 is not a long 5.
struct JavaValue {
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string, JavaArray,
                                 JavaObjectPtr, JavaProxyPtr>;

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool value) : storage(value) {}
    JavaValue(std::int32_t value) : storage(value) {}
    JavaValue(std::int64_t value) : storage(value) {}
    JavaValue(float value) : storage(value) {}
    // Java has no double in this bridge: pass a float (1.5f) so that the kind is never a guess.
    JavaValue(double) = delete;
    JavaValue(std::string value) : storage(std::move(value)) {}
    JavaValue(const char* value) : storage(std::string(value)) {}
    JavaValue(JavaArray value) : storage(std::move(value)) {}
    JavaValue(JavaObjectPtr value);
    JavaValue(JavaProxyPtr value);
    // Out of line: GCC 12 reports the inlined moves of the variant as maybe uninitialised in sanitizer builds.
    JavaValue(const JavaValue& other);
    JavaValue(JavaValue&& other) noexcept;
    JavaValue& operator=(const JavaValue& other);
    JavaValue& operator=(JavaValue&& other) noexcept;
    ~JavaValue();

    // Null, or a null object or proxy.
    bool IsNull() const;
    // The value when it holds a T, else null: `value.As<std::string>()`, `value.As<JavaObjectPtr>()`.
    template <class T>
    const T* As() const {
        return std::get_if<T>(&storage);
    }
    // The Java type for messages: "null", "boolean", "int", "long", "float", "String", "array", the class
    // name of an object, the interface name of a proxy.
    std::string TypeName() const;

    friend bool operator==(const JavaValue&, const JavaValue&) = default;

    Storage storage;
};

// What a Java call gives back: a value, or the text of the Java exception it raised.
struct JavaResult {
    JavaResult() = default;
    JavaResult(JavaValue result) : value(std::move(result)) {}
    // `error` must not be empty: an empty error means success.
    static JavaResult Fail(std::string error);

    bool Ok() const { return error.empty(); }
    // The value when the call succeeded and returned a T.
    template <class T>
    std::optional<T> Get() const {
        const T* typed = Ok() ? value.As<T>() : nullptr;
        return typed ? std::optional<T>(*typed) : std::nullopt;
    }

    JavaValue value;
    std::string error;
};

}  // namespace eng
