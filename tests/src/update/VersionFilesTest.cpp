/*
 * Checks that version strings survive a round trip through files under a root folder, that the
 * notice version falls back to a default, and how a server's version text is cleaned.
 */
#include "src/update/VersionFiles.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace thimbra {
namespace {

TEST(VersionFilesTest, WritesAndReadsInARootCreatingTheFolder) {
    test::TempDir temp;
    const std::string root = (temp.Path() / "persistent/AssetBundles").string();
    EXPECT_FALSE(VersionFiles::Read(root, VersionFiles::kAppVersionFileName).has_value());
    ASSERT_TRUE(VersionFiles::Write(root, VersionFiles::kAppVersionFileName, "1.2.0"));
    // Read with a trailing slash, the same root must still lead to the file written without one.
    EXPECT_EQ(VersionFiles::Read(root + "/", VersionFiles::kAppVersionFileName), "1.2.0");
}

TEST(VersionFilesTest, NoticeVersionDefaultsWhenMissingOrEmpty) {
    test::TempDir temp;
    EXPECT_EQ(VersionFiles::ReadNoticeVersion(temp.Path().string()), "1.0.0");
    // An empty file counts as no version, so the default must win here too.
    ASSERT_TRUE(VersionFiles::Write(temp.Path().string(), VersionFiles::kNoticeVersionFileName, ""));
    EXPECT_EQ(VersionFiles::ReadNoticeVersion(temp.Path().string()), "1.0.0");
    ASSERT_TRUE(VersionFiles::Write(temp.Path().string(), VersionFiles::kNoticeVersionFileName, "2.1.0"));
    EXPECT_EQ(VersionFiles::ReadNoticeVersion(temp.Path().string()), "2.1.0");
}

TEST(VersionFilesTest, ServerResVersionLosesSurroundingSpaceAndEveryCarriageReturn) {
    EXPECT_EQ(VersionFiles::CleanServerResVersion(" 1.0.1\r\n"), "1.0.1");
    // Trimming the ends would miss this carriage return, which sits inside the text.
    EXPECT_EQ(VersionFiles::CleanServerResVersion("1.\r0.2"), "1.0.2");
    EXPECT_EQ(VersionFiles::CleanServerResVersion("\r\n \t"), "");
}

}  // namespace
}  // namespace thimbra
