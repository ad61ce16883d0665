/*
 * Breaks a contract on purpose and checks the report and the end of the process. Half fires
 * ENG_ASSERT for odd numbers, and the installed handler then receives the failure. That handler is
 * shared by the whole process, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/assert/Assert.h"

namespace {

// Turns a broken contract into an exception that remembers it.
struct Broken : std::runtime_error {
    explicit Broken(const eng::AssertionFailure& broken) : std::runtime_error(broken.message), failure(broken) {}
    eng::AssertionFailure failure;
};

[[noreturn]] void Throw(const eng::AssertionFailure& failure) { throw Broken(failure); }
void Ignore(const eng::AssertionFailure&) {}

int Half(int even) {
    ENG_ASSERT(even % 2 == 0, "Half: give an even number");
    return even / 2;
}

class AssertDeathTest : public ::testing::Test {
protected:
    AssertDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // The second test expects PrintAndAbort as the handler it replaces, so one left behind by an
    // earlier test would fail it.
    ~AssertDeathTest() override { eng::SetAssertionHandler(nullptr); }
};

TEST_F(AssertDeathTest, ABrokenContractPrintsWhereWhatAndHowToFixItThenAborts) {
    EXPECT_EQ(Half(4), 2);
    EXPECT_DEATH(Half(3), "AssertTest\\.cpp:[0-9]+: contract broken: even % 2 == 0\n  Half: give an even number");
}

TEST_F(AssertDeathTest, AReplacedHandlerSeesTheFailureAndTheProcessStillEndsIfItReturns) {
    EXPECT_EQ(eng::SetAssertionHandler(&Throw), &eng::PrintAndAbort);
    try {
        Half(5);
        ADD_FAILURE() << "the contract did not fire";
    } catch (const Broken& broken) {
        EXPECT_STREQ(broken.failure.condition, "even % 2 == 0");
        EXPECT_STREQ(broken.failure.message, "Half: give an even number");
        EXPECT_TRUE(std::string(broken.failure.file).ends_with("AssertTest.cpp"));
        EXPECT_GT(broken.failure.line, 0);
    }
    // The code after a broken contract never runs on, even when the handler lets it.
    EXPECT_EQ(eng::SetAssertionHandler(&Ignore), &Throw);
    // 7 % 2 is 1, so Ignore is called in the child process and returns, and the child must still
    // die.
    EXPECT_DEATH(Half(7), "");
}

}  // namespace
