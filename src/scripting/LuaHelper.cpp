/*
 * Builds the types, arrays and delegates that scripts ask for. The Make functions check the
 * parameter list and then fetch the type from the shared table, so equal arguments give the same
 * ScriptType. The Create functions read their arguments by stack position and return the number of
 * results. Both delegate functions check the parameter types before PushMethod leaves the function
 * to call on top of the stack.
 */
#include "src/scripting/LuaHelper.h"

#include <limits>
#include <stdexcept>

#include "src/scripting/LuaMessenger.h"
#include "engine/script/Convert.h"

namespace thimbra {

namespace {

std::string JoinNames(const std::vector<const ScriptType*>& types) {
    std::string text;
    for (std::size_t i = 0; i < types.size(); ++i) text += (i ? ", " : "") + types[i]->name;
    return text;
}

// No list and an empty list both give no types. A nil entry is refused here, since the callers go
// on to read each type's name.
std::vector<const ScriptType*> TypesOf(const LuaHelper::TypeList& paramTypes) {
    std::vector<const ScriptType*> types = paramTypes.value_or(std::vector<const ScriptType*>{});
    for (const ScriptType* type : types) {
        if (!type) throw std::invalid_argument("a parameter type is nil");
    }
    return types;
}

// Calls upvalue 1 with upvalue 2 (the target) before the arguments.
int CallBound(lua_State* state) {
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_pushvalue(state, lua_upvalueindex(2));
    // With arguments a and b the stack goes from a, b, method, target to method, target, a, b;
    // lua_call then takes top - 1 = 3 arguments and leaves only the results, whose number is the
    // new top.
    lua_rotate(state, 1, 2);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// Pushes the named method: a static function of a class table, or an operation bound to an object.
void PushMethod(lua_State* state) {
    const char* methodName = luaL_checkstring(state, 2);
    if (lua_istable(state, 1)) {
        lua_pushvalue(state, 2);
        // The raw read skips metatables, so the function must be in the class table itself.
        if (lua_rawget(state, 1) != LUA_TFUNCTION) {
            luaL_error(state, "LuaHelper: the class has no static method '%s'", methodName);
        }
        return;
    }
    if (!eng::bind::BindingRegistry::ToBox(state, 1)) luaL_error(state, "LuaHelper: give a class or an object, not %s", luaL_typename(state, 1));
    lua_getfield(state, 1, methodName);
    if (!lua_isfunction(state, -1)) luaL_error(state, "LuaHelper: '%s' is not a method", methodName);
    lua_pushvalue(state, 1);
    // Both values become upvalues, so the new function keeps the method and the object referenced
    // as long as it lives.
    lua_pushcclosure(state, &CallBound, 2);
}

LuaHelper::TypeList TypesArgument(lua_State* state, int index) {
    return eng::bind::Convert<LuaHelper::TypeList>::Get(state, index);
}

}  // namespace

eng::Component* LuaHelper::AddMissingComponent(eng::SceneObject& go, const std::string& cmpType) {
    if (eng::Component* existing = go.GetComponent(cmpType)) return existing;
    eng::Component* added = go.AddComponent(cmpType);
    if (!added) throw std::invalid_argument("no component type is registered as '" + cmpType + "'");
    return added;
}

const ScriptType& LuaHelper::MakeGenericListType(const ScriptType& itemType) {
    return ScriptType::Composite("List<" + itemType.name + ">");
}

const ScriptType& LuaHelper::MakeGenericDictionaryType(const ScriptType& keyType, const ScriptType& valueType) {
    return ScriptType::Composite("Dictionary<" + keyType.name + ", " + valueType.name + ">");
}

const ScriptType& LuaHelper::MakeGenericActionType(const TypeList& paramTypes) {
    const std::vector<const ScriptType*> types = TypesOf(paramTypes);
    if (types.empty()) return ScriptType::Composite("Action");
    if (types.size() != 1 && types.size() != 2 && types.size() != 4) {
        throw std::invalid_argument("the action type with four parameters cannot be made of " +
                                    std::to_string(types.size()) + " parameter types");
    }
    return ScriptType::Composite("Action<" + JoinNames(types) + ">");
}

const ScriptType& LuaHelper::MakeGenericCallbackType(const TypeList& paramTypes) {
    const std::vector<const ScriptType*> types = TypesOf(paramTypes);
    if (types.size() > 3) {
        throw std::invalid_argument("the callback type with three parameters cannot be made of " +
                                    std::to_string(types.size()) + " parameter types");
    }
    return *ListenerType::For(types).scriptType;
}

int LuaHelper::CreateArrayInstance(lua_State* state) {
    const ScriptType* type = eng::bind::Convert<const ScriptType*>::Get(state, 1);
    const lua_Integer count = luaL_checkinteger(state, 2);
    // lua_createtable takes its size as an int, hence the upper limit.
    if (!type || count < 0 || count > std::numeric_limits<int>::max()) {
        return luaL_error(state, "LuaHelper.CreateArrayInstance: give an element type and a count from 0 to %d",
                          std::numeric_limits<int>::max());
    }
    lua_createtable(state, static_cast<int>(count), 0);
    for (lua_Integer i = 1; i <= count; ++i) {
        // Must push exactly one value, which lua_rawseti pops. A nil default stores nothing: three
        // strings give a table with room for 3 but a length of 0.
        PushDefault(state, *type);
        lua_rawseti(state, -2, i);
    }
    return 1;
}

int LuaHelper::CreateEmptyInstance(lua_State* state) {
    lua_newtable(state);
    return 1;
}

int LuaHelper::CreateActionDelegate(lua_State* state) {
    // Called for its checks alone: a nil type or a count such as 3 throws, and the type made is
    // not attached to the function returned.
    MakeGenericActionType(TypesArgument(state, 3));
    PushMethod(state);
    return 1;
}

int LuaHelper::CreateCallbackDelegate(lua_State* state) {
    const ScriptType& type = MakeGenericCallbackType(TypesArgument(state, 3));
    PushMethod(state);
    const eng::bind::FunctionRef function(state, -1);
    // The plain function stays below the delegate on the stack; returning 1 hands over only the
    // top value.
    eng::bind::Convert<LuaMessenger::Delegate>::Push(state, LuaMessenger::Delegate::FromScript(*type.listener, function));
    return 1;
}

}  // namespace thimbra
