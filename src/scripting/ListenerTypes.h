#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/math/Vector3.h"
#include "src/base/TypeName.h"
#include "src/scripting/Callback.h"
#include "engine/script/Call.h"
#include "engine/script/ScriptFunction.h"

namespace thimbra {

struct ListenerType;

// A type as the scripts name it (`typeof("int")`, or made by LuaHelper): what CastType converts to, and,
// for listener types, how to make and call listeners from scripts.
struct ScriptType {
    enum class Category {
        Primitive,   // numbers, booleans, characters, text: converted by the standard conversion
        PassThrough, // time spans and identifiers: passed on as they are
        Other,       // objects, tables, delegates: returned unchanged
    };
    std::string name;
    Category category = Category::Other;
    // Primitive types: pushes the value at the index converted to this type, or sets the error.
    bool (*convert)(lua_State*, int index, std::string& error) = nullptr;
    // The value a new array element of this type has.
    void (*pushDefault)(lua_State*) = nullptr;
    const ListenerType* listener = nullptr;  // Callback types

    // The built-in and made types by name ("int", "string", "Callback<int>", "List<string>"); null if unknown.
    static const ScriptType* Find(std::string_view name);
    // A composite type (List<...>, Dictionary<...>, Action<...>) by name, made on first use.
    static const ScriptType& Composite(const std::string& name);
};

// One listener signature of the event bus (Callback, Callback<T>, ...).
struct ListenerType {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<const ScriptType*> params;
    // A listener that calls the script function (errors in it are reported, not thrown).
    std::shared_ptr<const void> (*fromScript)(const eng::bind::ScriptRef& function) = nullptr;
    // Calls every listener with the script arguments from `first` on, each cast to its parameter type;
    // throws std::runtime_error when an argument cannot be passed.
    void (*broadcastFromScript)(lua_State*, int first, int count, const std::vector<std::shared_ptr<const void>>&) = nullptr;

    // The registered listener type with these parameter types, or null.
    static const ListenerType* Find(const std::vector<const ScriptType*>& params);
};

// The script name of a C++ parameter type.
template <class T>
std::string ScriptTypeName() {
    if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, long long>) return "long";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, double>) return "double";
    else if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, eng::bind::ScriptRef>) return "object";
    else if constexpr (std::is_same_v<T, eng::Vector3>) return "Vector3";
    else return UnqualifiedTypeName(typeid(T));
}

namespace detail {

void RegisterListenerType(ListenerType& type);
const ScriptType& ScriptTypeOf(const std::string& name);

}  // namespace detail

// CastType: pushes the value at the index converted to the type (primitive types by the standard
// conversion, any other type unchanged) and returns true; when it does not convert, logs the reason
// and pushes nothing.
bool CastValue(lua_State* state, int index, const ScriptType& type);

namespace detail {

// Casts the argument to the parameter type as LuaMessenger.Broadcast does, leaving the value to pass on
// the stack: the converted value, or the original one (the failure logged) when it does not convert.
void PushCastArgument(lua_State* state, int index, const ScriptType& type);

template <class... A, std::size_t... I>
void BroadcastWith(lua_State* state, int first, const std::vector<std::shared_ptr<const void>>& listeners,
                   const std::vector<const ScriptType*>& params, std::index_sequence<I...>) {
    const int top = lua_gettop(state);
    (PushCastArgument(state, first + static_cast<int>(I), *params[I]), ...);
    const bool fits = (eng::bind::Convert<A>::Is(state, top + 1 + static_cast<int>(I)) && ... && true);
    if (!fits) {
        lua_settop(state, top);
        throw std::runtime_error("an argument does not fit the listeners' parameter types");
    }
    const std::tuple<A...> args{eng::bind::Convert<A>::Get(state, top + 1 + static_cast<int>(I))...};
    lua_settop(state, top);
    for (const auto& listener : listeners) {
        (*static_cast<const typename Callback<A...>::Function*>(listener.get()))(std::get<I>(args)...);
    }
}

}  // namespace detail

// The listener type of Callback<A...>, registered on first use.
template <class... A>
const ListenerType& ListenerTypeOf() {
    static ListenerType type = [] {
        ListenerType made;
        made.type = typeid(Callback<A...>);
        std::string name = "Callback";
        if constexpr (sizeof...(A) > 0) {
            std::vector<std::string> names{ScriptTypeName<A>()...};
            name += "<";
            for (std::size_t i = 0; i < names.size(); ++i) name += (i ? ", " : "") + names[i];
            name += ">";
        }
        made.name = name;
        made.params = {&detail::ScriptTypeOf(ScriptTypeName<A>())...};
        made.fromScript = [](const eng::bind::ScriptRef& function) -> std::shared_ptr<const void> {
            return Callback<A...>([function](A... args) { eng::bind::CallFunction<void>(function, args...); }).Target();
        };
        made.broadcastFromScript = [](lua_State* state, int first, int count,
                                      const std::vector<std::shared_ptr<const void>>& listeners) {
            if (count != static_cast<int>(sizeof...(A))) {
                throw std::runtime_error("the listeners take " + std::to_string(sizeof...(A)) + " arguments, not " +
                                         std::to_string(count));
            }
            static const ListenerType& self = ListenerTypeOf<A...>();
            detail::BroadcastWith<A...>(state, first, listeners, self.params, std::index_sequence_for<A...>{});
        };
        return made;
    }();
    static const bool registered = (detail::RegisterListenerType(type), true);
    (void)registered;
    return type;
}

// Registers the listener types scripts can name: Callback with up to two of int, float, bool, string and
// object, or three of int, float and string, and the vector signatures of the components' events. C++ code
// registers others by using them.
void RegisterScriptListenerTypes();

}  // namespace thimbra
