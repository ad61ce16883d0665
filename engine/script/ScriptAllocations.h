#pragma once

#include <cstdint>

namespace eng::bind {

// Blocks the Lua states of LuaEnv::Create have allocated since the process started: new blocks and blocks
// that grew (the allocator's realloc), every state together. Lua-free, so that a host can add it to its own
// heap figures.
std::uint64_t ScriptAllocationCount();

}  // namespace eng::bind
