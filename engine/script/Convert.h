#pragma once

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/script/BindingRegistry.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/ScriptFunction.h"

namespace eng::bind {

// Conversions between Lua values and C++ values. Each Convert<T> has
//   Is(state, index)    whether the value fits T (used to choose among overloads, never raises);
//   Get(state, index)   the value as T (raises a script error when it does not fit);
//   Push(state, value)  pushes the value;
//   Name(registry)      the type's name in error texts.
// Class types that are not specialised here are bound classes (by value: a copy crosses) or records
// (a table with the record's field names crosses).
template <class T>
struct Convert;

// The bound class of T in this environment; a script error when T was never bound.
const ClassInfo& ClassOf(lua_State* state, const std::type_info& type);
const ClassInfo* FindClass(lua_State* state, const std::type_info& type);
// The same, remembered per type for the last environment asked (the lookup is on every call's path).
template <class T>
const ClassInfo* FindClassOf(lua_State* state) {
    struct Cache {
        std::uint64_t serial = 0;
        const ClassInfo* info = nullptr;
    };
    static Cache cache;
    const BindingRegistry& registry = LuaEnv::Of(state).Bindings();
    if (cache.serial != registry.Serial() || !cache.info) cache = {registry.Serial(), registry.Find(typeid(T))};
    return cache.info;
}
template <class T>
const ClassInfo& ClassOf(lua_State* state) {
    const ClassInfo* info = FindClassOf<T>(state);
    return info ? *info : ClassOf<T>(state);
}
std::string ClassName(const BindingRegistry& registry, const std::type_info& type);
[[noreturn]] void RaiseWrongType(lua_State* state, int index, const std::string& expected);
void PushRecord(lua_State* state, const ClassInfo& info, const void* record);
void ReadRecord(lua_State* state, int index, const ClassInfo& info, void* record);

template <>
struct Convert<bool> {
    static bool Is(lua_State* state, int index) { return lua_isboolean(state, index); }
    static bool Get(lua_State* state, int index) {
        if (!lua_isboolean(state, index)) RaiseWrongType(state, index, "boolean");
        return lua_toboolean(state, index) != 0;
    }
    static void Push(lua_State* state, bool value) { lua_pushboolean(state, value); }
    static std::string Name(const BindingRegistry&) { return "boolean"; }
};

namespace detail {

template <class T>
struct IntegerOf {
    using type = T;
};
template <class T>
    requires std::is_enum_v<T>
struct IntegerOf<T> {
    using type = std::underlying_type_t<T>;
};

// Whether a Lua integer lies within the range of Integer.
template <class Integer>
constexpr bool InRange(lua_Integer value) {
    using Limits = std::numeric_limits<Integer>;
    if constexpr (std::is_signed_v<Integer>) {
        return value >= static_cast<lua_Integer>(Limits::min()) && value <= static_cast<lua_Integer>(Limits::max());
    } else {
        return value >= 0 && static_cast<std::make_unsigned_t<lua_Integer>>(value) <= Limits::max();
    }
}

}  // namespace detail

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>
struct Convert<T> {
    using Integer = typename detail::IntegerOf<T>::type;

