/*
 * Publishes the script host to Lua: type lookup, the message bus with its names, the helper
 * functions, the environment handle, the updater and the manager. AddScriptHostBindings registers
 * one binding function, which fills the registry it is given. The message names and the type map
 * work on the same C++ map, so a listener type that a script assigns decides at once which names
 * MessageName accepts.
 */
#include "src/scripting/ScriptHostBindings.h"

#include "engine/script/ScriptBindings.h"
#include "src/base/BaseBindings.h"

#include "src/scripting/LuaHelper.h"
#include "src/scripting/LuaManager.h"
#include "src/scripting/LuaMessenger.h"
#include "src/scripting/LuaUpdater.h"
#include "engine/script/ClassBuilder.h"

namespace thimbra {

namespace {

// Looks the name up among the script types first. If that fails, a class bound under this name in
// the calling environment's registry counts as a type too, so the answer can differ between
// environments. luaL_error does not return, so the push below has a type to work with.
int TypeOf(lua_State* state) {
    const char* name = luaL_checkstring(state, 1);
    const ScriptType* type = ScriptType::Find(name);
    if (!type && eng::bind::BindingRegistry::Of(state).Find(std::string_view(name))) type = &ScriptType::BoundClass(name);
    if (!type) return luaL_error(state, "typeof: unknown type '%s'", name);
    eng::bind::Convert<const ScriptType*>::Push(state, type);
    return 1;
}

// MessageName.X is the text "X" for every event name the scripts gave a listener type in
// LuaMessenger.MessageNameTypeMap; any other name is an error, so that a misspelt message fails where it is
// written instead of reaching no listener. The names are constants: scripts cannot assign them.
int MessageNameIndex(lua_State* state) {
    // Argument 1 is the MessageName table and argument 2 the key. Only the presence of the key in
    // the map counts here; the type stored with it is not looked at.
    const char* name = luaL_checkstring(state, 2);
    if (!LuaMessenger::MessageNameTypeMap().types.contains(name)) {
        return luaL_error(state, "MessageName has no message '%s': give it a listener type in "
                                 "LuaMessenger.MessageNameTypeMap first", name);
    }
    lua_pushstring(state, name);
    return 1;
}

// Lua calls __newindex only for keys the table does not hold. MessageNameIndex stores nothing in
// the table, so a name that was read before still ends up here when it is assigned. luaL_tolstring
// also turns a key that is no string, such as a number, into text for the message.
int MessageNameNewIndex(lua_State* state) {
    return luaL_error(state, "MessageName's names are constants; register '%s' in LuaMessenger.MessageNameTypeMap",
                      luaL_tolstring(state, 2, nullptr));
}

void BindMessageNames(eng::bind::BindingRegistry& registry) {
    // An empty local type is enough, since the class builder only needs some type to bind the name
    // to.
    struct MessageName {};
    eng::bind::ClassBuilder<MessageName>(registry, "MessageName");
    lua_State* state = registry.State();
    lua_getglobal(state, "MessageName");
    // The global and its metatable must exist by now: lua_getmetatable pushes nothing when there
    // is no metatable, and the -2 indices below would then miss it. Each lua_setfield pops its
    // function, so the table and the metatable are the two values popped at the end.
    lua_getmetatable(state, -1);
    lua_pushcfunction(state, &MessageNameIndex);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, &MessageNameNewIndex);
    lua_setfield(state, -2, "__newindex");
    lua_pop(state, 2);
}

void BindEventBus(eng::bind::BindingRegistry& registry) {
    // Type is the class of the values that typeof, Delegate.type and the message map hand to
    // scripts.
    eng::bind::ClassBuilder<ScriptType>(registry, "Type")
        .Property("name", [](const ScriptType& type) { return type.name; })
        .Operator("__tostring", [](const ScriptType& type) { return type.name; });
    lua_register(registry.State(), "typeof", &TypeOf);
    eng::bind::ClassBuilder<LuaMessenger::Delegate>(registry, "Delegate")
        .Property("type", [](const LuaMessenger::Delegate& d) { return d.type->scriptType; });
    using TypeMap = LuaMessenger::TypeMap;
    eng::bind::ClassBuilder<TypeMap>(registry, "MessageNameTypeMap")
        .Operator("__index", [](const TypeMap& map, const std::string& eventType) -> const ScriptType* {
            // An unlisted event type reads as a null type here, while the same name read through
            // MessageName raises an error.
            const auto found = map.types.find(eventType);
            return found == map.types.end() ? nullptr : found->second;
        })
        .Operator("__newindex", [](TypeMap& map, const std::string& eventType, const ScriptType* type) {
            if (type) {
                map.types[eventType] = type;
            } else {
                // A null type removes the entry instead of storing it. MessageNameIndex tests for
                // presence alone, so a stored null would leave the name valid without a listener
                // type.
                map.types.erase(eventType);
            }
        });
    // The map is handed out by reference, so scripts change the one map that MessageNameIndex
    // searches. The argument lists of the raw functions are written by hand and have to be changed
    // along with what those functions accept.
    eng::bind::ClassBuilder<LuaMessenger>(registry, "LuaMessenger")
        .StaticProperty("MessageNameTypeMap", []() -> TypeMap& { return LuaMessenger::MessageNameTypeMap(); })
        .StaticFunction("CreateDelegate", &LuaMessenger::CreateDelegate)
        .StaticFunction("AddListener", &LuaMessenger::AddListener)
        .StaticFunction("RemoveListener", &LuaMessenger::RemoveListener)
        .RawStaticFunction("Broadcast", &LuaMessenger::Broadcast, "(string, any [, any [, any]])")
        .RawStaticFunction("CastType", &LuaMessenger::CastType, "(Type, any)");
    BindMessageNames(registry);
    // The action and callback types are each bound twice: without an argument the lambda passes
    // nullopt, with one it passes the list. CreateListInstance and CreateDictionaryInstance lead
    // to the same function and differ in their argument text alone.
    eng::bind::ClassBuilder<LuaHelper>(registry, "LuaHelper")
        .StaticFunction("AddMissingComponent", &LuaHelper::AddMissingComponent)
        .StaticFunction("MakeGenericListType", &LuaHelper::MakeGenericListType)
        .StaticFunction("MakeGenericDictionaryType", &LuaHelper::MakeGenericDictionaryType)
        .StaticFunction("MakeGenericActionType", [] { return &LuaHelper::MakeGenericActionType(std::nullopt); })
        .StaticFunction("MakeGenericActionType", [](const LuaHelper::TypeList& types) { return &LuaHelper::MakeGenericActionType(types); })
        .StaticFunction("MakeGenericCallbackType", [] { return &LuaHelper::MakeGenericCallbackType(std::nullopt); })
        .StaticFunction("MakeGenericCallbackType",
                        [](const LuaHelper::TypeList& types) { return &LuaHelper::MakeGenericCallbackType(types); })
        .RawStaticFunction("CreateArrayInstance", &LuaHelper::CreateArrayInstance, "(Type, integer)")
        .RawStaticFunction("CreateListInstance", &LuaHelper::CreateEmptyInstance, "(Type)")
        .RawStaticFunction("CreateDictionaryInstance", &LuaHelper::CreateEmptyInstance, "(Type, Type)")
        .RawStaticFunction("CreateActionDelegate", &LuaHelper::CreateActionDelegate, "(class or object, string [, list of Type])")
        .RawStaticFunction("CreateCallbackDelegate", &LuaHelper::CreateCallbackDelegate,
                           "(class or object, string [, list of Type])");
}

}  // namespace

