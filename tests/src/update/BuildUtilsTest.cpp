/*
 * Runs the version check over a table of client and server versions, comparing both the answer and
 * whether a parse error was logged. The logger is reset before each case, so an error count of 0
 * or 1 belongs to that case alone.
 */
#include "src/base/BuildUtils.h"

#include <gtest/gtest.h>

#include "src/base/Logger.h"

namespace thimbra {
namespace {

struct VersionCase {
    const char* source;
    const char* target;
    bool newer;
    bool logsParseError;
};

// Keeps test names stable (the default prints the bytes of the pointers).
void PrintTo(const VersionCase&, std::ostream* out) { *out << "version pair"; }

class BuildUtilsTest : public ::testing::TestWithParam<VersionCase> {
protected:
    void SetUp() override { Logger::ResetState(); }
};

TEST_P(BuildUtilsTest, ComparesTheFirstThreePartsAsNumbers) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(BuildUtils::CheckIsNewVersion(c.source, c.target), c.newer) << c.source << " -> " << c.target;
    // Fatal on purpose: front() below must not be called on an empty list.
    ASSERT_EQ(Logger::ErrorList().size(), c.logsParseError ? 1u : 0u);
    if (c.logsParseError) {
        const std::string& error = Logger::ErrorList().front();
        // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
        // parser's own message after the line break open.
        EXPECT_EQ(error.rfind(std::string("parse version error. clientversion: ") + c.source + " serverversion: " +
                                  c.target + "\n ",
                              0),
                  0u)
            << error;
    }
}

// Parts compare as numbers, so 1.10.0 is above 1.9.9. Fewer than three parts give false without an
// error. A part that is no number, is empty or overflows gives false with an error, even when an
// earlier part would have decided, as in 1.2.x against 1.3.0. A fourth part is ignored, even an
// unreadable one, and a trailing line break is accepted.
INSTANTIATE_TEST_SUITE_P(Cases, BuildUtilsTest,
                         ::testing::Values(VersionCase{"1.2.3", "1.2.4", true, false},
                                           VersionCase{"1.2.3", "1.2.3", false, false},
                                           VersionCase{"1.10.0", "1.9.9", false, false},
                                           VersionCase{"1.9.9", "1.10.0", true, false},
                                           VersionCase{"2.0.0", "1.99.99", false, false},
                                           VersionCase{"1.2.3", "2.0.0", true, false},
                                           VersionCase{"1.2", "1.3.0", false, false},
                                           VersionCase{"1.2.3", "", false, false},
                                           VersionCase{"1.2.x", "1.3.0", false, true},
                                           VersionCase{"1.2.3", "1..4", false, true},
                                           VersionCase{"1.2.3", "1.2.99999999999", false, true},
                                           VersionCase{"1.2.3.9", "1.2.3.1", false, false},
                                           VersionCase{"1.2.3.x", "1.2.4", true, false},
                                           VersionCase{"1.0.0\n", "1.0.1", true, false}));

}  // namespace
}  // namespace thimbra
