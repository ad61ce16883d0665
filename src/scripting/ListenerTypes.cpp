/*
 * Holds the one table of types that scripts can name, and converts script values to the primitive
 * ones. A type is found by its name, by the C++ type it stands for or, for callbacks, by its
 * parameter list; the code hands out pointers into the table, so entries are neither moved nor
 * removed. FindType takes callback names apart and has ListenerType::For make the missing ones in
 * the same table. CastValue runs the converter stored in a type, which does its checks first and
 * pushes a result only on success.
 */
#include "src/scripting/ListenerTypes.h"

#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "src/base/Logger.h"
#include "src/base/TextFormat.h"

namespace thimbra {

namespace {

using Category = ScriptType::Category;

// The view points into Lua's own string, so the value must stay on the stack. Callers check for
// LUA_TSTRING first, because lua_tolstring would turn a number in the slot into text.
std::string_view TextAt(lua_State* state, int index) {
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return {text, length};
}

std::string NoConversion(lua_State* state, int index, const std::string& target) {
    return std::string("cannot convert ") + luaL_typename(state, index) + " to " + target;
}

// A decimal number with an optional sign, nothing else.
template <class Number>
std::optional<Number> Parse(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    Number value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text: "12a" stops at the a and " 12" fails at once, and both
    // are refused. A number too large for the type comes back as a failure too.
    if (failure != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// A script number as an integer of type Int: integers as they are, floats rounded to the nearest integer
// (halves to even) as the standard conversion does; nullopt when the result is out of Int's range or NaN.
template <class Int>
std::optional<long long> NumberToInteger(lua_State* state, int index) {
    using Limits = std::numeric_limits<Int>;
    // Integers stay out of double, which cannot hold every 64-bit value exactly above 2^53.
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
    // For a byte the end is 2^8 = 256, so 255.4 rounds to 255 and passes while 255.5 rounds to 256
    // and is refused. The range test is negated because each comparison with NaN is false.
    if (!(rounded >= static_cast<double>(Limits::min()) && rounded < end)) return std::nullopt;
    return static_cast<long long>(rounded);
}

// ----- the standard conversions of CastType: a C++ value of the target type, pushed by Convert<T> -----

template <class Int>
bool ConvertInteger(lua_State* state, int index, std::string& error) {
    const std::string& target = ScriptType::Of<Int>().name;
    long long value = 0;
    switch (lua_type(state, index)) {
        case LUA_TNUMBER: {
            const auto converted = NumberToInteger<Int>(state, index);
            if (!converted) {
                error = "Value was either too large or too small for " + target;
                return false;
            }
            value = *converted;
            break;
        }
        case LUA_TSTRING: {
            // Text must be a whole number: "3.5" is refused here although the number 3.5 would
            // round to 4.
            const auto parsed = Parse<long long>(TextAt(state, index));
            if (!parsed || *parsed < std::numeric_limits<Int>::min() || *parsed > std::numeric_limits<Int>::max()) {
                error = "Input string was not in a correct format.";
                return false;
            }
            value = *parsed;
            break;
        }
        case LUA_TBOOLEAN: value = lua_toboolean(state, index) ? 1 : 0; break;
        default: error = NoConversion(state, index, target); return false;
    }
    eng::bind::Convert<Int>::Push(state, static_cast<Int>(value));
    return true;
}

template <class Float>
bool ConvertNumber(lua_State* state, int index, std::string& error) {
    double value = 0;
    switch (lua_type(state, index)) {
        case LUA_TNUMBER: value = lua_tonumber(state, index); break;
        case LUA_TBOOLEAN: value = lua_toboolean(state, index) ? 1 : 0; break;
        case LUA_TSTRING: {
            const auto parsed = Parse<double>(TextAt(state, index));
            if (!parsed) {
                error = "Input string was not in a correct format.";
                return false;
            }
            value = *parsed;
            break;
        }
        default: error = NoConversion(state, index, "number"); return false;
    }
    // A finite number beyond Float's range is refused, not made an infinity.
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<Float>::max())) {
        error = "Value was either too large or too small for " + ScriptType::Of<Float>().name;
        return false;
    }
    // Infinity and NaN come through unchanged, as the check above looks at finite values only.
    eng::bind::Convert<Float>::Push(state, static_cast<Float>(value));
    return true;
}

bool ConvertBool(lua_State* state, int index, std::string& error) {
    bool value = false;
    switch (lua_type(state, index)) {
        case LUA_TBOOLEAN: value = lua_toboolean(state, index) != 0; break;
        case LUA_TNUMBER: value = lua_tonumber(state, index) != 0; break;
        case LUA_TSTRING: {
            std::string text(TextAt(state, index));
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (text != "true" && text != "false") {
                error = "String was not recognized as a valid Boolean.";
                return false;
            }
            value = text == "true";
            break;
        }
        default: error = NoConversion(state, index, "bool"); return false;
    }
    eng::bind::Convert<bool>::Push(state, value);
    return true;
}

bool ConvertString(lua_State* state, int index, std::string& error) {
    std::string text;
    switch (lua_type(state, index)) {
        case LUA_TSTRING: text = TextAt(state, index); break;
        case LUA_TBOOLEAN: text = lua_toboolean(state, index) ? "True" : "False"; break;
        case LUA_TNUMBER:
            text = lua_isinteger(state, index) ? ToText(static_cast<long long>(lua_tointeger(state, index)))
                                               : ToText(lua_tonumber(state, index));
            break;
        default: error = NoConversion(state, index, "string"); return false;
    }
    eng::bind::Convert<std::string>::Push(state, text);
    return true;
}

// A character is a one-character text (or its code below 128).
bool ConvertChar(lua_State* state, int index, std::string& error) {
    // The size counts bytes, so a letter that takes two bytes in UTF-8 is refused.
    if (lua_type(state, index) == LUA_TSTRING && TextAt(state, index).size() == 1) {
        eng::bind::Convert<std::string>::Push(state, TextAt(state, index));
        return true;
    }
    // Only numbers of Lua's integer subtype count: 65 gives "A", while 65.0 falls through to the
    // error.
    if (lua_isinteger(state, index) && lua_tointeger(state, index) >= 0 && lua_tointeger(state, index) < 128) {
        eng::bind::Convert<std::string>::Push(state, std::string(1, static_cast<char>(lua_tointeger(state, index))));
        return true;
    }
    error = lua_type(state, index) == LUA_TSTRING ? "String must be exactly one character long." : NoConversion(state, index, "char");
    return false;
}

void PushZero(lua_State* state) { lua_pushinteger(state, 0); }
void PushFalse(lua_State* state) { lua_pushboolean(state, 0); }
void PushEmptyText(lua_State* state) { lua_pushliteral(state, ""); }
void PushNil(lua_State* state) { lua_pushnil(state); }

// fits, pass and convert stay null, so the type takes any value and must not be given the
// Primitive category, for which CastValue needs convert. The nil default keeps PushDefault from
// looking up a bound class.
ScriptType Untyped(std::string name, Category category) {
    ScriptType type;
    type.name = std::move(name);
    type.category = category;
    type.pushDefault = &PushNil;
    return type;
}

// Replaces the default that TypeOf set from T: a string element would otherwise start as empty
// text and not as nil.
ScriptType WithConversion(ScriptType type, bool (*convert)(lua_State*, int, std::string&), void (*pushDefault)(lua_State*)) {
    type.convert = convert;
    type.pushDefault = pushDefault;
    return type;
}

// Every type scripts can name, and the listener types made so far. Addresses stay put.
struct Types {
    // A deque does not move its elements when it grows at the end, which the pointers in the maps
    // and the references handed out depend on.
    std::deque<ScriptType> storage;
    std::map<std::string, const ScriptType*, std::less<>> byName;
    std::unordered_map<std::type_index, const ScriptType*> byCppType;
    std::deque<ListenerType> listeners;
    // Keyed by type addresses in order, so (int, string) and (string, int) are two listener types.
    std::map<std::vector<const ScriptType*>, const ListenerType*> listenersByParams;

