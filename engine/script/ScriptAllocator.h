#pragma once

#include <cstddef>

namespace eng::bind {

// The allocator LuaEnv::Create gives its states (the standard realloc/free one) that also counts what
// ScriptAllocationCount reports. For hosts that make a state of their own with lua_newstate.
void* CountingScriptAllocator(void* userData, void* block, std::size_t oldSize, std::size_t newSize) noexcept;

}  // namespace eng::bind
