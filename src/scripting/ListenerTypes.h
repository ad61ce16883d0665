#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/script/Convert.h"
#include "engine/script/ScriptFunction.h"
#include "src/base/TypeName.h"
#include "src/scripting/Callback.h"

namespace thimbra {

struct ListenerType;

// A type as the scripts name it (`typeof("int")`, or made by LuaHelper): what CastType converts to, and,
// for listener types, how to make and call listeners from scripts. A type that stands for a C++ type
// converts through the binding layer's Convert<T>; the others (List<...>, TimeSpan, ...) take any value.
struct ScriptType {
    enum class Category {
        Primitive,   // numbers, booleans, characters, text: converted by the standard conversion
        PassThrough, // time spans and identifiers: passed on as they are
        Other,       // objects, tables, delegates: returned unchanged
    };
    std::string name;
    Category category = Category::Other;
    // Whether a value fits a parameter of this type (null: every value does).
    bool (*fits)(lua_State*, int index) = nullptr;
    // Pushes onto `to` the value at the index of `from` as a parameter of this type receives it.
    void (*pass)(lua_State* from, int index, lua_State* to) = nullptr;
    // Primitive types: pushes the value at the index converted by the standard conversion, or sets the error.
    bool (*convert)(lua_State*, int index, std::string& error) = nullptr;
    // The value a new array element of this type has (null: the bound class's default, PushDefault).
    void (*pushDefault)(lua_State*) = nullptr;
    const ListenerType* listener = nullptr;  // Callback types

    // The built-in and made types by name ("int", "string", "Callback<int>", "List<string>"); null if unknown.
    // A callback type of up to three known types is made when first named.
    static const ScriptType* Find(std::string_view name);
    // A composite type (List<...>, Dictionary<...>, Action<...>) by name, made on first use.
    static const ScriptType& Composite(const std::string& name);
    // The type of a class bound for scripts (`typeof("PhysicsHit")`), made on first use: it takes any value,
    // and its array elements are the class's default value in the environment that makes the array.
    static const ScriptType& BoundClass(const std::string& name);
    // The type of a C++ parameter type: the built-in one of its name ("int" for int, "object" for a
    // ScriptRef), else one named after the C++ type, made on first use.
    template <class T>
    static const ScriptType& Of();
};

// One listener signature of the event bus (Callback, Callback<T>, ...), named after its parameter types.
struct ListenerType {
    std::string name;
    std::vector<const ScriptType*> params;
    const ScriptType* scriptType = nullptr;  // the type scripts see for it

    // The listener type with these parameter types, made on first use.
    static const ListenerType& For(const std::vector<const ScriptType*>& params);
};

// One listener of the event bus: a native function (a Callback's target) or a script function.
struct Listener {
    // What the listener is; RemoveListener finds it by this.
    std::shared_ptr<const void> target;
    // Native listeners: the Callback type, and how a script broadcast calls it with the arguments on the
    // stack from `first` on (they fit the listener type's parameter types).
    std::type_index native = typeid(void);
    void (*callFromScript)(const void* target, lua_State* state, int first) = nullptr;

    static Listener FromScript(const eng::bind::FunctionRef& function);
    template <class... A>
    static Listener FromCallback(const Callback<A...>& callback);
    // The script function of a script listener, else null.
    const eng::bind::FunctionRef* ScriptFunction() const;
};

// Pushes the value a new array element of the type has: the type's own default, else the default of the
// class bound under the type's name, else nil.
void PushDefault(lua_State* state, const ScriptType& type);

// CastType: pushes the value at the index converted to the type (primitive types by the standard
// conversion, any other type unchanged) and returns true; when it does not convert, logs the reason
// and pushes nothing.
bool CastValue(lua_State* state, int index, const ScriptType& type);

namespace detail {

const ScriptType& ScriptTypeFor(std::type_index cppType, ScriptType (*make)());

template <class T>
void PassAs(lua_State* from, int index, lua_State* to) {
    eng::bind::Push(to, eng::bind::Convert<T>::Get(from, index));
}

template <class T>
void PushDefaultOf(lua_State* state) {
    eng::bind::Push(state, T{});
}

template <class T>
ScriptType TypeOf(std::string name, ScriptType::Category category) {
    ScriptType type;
    type.name = std::move(name);
    type.category = category;
    type.fits = &eng::bind::Convert<T>::Is;
    type.pass = &PassAs<T>;
    if constexpr (std::is_default_constructible_v<T>) type.pushDefault = &PushDefaultOf<T>;
    return type;
}

template <class T>
ScriptType MadeTypeOf() {
    return TypeOf<T>(UnqualifiedTypeName(typeid(T)), ScriptType::Category::Other);
}

template <class... A>
void CallCallbackFromScript(const void* target, lua_State* state, int first) {
    const auto& function = *static_cast<const typename Callback<A...>::Function*>(target);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        function(eng::bind::Convert<A>::Get(state, first + static_cast<int>(I))...);
    }(std::index_sequence_for<A...>{});
}

}  // namespace detail

template <class T>
const ScriptType& ScriptType::Of() {
    static const ScriptType& type = detail::ScriptTypeFor(typeid(T), &detail::MadeTypeOf<T>);
    return type;
}

// The listener type of Callback<A...>.
template <class... A>
const ListenerType& ListenerTypeOf() {
    static const ListenerType& type = ListenerType::For({&ScriptType::Of<A>()...});
    return type;
}

template <class... A>
Listener Listener::FromCallback(const Callback<A...>& callback) {
    return {callback.Target(), typeid(Callback<A...>), &detail::CallCallbackFromScript<A...>};
}

}  // namespace thimbra
