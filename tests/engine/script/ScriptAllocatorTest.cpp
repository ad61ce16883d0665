// The allocation count of the states LuaEnv makes: new blocks and blocks that grow, nothing for work that makes
// no garbage.
#include <gtest/gtest.h>

#include "engine/script/LuaEnv.h"
#include "engine/script/ScriptAllocations.h"

namespace {

// Allocations made by calling the global function `name` with the integer argument.
std::uint64_t AllocationsOfCall(eng::bind::LuaEnv& env, const char* name, lua_Integer argument) {
    lua_State* state = env.State();
    lua_getglobal(state, name);
    lua_pushinteger(state, argument);
    const std::uint64_t before = eng::bind::ScriptAllocationCount();
    lua_call(state, 1, 0);
    return eng::bind::ScriptAllocationCount() - before;
}

TEST(ScriptAllocatorTest, CountsNewAndGrowingBlocksAndNothingElse) {
    const auto env = eng::bind::LuaEnv::Create();
    ASSERT_TRUE(env);
    const auto error = env->DoString(R"(
        kept = {}
        function MakeTables(n) for i = 1, n do kept[i % 4 + 1] = {} end end
        function Grow(n) local t = {} for i = 1, n do t[i] = i end kept[1] = t end
        function Add(n) local sum = 0 for i = 1, n do sum = sum + i * 0.5 end return sum end
        MakeTables(4) Grow(1) Add(1)
    )", "=test");
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(AllocationsOfCall(*env, "MakeTables", 100), 100u);
    // One table, then its array part doubling from 1 to 1024 entries: 11 reallocations.
    EXPECT_EQ(AllocationsOfCall(*env, "Grow", 1024), 12u);
    EXPECT_EQ(AllocationsOfCall(*env, "Add", 10000), 0u);
}

}  // namespace