    // Integers, and floats with an integral value (a script's 3.0 is an integer argument), within T's
    // range. A value that does not fit (a fraction, NaN, an infinity, too large or too small) is refused,
    // never wrapped.
    static bool Is(lua_State* state, int index) {
        T value;
        return TryGet(state, index, value);
    }
    [[nodiscard]] static bool TryGet(lua_State* state, int index, T& out) {
        if (lua_type(state, index) != LUA_TNUMBER) return false;
        int isInteger = 0;
        // Exact: gives an integer for integers and for floats with an integral value within 64 bits.
        const lua_Integer integer = lua_tointegerx(state, index, &isInteger);
        if (!isInteger || !detail::InRange<Integer>(integer)) return false;
        out = static_cast<T>(integer);
        return true;
    }
    static T Get(lua_State* state, int index) {
        T value;
        if (!TryGet(state, index, value)) RaiseWrongType(state, index, RangeName());
        return value;
    }
    static void Push(lua_State* state, T value) { lua_pushinteger(state, static_cast<lua_Integer>(value)); }
    static std::string Name(const BindingRegistry&) { return "integer"; }

private:
    static std::string RangeName() {
        using Limits = std::numeric_limits<Integer>;
        return "integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct Convert<T> {
    // Any number that T holds: NaN and the infinities cross as they are; a finite number beyond T's range
    // is refused rather than made an infinity.
    static bool Is(lua_State* state, int index) {
        T value;
        return TryGet(state, index, value);
    }
    [[nodiscard]] static bool TryGet(lua_State* state, int index, T& out) {
        if (lua_type(state, index) != LUA_TNUMBER) return false;
        const lua_Number number = lua_tonumber(state, index);
        if (std::isfinite(number) && std::fabs(number) > static_cast<lua_Number>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(number);
        return true;
    }
    static T Get(lua_State* state, int index) {
        T value;
        if (!TryGet(state, index, value)) RaiseWrongType(state, index, "number within the range of a " + TypeName());
        return value;
    }
    static void Push(lua_State* state, T value) { lua_pushnumber(state, static_cast<lua_Number>(value)); }
    static std::string Name(const BindingRegistry&) { return "number"; }

private:
    static std::string TypeName() { return std::is_same_v<T, float> ? "float" : "double"; }
};

template <>
struct Convert<std::string> {
    static bool Is(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING; }
    static std::string Get(lua_State* state, int index) {
        if (!Is(state, index)) RaiseWrongType(state, index, "string");
        std::size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return std::string(text, length);
    }
    static void Push(lua_State* state, std::string_view value) { lua_pushlstring(state, value.data(), value.size()); }
    static std::string Name(const BindingRegistry&) { return "string"; }
};

template <>
struct Convert<std::string_view> : Convert<std::string> {
    static std::string_view Get(lua_State* state, int index) {
        if (!Is(state, index)) RaiseWrongType(state, index, "string");
        std::size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return {text, length};
    }
};

template <>
struct Convert<const char*> : Convert<std::string> {
    static const char* Get(lua_State* state, int index) { return Convert<std::string_view>::Get(state, index).data(); }
    static void Push(lua_State* state, const char* value) {
        if (value) {
            lua_pushstring(state, value);
        } else {
            lua_pushnil(state);
        }
    }
};

// Any Lua value, kept by reference.
template <>
struct Convert<ScriptRef> {
    static bool Is(lua_State*, int) { return true; }
    static ScriptRef Get(lua_State* state, int index) {
        return lua_isnoneornil(state, index) ? ScriptRef() : ScriptRef(state, index);
    }
    static void Push(lua_State* state, const ScriptRef& value) { value.Push(state); }
    static std::string Name(const BindingRegistry&) { return "any"; }
};

template <>
struct Convert<FunctionRef> {
    static bool Is(lua_State* state, int index) { return lua_isfunction(state, index); }
    static FunctionRef Get(lua_State* state, int index) {
        if (!lua_isfunction(state, index)) RaiseWrongType(state, index, "function");
        return FunctionRef(state, index);
    }
    static void Push(lua_State* state, const FunctionRef& value) { value.Push(state); }
    static std::string Name(const BindingRegistry&) { return "function"; }
};

// Bound classes by pointer: nil is a null pointer; a destroyed engine object does not fit.
template <class T>
    requires std::is_class_v<T>
struct Convert<T*> {
    using Bare = std::remove_const_t<T>;
    static bool Is(lua_State* state, int index) {
        if (lua_isnil(state, index)) return true;
        const ClassInfo* info = FindClassOf<Bare>(state);
        return info && BindingRegistry::ToPointer(state, index, *info) != nullptr;
    }
    // Is and Get in one look at the value: the path of every call with an object argument.
    [[nodiscard]] static bool TryGet(lua_State* state, int index, T*& out) {
        if (lua_isnil(state, index)) {
            out = nullptr;
            return true;
        }
        return TryGetObject(state, index, out);
    }
    // The same for an argument that must be an object (nil does not fit).
    [[nodiscard]] static bool TryGetObject(lua_State* state, int index, T*& out) {
        const ClassInfo* info = FindClassOf<Bare>(state);
        out = info ? static_cast<T*>(BindingRegistry::ToPointer(state, index, *info)) : nullptr;
        return out != nullptr;
    }
    static T* Get(lua_State* state, int index) {
        if (lua_isnil(state, index)) return nullptr;
        const ClassInfo& info = ClassOf<Bare>(state);
        void* pointer = BindingRegistry::ToPointer(state, index, info);
        if (!pointer) RaiseWrongType(state, index, info.name);
        return static_cast<T*>(pointer);
    }
    static void Push(lua_State* state, T* value) {
        if (!value) {
            lua_pushnil(state);
            return;
        }
        BindingRegistry::Of(state).PushObject(state, ClassOf<Bare>(state), const_cast<Bare*>(value));
    }
    static std::string Name(const BindingRegistry& registry) { return ClassName(registry, typeid(Bare)); }

};

// Refs cross as their objects; a ref to a destroyed object crosses as nil.
template <class T>
struct Convert<eng::Ref<T>> {
    static bool Is(lua_State* state, int index) { return Convert<T*>::Is(state, index); }
    static eng::Ref<T> Get(lua_State* state, int index) { return eng::Ref<T>(Convert<T*>::Get(state, index)); }
    static void Push(lua_State* state, const eng::Ref<T>& value) { Convert<T*>::Push(state, value.Get()); }
    static std::string Name(const BindingRegistry& registry) { return Convert<T*>::Name(registry); }
};

template <class T>
struct Convert<std::optional<T>> {
    static bool Is(lua_State* state, int index) { return lua_isnil(state, index) || Convert<T>::Is(state, index); }
    static std::optional<T> Get(lua_State* state, int index) {
        if (lua_isnil(state, index)) return std::nullopt;
        return Convert<T>::Get(state, index);
    }
    static void Push(lua_State* state, const std::optional<T>& value) {
        if (value) {
            Convert<T>::Push(state, *value);
        } else {
            lua_pushnil(state);
        }
    }
    static std::string Name(const BindingRegistry& registry) { return Convert<T>::Name(registry) + " or nil"; }
};

// Arrays and lists: a sequence table.
template <class T>
struct Convert<std::vector<T>> {
    static bool Is(lua_State* state, int index) { return lua_istable(state, index); }
    static std::vector<T> Get(lua_State* state, int index) {
        if (!lua_istable(state, index)) RaiseWrongType(state, index, "table (list)");
        index = lua_absindex(state, index);
        std::vector<T> items;
        const auto count = static_cast<lua_Integer>(lua_rawlen(state, index));
        items.reserve(static_cast<std::size_t>(count));
        for (lua_Integer i = 1; i <= count; ++i) {
            lua_rawgeti(state, index, i);
            items.push_back(Convert<T>::Get(state, -1));
            lua_pop(state, 1);
        }
        return items;
    }
    static void Push(lua_State* state, const std::vector<T>& items) {
        lua_createtable(state, static_cast<int>(items.size()), 0);
        for (std::size_t i = 0; i < items.size(); ++i) {
            Convert<T>::Push(state, items[i]);
            lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
        }
    }
    static std::string Name(const BindingRegistry& registry) { return "list of " + Convert<T>::Name(registry); }
};

// Byte arrays cross as Lua strings (which hold any bytes), the form scripts keep binary messages in.
template <>
struct Convert<std::vector<std::uint8_t>> {
    static bool Is(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING; }
    static std::vector<std::uint8_t> Get(lua_State* state, int index) {
        if (!Is(state, index)) RaiseWrongType(state, index, "string (bytes)");
        std::size_t length = 0;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(lua_tolstring(state, index, &length));
        return {bytes, bytes + length};
    }
    static void Push(lua_State* state, const std::vector<std::uint8_t>& bytes) {
        lua_pushlstring(state, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static std::string Name(const BindingRegistry&) { return "string (bytes)"; }
};

// Objects owned through shared pointers (materials, textures) cross as a box holding one share: bind the class
// as ClassBuilder<Shared<T>>(registry, "Name"), its operations taking the box first. A null pointer crosses as
// nil and nil as a null pointer.
template <class T>
struct Shared {
    std::shared_ptr<T> object;
    T* operator->() const { return object.get(); }
    T& operator*() const { return *object; }
};

template <class T>
struct Convert<std::shared_ptr<T>> {
    static bool Is(lua_State* state, int index) { return lua_isnil(state, index) || Convert<Shared<T>>::Is(state, index); }
    static std::shared_ptr<T> Get(lua_State* state, int index) {
        if (lua_isnil(state, index)) return nullptr;
        return Convert<Shared<T>>::Get(state, index).object;
    }
    static void Push(lua_State* state, const std::shared_ptr<T>& value) {
        if (!value) {
            lua_pushnil(state);
            return;
        }
        Convert<Shared<T>>::Push(state, Shared<T>{value});
    }
    static std::string Name(const BindingRegistry& registry) { return Convert<Shared<T>>::Name(registry) + " or nil"; }
};

// Bound classes and records by value.
template <class T>
    requires std::is_class_v<T>
struct Convert<T> {
    static bool Is(lua_State* state, int index) {
        const ClassInfo* info = FindClassOf<T>(state);
        if (!info) return false;
        if (info->isRecord) return lua_istable(state, index);
        return BindingRegistry::ToPointer(state, index, *info) != nullptr;
    }
    static T Get(lua_State* state, int index) {
        const ClassInfo& info = ClassOf<T>(state);
        if (info.isRecord) {
            T record{};
            ReadRecord(state, index, info, &record);
            return record;
        }
        void* pointer = BindingRegistry::ToPointer(state, index, info);
        if (!pointer) RaiseWrongType(state, index, info.name);
        return *static_cast<const T*>(pointer);
    }
    static void Push(lua_State* state, const T& value) {
        const ClassInfo& info = ClassOf<T>(state);
        if (info.isRecord) {
            PushRecord(state, info, &value);
        } else {
            new (BindingRegistry::Of(state).PushOwned(state, info)) T(value);
        }
    }
    static std::string Name(const BindingRegistry& registry) { return ClassName(registry, typeid(T)); }
};

// ----- parameters -----

template <class T>
constexpr bool kCrossesByPointer = std::is_base_of_v<eng::Object, T> || !std::is_copy_constructible_v<T>;

// How one parameter of a bound C++ function is read from the stack: by value, or, for references to
// objects that cannot or must not be copied, through a pointer that may not be nil. Out parameters and
// buffers are in OutParam.h.
template <class P>
struct Param {
    using Bare = std::remove_cvref_t<P>;
    static constexpr bool kByReference =
        std::is_lvalue_reference_v<P> && (!std::is_const_v<std::remove_reference_t<P>> || kCrossesByPointer<Bare>);
    using Stored = std::conditional_t<kByReference, Bare*, Bare>;
    // Lua arguments the parameter takes (out parameters take none, OutParam.h).
    static constexpr int kLuaArgs = 1;
    static constexpr bool kIsBuffer = false;

    static bool Is(lua_State* state, int index) {
        if constexpr (kByReference) {
            return !lua_isnil(state, index) && Convert<Bare*>::Is(state, index);
        } else {
            return Convert<Bare>::Is(state, index);
        }
    }
    // Reads the argument if it fits (false, leaving `out` as it was, when it does not).
    [[nodiscard]] static bool TryGet(lua_State* state, int index, Stored& out) {
        if constexpr (kByReference) {
            return Convert<Bare*>::TryGetObject(state, index, out);
        } else if constexpr (requires { Convert<Bare>::TryGet(state, index, out); }) {
            return Convert<Bare>::TryGet(state, index, out);
        } else {
            if (!Convert<Bare>::Is(state, index)) return false;
            out = Convert<Bare>::Get(state, index);
            return true;
        }
    }
    static Stored Get(lua_State* state, int index) {
        if constexpr (kByReference) {
            if (lua_isnil(state, index)) RaiseWrongType(state, index, ClassName(BindingRegistry::Of(state), typeid(Bare)));
            return Convert<Bare*>::Get(state, index);
        } else {
            return Convert<Bare>::Get(state, index);
        }
    }
    static decltype(auto) Pass(Stored& stored) {
        if constexpr (kByReference) {
            return static_cast<P>(*stored);
        } else {
            return static_cast<std::conditional_t<std::is_rvalue_reference_v<P>, Bare&&, Bare&>>(stored);
        }
    }
    static std::string Name(const BindingRegistry& registry) {
        if constexpr (kByReference) {
            return ClassName(registry, typeid(Bare));
        } else {
            return Convert<Bare>::Name(registry);
        }
    }
};

// Pushes a C++ result: references to objects as the objects themselves, values as copies.
template <class R>
void PushResult(lua_State* state, R&& result) {
    using Bare = std::remove_cvref_t<R>;
    if constexpr (std::is_lvalue_reference_v<R> && std::is_class_v<Bare> &&
                  (kCrossesByPointer<Bare> || !std::is_const_v<std::remove_reference_t<R>>)) {
        Convert<Bare*>::Push(state, &result);
    } else {
        Convert<Bare>::Push(state, result);
    }
}

template <class T>
void Push(lua_State* state, const T& value) {
    PushResult<const T&>(state, value);
}

}  // namespace eng::bind
