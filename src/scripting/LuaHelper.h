#pragma once

#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "src/scripting/ListenerTypes.h"

namespace thimbra {

// Constructors of typed containers and delegates for the scripts.
class LuaHelper {
public:
    using TypeList = std::optional<std::vector<const ScriptType*>>;

    // The object's component of the registered type name, attached first when there is none.
    static eng::Component* AddMissingComponent(eng::SceneObject& go, const std::string& cmpType);
    static const ScriptType& MakeGenericListType(const ScriptType& itemType);
    static const ScriptType& MakeGenericDictionaryType(const ScriptType& keyType, const ScriptType& valueType);
    // None or no types: Action; one: Action<T>; two: Action<T, U>; four: Action<T1, T2, T3, T4>; any other
    // count cannot be made (std::invalid_argument).
    static const ScriptType& MakeGenericActionType(const TypeList& paramTypes);
    // None or no types: Callback; one, two or three types: the Callback of those; more cannot be made.
    static const ScriptType& MakeGenericCallbackType(const TypeList& paramTypes);

    // Script functions (they read the stack themselves):
    // CreateArrayInstance(itemType, itemCount): a list of itemCount default values (zeros, false, zero
    // vectors, default records and values of bound classes; nil for objects and text).
    static int CreateArrayInstance(lua_State* state);
    // CreateListInstance(itemType), CreateDictionaryInstance(keyType, valueType): a new empty table.
    static int CreateEmptyInstance(lua_State* state);
    // Create*Delegate(classTable or target, methodName [, paramTypes]): an action is a function calling the
    // method (bound to the target); a callback is a listener of the callback type made from paramTypes.
    static int CreateActionDelegate(lua_State* state);
    static int CreateCallbackDelegate(lua_State* state);
};

}  // namespace thimbra