    // The first type of a name keeps it.
    const ScriptType& Add(ScriptType type) {
        const ScriptType& added = storage.emplace_back(std::move(type));
        // emplace leaves an existing entry alone. A second type of that name is still stored and
        // returned, but a lookup by name goes on giving the first.
        byName.emplace(added.name, &added);
        return added;
    }
    const ScriptType& AddFor(std::type_index cppType, ScriptType type) {
        const ScriptType& added = Add(std::move(type));
        byCppType.emplace(cppType, &added);
        return added;
    }
    template <class T>
    void AddBuiltIn(std::string name, Category category) {
        AddFor(typeid(T), detail::TypeOf<T>(std::move(name), category));
    }
    template <class T>
    void AddPrimitive(std::string name, bool (*convert)(lua_State*, int, std::string&), void (*pushDefault)(lua_State*)) {
        AddFor(typeid(T), WithConversion(detail::TypeOf<T>(std::move(name), Category::Primitive), convert, pushDefault));
    }

    // Runs while the static in AllTypes is being initialised, so it must add through its own
    // members; calling AllTypes or ScriptType::Of from here would enter that initialisation again.
    Types() {
        AddPrimitive<int>("int", &ConvertInteger<int>, &PushZero);
        AddPrimitive<long long>("long", &ConvertInteger<long long>, &PushZero);
        AddPrimitive<short>("short", &ConvertInteger<short>, &PushZero);
        AddPrimitive<unsigned char>("byte", &ConvertInteger<unsigned char>, &PushZero);
        AddPrimitive<float>("float", &ConvertNumber<float>, &PushZero);
        AddPrimitive<double>("double", &ConvertNumber<double>, &PushZero);
        AddPrimitive<bool>("bool", &ConvertBool, &PushFalse);
        AddPrimitive<std::string>("string", &ConvertString, &PushNil);
        // Crosses as text, but is the type of no C++ parameter (std::string is "string").
        Add(WithConversion(detail::TypeOf<std::string>("char", Category::Primitive), &ConvertChar, &PushEmptyText));
        Add(Untyped("TimeSpan", Category::PassThrough));
        Add(Untyped("Guid", Category::PassThrough));
        AddBuiltIn<eng::bind::ScriptRef>("object", Category::Other);
        AddBuiltIn<eng::Vector2>("Vector2", Category::Other);
        AddBuiltIn<eng::Vector3>("Vector3", Category::Other);
        AddBuiltIn<eng::Vector4>("Vector4", Category::Other);
        AddBuiltIn<eng::Quaternion>("Quaternion", Category::Other);
        AddBuiltIn<eng::Color>("Color", Category::Other);
        AddBuiltIn<eng::SceneObject*>("SceneObject", Category::Other);
        AddBuiltIn<eng::Transform*>("Transform", Category::Other);
        AddBuiltIn<eng::Component*>("Component", Category::Other);
    }
};

Types& AllTypes() {
    static Types types;
    return types;
}

// The parameter names of "Callback" or "Callback<A, B<C, D>>", split at the commas outside brackets;
// nullopt for any other name.
std::optional<std::vector<std::string>> CallbackParameterNames(std::string_view name) {
    constexpr std::string_view kCallback = "Callback";
    if (name == kCallback) return std::vector<std::string>{};
    if (!name.starts_with("Callback<") || !name.ends_with('>')) return std::nullopt;
    // For "Callback<int>", 13 characters long, this takes 13 - 8 - 2 = 3 characters from position
    // 9, which is "int".
    const std::string_view inner = name.substr(kCallback.size() + 1, name.size() - kCallback.size() - 2);
    std::vector<std::string> names(1);
    int depth = 0;
    for (const char c : inner) {
        // The depth changes before the character is tested. "int, Dictionary<int, string>" splits
        // at the first comma only, and the space after it is dropped, while the space inside the
        // brackets stays because types are looked up by exact name.
        depth += c == '<' ? 1 : c == '>' ? -1 : 0;
        if (c == ',' && depth == 0) {
            names.emplace_back();
        } else if (c != ' ' || depth > 0) {
            names.back() += c;
        }
    }
    return names;
}

// Callback types whose parameter types are callback types in turn, to this depth.
constexpr int kMaxCallbackNesting = 4;

const ScriptType* FindType(std::string_view name, int nesting) {
    // Known names win before any parsing, so the nesting limit below holds only for callback types
    // not made yet.
    if (const auto found = AllTypes().byName.find(name); found != AllTypes().byName.end()) return found->second;
    const auto names = CallbackParameterNames(name);
    // The outermost callback has nesting 0, so four callbacks within one another pass, and a new
    // fifth one, at nesting 4, is unknown.
    if (!names || names->size() > 3 || nesting >= kMaxCallbackNesting) return nullptr;
    std::vector<const ScriptType*> params;
    for (const std::string& param : *names) {
        const ScriptType* type = FindType(param, nesting + 1);
        if (!type) return nullptr;
        params.push_back(type);
    }
    // Going by the parameter list and not by the text makes "Callback<int,string>" the same type
    // as "Callback<int, string>".
    return ListenerType::For(params).scriptType;
}

}  // namespace

const ScriptType* ScriptType::Find(std::string_view name) { return FindType(name, 0); }

const ScriptType& ScriptType::Composite(const std::string& name) {
    if (const ScriptType* found = Find(name)) return *found;
    return AllTypes().Add(Untyped(name, Category::Other));
}

const ScriptType& ScriptType::BoundClass(const std::string& name) {
    if (const ScriptType* found = Find(name)) return *found;
    // pushDefault is left null, unlike in Untyped, and that null is what sends PushDefault to the
    // class registry.
    ScriptType type;
    type.name = name;
    return AllTypes().Add(std::move(type));
}

void PushDefault(lua_State* state, const ScriptType& type) {
    if (type.pushDefault) {
        type.pushDefault(state);
        return;
    }
    // Types are shared by all Lua states but the registry belongs to one state, so the class is
    // looked up on each call and not kept in the type.
    const eng::bind::ClassInfo* bound = eng::bind::BindingRegistry::Of(state).Find(std::string_view(type.name));
    if (bound && bound->pushDefault) {
        bound->pushDefault(state);
    } else {
        lua_pushnil(state);
    }
}

const ListenerType& ListenerType::For(const std::vector<const ScriptType*>& params) {
    Types& types = AllTypes();
    if (const auto found = types.listenersByParams.find(params); found != types.listenersByParams.end()) {
        return *found->second;
    }
    // The entry gets its final address before anything points to it; scriptType and the map below
    // both keep &made.
    ListenerType& made = types.listeners.emplace_back();
    made.params = params;
    made.name = "Callback";
    // Parameters int and string give "Callback<int, string>", the form CallbackParameterNames can
    // split again. Entries must not be null, as their names are read here.
    for (std::size_t i = 0; i < params.size(); ++i) made.name += (i ? ", " : "<") + params[i]->name;
    if (!params.empty()) made.name += ">";
    ScriptType scriptType = Untyped(made.name, Category::Other);
    scriptType.listener = &made;
    made.scriptType = &types.Add(std::move(scriptType));
    types.listenersByParams.emplace(params, &made);
    return made;
}

// Each call makes a new target, so two listeners made from one function differ in target. The null
// callFromScript marks the listener as a script one.
Listener Listener::FromScript(const eng::bind::FunctionRef& function) {
    return {std::make_shared<const eng::bind::FunctionRef>(function), typeid(void), nullptr};
}

// The cast relies on callFromScript being null only where the target came from FromScript. A
// default Listener has no target and gives null.
const eng::bind::FunctionRef* Listener::ScriptFunction() const {
    return callFromScript ? nullptr : static_cast<const eng::bind::FunctionRef*>(target.get());
}

namespace detail {

const ScriptType& ScriptTypeFor(std::type_index cppType, ScriptType (*make)()) {
    Types& types = AllTypes();
    const auto found = types.byCppType.find(cppType);
    // make runs only for a C++ type not seen before. Its result gets an entry of its own even if
    // the name is already taken.
    return found != types.byCppType.end() ? *found->second : types.AddFor(cppType, make());
}

}  // namespace detail

bool CastValue(lua_State* state, int index, const ScriptType& type) {
    index = lua_absindex(state, index);
    if (type.category != Category::Primitive) {
        lua_pushvalue(state, index);
        return true;
    }
    std::string error;
    // convert is set for each Primitive type the table creates, through WithConversion. A false
    // return has pushed nothing, so the stack is as the caller left it.
    if (type.convert(state, index, error)) return true;
    Logger::LogError("{0} : {1}", error,
                     FormatText("Unknow cast type : {0}, valueObj type : {1}", type.name, eng::bind::DescribeValue(state, index)));
    return false;
}

}  // namespace thimbra
