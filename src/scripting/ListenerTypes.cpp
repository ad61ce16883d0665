#include "src/scripting/ListenerTypes.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <optional>

#include "src/base/Logger.h"
#include "src/base/TextFormat.h"

namespace thimbra {

namespace {

using Category = ScriptType::Category;

std::string_view TextAt(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return {text, length};
}

std::string NoConversion(lua_State* state, int index, const char* target) {
    return std::string("cannot convert ") + luaL_typename(state, index) + " to " + target;
}

// A decimal integer with an optional sign, nothing else.
std::optional<long long> ParseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A script number as an integer of type Int: integers as they are, floats rounded to the nearest integer
// (halves to even) as the standard conversion does; nullopt when the result is out of Int's range or NaN.
template <class Int>
std::optional<long long> NumberToInteger(lua_State* state, int index) {
    using Limits = std::numeric_limits<Int>;
    if (lua_isinteger(state, index)) {
        const lua_Integer integer = lua_tointeger(state, index);
        if (integer < static_cast<lua_Integer>(Limits::min()) || integer > static_cast<lua_Integer>(Limits::max())) {
            return std::nullopt;
        }
        return integer;
    }
    const double rounded = std::nearbyint(lua_tonumber(state, index));
    // Int's range is [min, 2^digits); 2^digits is exact in a double where max may not be.
    const double end = std::ldexp(1.0, Limits::digits);
    if (!(rounded >= static_cast<double>(Limits::min()) && rounded < end)) return std::nullopt;
    return static_cast<long long>(rounded);
}

template <class Int>
bool ConvertInteger(lua_State* state, int index, std::string& error) {
    long long value = 0;
    switch (lua_type(state, index)) {
        case LUA_TNUMBER: {
            const auto converted = NumberToInteger<Int>(state, index);
            if (!converted) {
                error = "Value was either too large or too small for " + ScriptTypeName<Int>();
                return false;
            }
            value = *converted;
            break;
        }
        case LUA_TSTRING: {
            const auto parsed = ParseInteger(TextAt(state, index));
            if (!parsed || *parsed < std::numeric_limits<Int>::min() || *parsed > std::numeric_limits<Int>::max()) {
                error = "Input string was not in a correct format.";
                return false;
            }
            value = *parsed;
            break;
        }
        case LUA_TBOOLEAN: value = lua_toboolean(state, index) ? 1 : 0; break;
        default: error = NoConversion(state, index, ScriptTypeName<Int>().c_str()); return false;
    }
    lua_pushinteger(state, static_cast<lua_Integer>(value));
    return true;
}

bool ConvertNumber(lua_State* state, int index, std::string& error) {
    switch (lua_type(state, index)) {
        case LUA_TNUMBER: lua_pushnumber(state, lua_tonumber(state, index)); return true;
        case LUA_TBOOLEAN: lua_pushnumber(state, lua_toboolean(state, index) ? 1 : 0); return true;
        case LUA_TSTRING: {
            std::string_view text = TextAt(state, index);
            if (!text.empty() && text.front() == '+') text.remove_prefix(1);
            double value = 0;
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (failure != std::errc() || end != text.data() + text.size() || text.empty()) {
                error = "Input string was not in a correct format.";
                return false;
            }
            lua_pushnumber(state, value);
            return true;
        }
        default: error = NoConversion(state, index, "number"); return false;
    }
}

bool ConvertBool(lua_State* state, int index, std::string& error) {
    switch (lua_type(state, index)) {
        case LUA_TBOOLEAN: lua_pushboolean(state, lua_toboolean(state, index)); return true;
        case LUA_TNUMBER: lua_pushboolean(state, lua_tonumber(state, index) != 0); return true;
        case LUA_TSTRING: {
            std::string text(TextAt(state, index));
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (text == "true" || text == "false") {
                lua_pushboolean(state, text == "true");
                return true;
            }
            error = "String was not recognized as a valid Boolean.";
            return false;
        }
        default: error = NoConversion(state, index, "bool"); return false;
    }
}

bool ConvertString(lua_State* state, int index, std::string& error) {
    switch (lua_type(state, index)) {
        case LUA_TSTRING: lua_pushvalue(state, index); return true;
        case LUA_TBOOLEAN: lua_pushstring(state, lua_toboolean(state, index) ? "True" : "False"); return true;
        case LUA_TNUMBER: {
            const std::string text = lua_isinteger(state, index) ? ToText(static_cast<long long>(lua_tointeger(state, index)))
                                                                 : ToText(lua_tonumber(state, index));
            lua_pushstring(state, text.c_str());
            return true;
        }
        default: error = NoConversion(state, index, "string"); return false;
    }
}

bool ConvertChar(lua_State* state, int index, std::string& error) {
    if (lua_type(state, index) == LUA_TSTRING && TextAt(state, index).size() == 1) {
        lua_pushvalue(state, index);
        return true;
    }
    if (lua_isinteger(state, index) && lua_tointeger(state, index) >= 0 && lua_tointeger(state, index) < 128) {
        const char c = static_cast<char>(lua_tointeger(state, index));
        lua_pushlstring(state, &c, 1);
        return true;
    }
    error = lua_type(state, index) == LUA_TSTRING ? "String must be exactly one character long." : NoConversion(state, index, "char");
    return false;
}

void PushZero(lua_State* state) { lua_pushinteger(state, 0); }
void PushFalse(lua_State* state) { lua_pushboolean(state, 0); }
void PushEmptyText(lua_State* state) { lua_pushliteral(state, ""); }
void PushNil(lua_State* state) { lua_pushnil(state); }

struct Types {
    std::deque<ScriptType> storage;  // stable addresses
    std::map<std::string, ScriptType*, std::less<>> byName;
    std::vector<const ListenerType*> listeners;