void BindScriptHost(eng::bind::BindingRegistry& registry) {
    BindEventBus(registry);
    eng::bind::ClassBuilder<eng::bind::LuaEnv>(registry, "LuaEnv")
        .Method("Tick", [](eng::bind::LuaEnv& env) { env.Tick(); });
    eng::bind::ClassBuilder<LuaUpdater>(registry, "LuaUpdater")
        .Base<eng::Component>()
        .Method("OnInit", &LuaUpdater::OnInit)
        .Method("Restart", &LuaUpdater::Restart)
        .Method("OnDispose", &LuaUpdater::OnDispose);
    // StartHotfix is bound twice because a member pointer carries no default argument; the lambda
    // lets scripts leave it out. CustomLoader works on the lambda's own copy of the path, so a
    // change to it would not reach the script.
    eng::bind::ClassBuilder<LuaManager>(registry, "LuaManager")
        .Base<eng::Component>()
        .Method("GetLuaEnv", &LuaManager::GetLuaEnv)
        .Method("OnInit", &LuaManager::OnInit)
        .Method("Restart", &LuaManager::Restart)
        .Method("SafeDoString", &LuaManager::SafeDoString)
        .Method("StartHotfix", [](LuaManager& manager) { manager.StartHotfix(); })
        .Method("StartHotfix", &LuaManager::StartHotfix)
        .Method("StopHotfix", &LuaManager::StopHotfix)
        .Method("StartGame", &LuaManager::StartGame)
        .Method("ReloadScript", &LuaManager::ReloadScript)
        .Method("Dispose", &LuaManager::Dispose)
        .Property("HasGameStart", &LuaManager::HasGameStart)
        .Property("AssetbundleName", &LuaManager::AssetbundleName)
        .Method("CustomLoader", [](LuaManager& manager, std::string filepath) { return manager.CustomLoader(filepath); })
        .StaticProperty("Instance", []() -> LuaManager& { return LuaManager::Instance(); })
        .Constant("luaAssetbundleAssetName", std::string(LuaManager::luaAssetbundleAssetName))
        .Constant("luaScriptsFolder", std::string(LuaManager::luaScriptsFolder))
        .Constant("commonMainScriptName", std::string(LuaManager::commonMainScriptName))
        .Constant("gameMainScriptName", std::string(LuaManager::gameMainScriptName))
        .Constant("hotfixMainScriptName", std::string(LuaManager::hotfixMainScriptName));
}

void AddScriptHostBindings() {
    AddBaseScriptBindings();
    // The function itself is handed over, not called: it needs the registry of an environment.
    eng::bind::ScriptBindings::Add("script_host", BindScriptHost);
}

}  // namespace thimbra
