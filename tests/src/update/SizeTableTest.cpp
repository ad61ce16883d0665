/*
 * Checks the static helpers that turn a downloaded size table into the figure shown before an
 * update: parsing lines into a map of names to kilobytes, adding up the needed bundles and
 * formatting the sum. They need no engine or scene. Bad input is reported through the Logger's
 * shared error list, so the table tests reset it before and after.
 */
#include <gtest/gtest.h>

#include "src/base/Logger.h"
#include "src/update/flow/AssetbundleUpdater.h"

namespace thimbra {
namespace {

TEST(SizeTextTest, KilobytesBelowOneMegabyteElseOneDecimal) {
    // From 1024 on the size is divided by 1024 and rounded to one decimal: 1300 / 1024 is about
    // 1.27 and gives "1.3M".
    const std::pair<int, const char*> cases[] = {{0, "0K"},      {500, "500K"},  {1023, "1023K"}, {1024, "1.0M"},
                                                 {1300, "1.3M"}, {1536, "1.5M"}, {10240, "10.0M"}};
    for (const auto& [size, text] : cases) EXPECT_EQ(AssetbundleUpdater::KBSizeToString(size), text) << size;
    // Three bundles of 500, 700 and 100 KB.
    EXPECT_EQ(AssetbundleUpdater::KBSizeToString(500 + 700 + 100), "1.3M");
}

TEST(SizeTableTest, ReadsNameAndKilobytesAndLogsBadLines) {
    Logger::ResetState();
    // The white space around the whole text logs nothing, while the blank line inside logs one
    // error. A third field is ignored, an unreadable size keeps its bundle at 0, and the later of
    // two lua.assetbundle lines wins, 3 over 12.
    const auto sizes = AssetbundleUpdater::ParseSizeTable(
        "\r\n  lua.assetbundle,12\r\nui/a.assetbundle,7,extra\n\nbroken line\nbad.assetbundle,x\nlua.assetbundle,3\n ");
    EXPECT_EQ(sizes,
              (std::map<std::string, int>{{"lua.assetbundle", 3}, {"ui/a.assetbundle", 7}, {"bad.assetbundle", 0}}));
    const std::vector<std::string> expected = {"line empty!", "line split err : broken line",
                                               "size TryParse err : bad.assetbundle,x"};
    EXPECT_EQ(Logger::ErrorList(), expected);
    Logger::ResetState();
}

// The table comes from the content server: sizes it claims must not wrap the total around to a negative
// figure, nor take it below nothing.
TEST(SizeTableTest, TheDownloadSizeAddsTheNeededBundlesAndStaysWithinRange) {
    Logger::ResetState();
    const std::map<std::string, int> sizes = {{"a", 500}, {"b", 700}, {"big", 2147483647}, {"huge", 2147483647},
                                              {"negative", -2147483647 - 1}};
    // The sum stops at the largest int, and a negative size counts as nothing: "a" with "negative"
    // gives 500 in either order, so clamping only the final sum would not be enough.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"a", "b"}, 1200},
        {{"a", "missing", "b"}, 1200},
        {{"big", "huge", "a"}, 2147483647},
        {{"negative", "a"}, 500},
        {{"a", "negative"}, 500},
        {{}, 0},
    };
    for (const auto& [names, total] : cases) EXPECT_EQ(AssetbundleUpdater::DownloadSize(sizes, names), total);
    EXPECT_EQ(Logger::ErrorList(), std::vector<std::string>{"no assetbundle size info : missing"});
    Logger::ResetState();
}

}  // namespace
}  // namespace thimbra