    ScriptType& Add(ScriptType type) {
        storage.push_back(std::move(type));
        ScriptType& added = storage.back();
        byName[added.name] = &added;
        return added;
    }

    Types() {
        Add({"int", Category::Primitive, &ConvertInteger<int>, &PushZero, nullptr});
        Add({"long", Category::Primitive, &ConvertInteger<long long>, &PushZero, nullptr});
        Add({"short", Category::Primitive, &ConvertInteger<short>, &PushZero, nullptr});
        Add({"byte", Category::Primitive, &ConvertInteger<unsigned char>, &PushZero, nullptr});
        Add({"float", Category::Primitive, &ConvertNumber, &PushZero, nullptr});
        Add({"double", Category::Primitive, &ConvertNumber, &PushZero, nullptr});
        Add({"bool", Category::Primitive, &ConvertBool, &PushFalse, nullptr});
        Add({"char", Category::Primitive, &ConvertChar, &PushEmptyText, nullptr});
        Add({"string", Category::Primitive, &ConvertString, &PushNil, nullptr});
        Add({"TimeSpan", Category::PassThrough, nullptr, &PushNil, nullptr});
        Add({"Guid", Category::PassThrough, nullptr, &PushNil, nullptr});
        for (const char* name : {"object", "Vector2", "Vector3", "Vector4", "Quaternion", "Color", "SceneObject", "Transform",
                                 "Component"}) {
            Add({name, Category::Other, nullptr, &PushNil, nullptr});
        }
    }
};

Types& AllTypes() {
    static Types types;
    return types;
}

}  // namespace

const ScriptType* ScriptType::Find(std::string_view name) {
    const auto found = AllTypes().byName.find(name);
    return found == AllTypes().byName.end() ? nullptr : found->second;
}

const ScriptType& ScriptType::Composite(const std::string& name) {
    if (const ScriptType* found = Find(name)) return *found;
    return AllTypes().Add({name, Category::Other, nullptr, &PushNil, nullptr});
}

const ListenerType* ListenerType::Find(const std::vector<const ScriptType*>& params) {
    for (const ListenerType* type : AllTypes().listeners) {
        if (type->params == params) return type;
    }
    return nullptr;
}

namespace detail {

void RegisterListenerType(ListenerType& type) {
    AllTypes().listeners.push_back(&type);
    AllTypes().Add({type.name, Category::Other, nullptr, &PushNil, &type});
}

const ScriptType& ScriptTypeOf(const std::string& name) { return ScriptType::Composite(name); }

void PushCastArgument(lua_State* state, int index, const ScriptType& type) {
    index = lua_absindex(state, index);
    if (!CastValue(state, index, type)) lua_pushvalue(state, index);
}

}  // namespace detail

bool CastValue(lua_State* state, int index, const ScriptType& type) {
    index = lua_absindex(state, index);
    if (type.category != Category::Primitive) {
        lua_pushvalue(state, index);
        return true;
    }
    std::string error;
    if (type.convert(state, index, error)) return true;
    Logger::LogError("{0} : {1}", error,
                     FormatText("Unknow cast type : {0}, valueObj type : {1}", type.name, eng::bind::DescribeValue(state, index)));
    return false;
}

namespace {

// Registers Callback<Fixed...> and every signature that extends it by one of the parameter types of the
// next position, up to three parameters.
template <class... Fixed>
struct ListenerTypeGenerator {
    // Any of five types in the first two places; the common three in the third, to keep the set small.
    using Base = std::conditional_t<sizeof...(Fixed) < 2, std::tuple<int, float, bool, std::string, eng::bind::ScriptRef>,
                                    std::tuple<int, float, std::string>>;

    static void Generate() {
        ListenerTypeOf<Fixed...>();
        if constexpr (sizeof...(Fixed) < 3) {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (ListenerTypeGenerator<Fixed..., std::tuple_element_t<I, Base>>::Generate(), ...);
            }(std::make_index_sequence<std::tuple_size_v<Base>>{});
        }
    }
};

}  // namespace

void RegisterScriptListenerTypes() {
    static const bool registered = [] {
        ListenerTypeGenerator<>::Generate();
        // The vector signatures the components' events use.
        using eng::Vector3;
        ListenerTypeOf<Vector3>();
        ListenerTypeOf<Vector3, int>();
        ListenerTypeOf<Vector3, Vector3>();
        ListenerTypeOf<int, Vector3, Vector3>();
        ListenerTypeOf<Vector3, Vector3, int>();
        ListenerTypeOf<bool, float>();
        return true;
    }();
    (void)registered;
}

}  // namespace thimbra
