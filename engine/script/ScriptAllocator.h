#pragma once

#include <cstddef>

namespace eng::bind {

// The allocator LuaEnv::Create gives its states: the standard realloc/free one, counting what
// ScriptAllocationCount reports. A state made with lua_newstate and this allocator is counted too.
void* CountingScriptAllocator(void* userData, void* block, std::size_t oldSize, std::size_t newSize) noexcept;

}  // namespace eng::bind
