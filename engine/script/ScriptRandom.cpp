/*
 * Gives a Lua state its own random functions by storing closures over one generator in the math
 * table. The generator lives in a userdata block that both closures hold as their first upvalue,
 * so seeding through one changes what the other draws next.
 */
#include "engine/script/ScriptRandom.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <random>

namespace eng::bind {

namespace {

// Works only inside a closure made by InstallScriptRandom, since the block is expected as upvalue
// 1.
std::mt19937_64& GeneratorOf(lua_State* state) {
    return *static_cast<std::mt19937_64*>(lua_touserdata(state, lua_upvalueindex(1)));
}

// math.random(): [0, 1); math.random(m): [1, m]; math.random(m, n): [m, n].
int Random(lua_State* state) {
    std::mt19937_64& generator = GeneratorOf(state);
    lua_Integer low = 1, high = 0;
    switch (lua_gettop(state)) {
        case 0:
            lua_pushnumber(state, std::generate_canonical<lua_Number, 53>(generator));
            return 1;
        case 1:
            high = luaL_checkinteger(state, 1);
            break;
        case 2:
            low = luaL_checkinteger(state, 1);
            high = luaL_checkinteger(state, 2);
            break;
        default: return luaL_error(state, "wrong number of arguments");
    }
    // The last argument gets the blame: random(0) tests 1 <= 0 and reports argument 1, random(5,
    // 3) reports argument 2.
    luaL_argcheck(state, low <= high, lua_gettop(state), "interval is empty");
    std::uniform_int_distribution<lua_Integer> distribution(low, high);
    lua_pushinteger(state, distribution(generator));
    return 1;
}

int RandomSeed(lua_State* state) {
    const lua_Number seed = luaL_checknumber(state, 1);
    // Integral seeds are taken whole; others by their bits, so that 0.5 and 0.25 seed differently.
    lua_Integer whole = 0;
    std::uint64_t bits = 0;
    if (lua_numbertointeger(seed, &whole)) {
        bits = static_cast<std::uint64_t>(whole);
    } else {
        static_assert(sizeof bits == sizeof seed);
        std::memcpy(&bits, &seed, sizeof bits);
    }
    GeneratorOf(state).seed(bits);
    return 0;
}

}  // namespace

void InstallScriptRandom(lua_State* state) {
    lua_getglobal(state, "math");
    void* memory = lua_newuserdata(state, sizeof(std::mt19937_64));
    new (memory) std::mt19937_64(1);  // trivially destructible: the state frees the block
    // Each lua_pushcclosure pops its upvalue, so the first closure takes this copy and the second
    // the original. From then on the closures alone keep the block from being collected.
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, &Random, 1);
    lua_setfield(state, -3, "random");
    lua_pushcclosure(state, &RandomSeed, 1);
    lua_setfield(state, -2, "randomseed");
    lua_pop(state, 1);
}

}  // namespace eng::bind
