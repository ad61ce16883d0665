/*
 * Lets native code look at the battle state kept in Lua and set global numbers there. Read walks
 * from the globals table to GameMain and its status table, copies the fields through small typed
 * helpers and restores the stack.
 */
#include "src/scripting/BattleStatus.h"

#include "engine/script/LuaEnv.h"

namespace thimbra {

namespace {

// Pushes t[key] of the table on top, read raw.
void RawField(lua_State* state, const char* key) {
    // The table must be on top. The key is replaced by the value, so the stack grows by one and
    // the caller pops it.
    lua_pushstring(state, key);
    lua_rawget(state, -2);
}

bool BoolField(lua_State* state, const char* key) {
    RawField(state, key);
    // The type is checked first because lua_toboolean alone would count any value but nil and
    // false as true, such as the number 0.
    const bool value = lua_isboolean(state, -1) && lua_toboolean(state, -1);
    lua_pop(state, 1);
    return value;
}

std::int64_t IntegerField(lua_State* state, const char* key) {
    RawField(state, key);
    int converted = 0;
    // A float with an integral value counts; a string does not.
    const lua_Integer value = lua_type(state, -1) == LUA_TNUMBER ? lua_tointegerx(state, -1, &converted) : 0;
    lua_pop(state, 1);
    // 3.0 reads as 3, while 3.5 fails the conversion and reads as 0.
    return converted ? value : 0;
}

std::string StringField(lua_State* state, const char* key) {
    RawField(state, key);
    std::string value;
    if (lua_type(state, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        // Copied before the pop, as Lua may free the text once it leaves the stack. The explicit
        // length keeps embedded zero bytes.
        value.assign(text, length);
    }
    lua_pop(state, 1);
    return value;
}

}  // namespace

BattleStatus BattleStatus::Read(eng::bind::LuaEnv& env) {
    lua_State* state = env.State();
    BattleStatus status;
    const int top = lua_gettop(state);
    // Fetches the globals table from the registry because lua_getglobal could run a metamethod.
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    RawField(state, "GameMain");
    if (lua_istable(state, -1)) {
        RawField(state, "status");
        if (lua_istable(state, -1)) {
            status.present = true;
            status.started = BoolField(state, "started");
            status.room = IntegerField(state, "room");
            status.rooms = IntegerField(state, "rooms");
            status.wave = IntegerField(state, "wave");
            status.waves = IntegerField(state, "waves");
            status.kills = IntegerField(state, "kills");
            status.over = BoolField(state, "over");
            status.result = StringField(state, "result");
        }
    }
    // One reset covers every way out of the checks above, whether one, two or three values were
    // pushed.
    lua_settop(state, top);
    return status;
}

void SetScriptGlobal(eng::bind::LuaEnv& env, const char* name, double value) {
    lua_State* state = env.State();
    lua_Integer whole = 0;
    if (lua_numbertointeger(value, &whole)) {
        lua_pushinteger(state, whole);
    } else {
        lua_pushnumber(state, value);
    }
    // Pops the value, leaving the stack as it was. Unlike the raw reads above, this assignment can
    // run a __newindex metamethod set on the globals table.
    lua_setglobal(state, name);
}

}  // namespace thimbra
