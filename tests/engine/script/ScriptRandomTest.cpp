// math.random of a script environment: the standard ranges and errors, and a sequence that only the script's own
// seed decides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/script/LuaEnv.h"

namespace {

double Number(eng::bind::LuaEnv& env, const std::string& expression) {
    const auto error = env.DoString("result = " + expression, "=test");
    EXPECT_FALSE(error) << error->message;
    lua_getglobal(env.State(), "result");
    const double value = lua_tonumber(env.State(), -1);
    lua_pop(env.State(), 1);
    return value;
}

TEST(ScriptRandomTest, DrawsInTheStandardRangesAndRefusesAnEmptyOne) {
    const auto env = eng::bind::LuaEnv::Create();
    ASSERT_TRUE(env);
    for (int i = 0; i < 200; ++i) {
        const double unit = Number(*env, "math.random()");
        EXPECT_GE(unit, 0);
        EXPECT_LT(unit, 1);
        const double upTo = Number(*env, "math.random(3)");
        EXPECT_TRUE(upTo == 1 || upTo == 2 || upTo == 3) << upTo;
        const double between = Number(*env, "math.random(-2, -1)");
        EXPECT_TRUE(between == -2 || between == -1) << between;
    }
    EXPECT_EQ(Number(*env, "math.type(math.random(5, 5)) == 'integer' and 1 or 0"), 1);
    EXPECT_EQ(Number(*env, "math.random(5, 5)"), 5);
    const auto empty = env->DoString("math.random(5, 1)", "=test");
    ASSERT_TRUE(empty);
    EXPECT_NE(empty->message.find("interval is empty"), std::string::npos) << empty->message;
}

// Native code that draws from the C library's generator between the script's seeding and its draws (as any
// library may, on any thread) does not change what the script draws, and neither does another environment.
TEST(ScriptRandomTest, OnlyTheScriptsOwnSeedDecidesItsSequence) {
    const auto env = eng::bind::LuaEnv::Create();
    const auto other = eng::bind::LuaEnv::Create();
    ASSERT_TRUE(env && other);
    const std::string draws = "math.random(1, 1000000) * 1e6 + math.random(1, 1000000)";
    ASSERT_FALSE(env->DoString("math.randomseed(7)", "=test"));
    const double first = Number(*env, draws);
    ASSERT_FALSE(env->DoString("math.randomseed(7)", "=test"));
    for (int i = 0; i < 10; ++i) std::rand();
    Number(*other, "math.random()");
    EXPECT_EQ(Number(*env, draws), first);
    ASSERT_FALSE(env->DoString("math.randomseed(8)", "=test"));
    EXPECT_NE(Number(*env, draws), first);
}

}  // namespace
