#pragma once

struct lua_State;

namespace eng::bind {

// Replaces math.random and math.randomseed of a state with a generator of the state's own (64-bit Mersenne
// twister, seeded with 1 until math.randomseed), with the standard library's ranges and errors. The library's
// own functions draw from the C library's generator, which the whole process shares: any other code that draws
// from it between two of the scripts' draws would change what the scripts get.
void InstallScriptRandom(lua_State* state);

}  // namespace eng::bind
