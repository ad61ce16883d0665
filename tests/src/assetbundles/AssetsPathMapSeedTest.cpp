// Replays the asset-path map fuzzer's seed corpus, so that an input that once broke the map stays a test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz/AssetsPathMapFuzzBody.h"
#include "tests/support/TempDir.h"

namespace {

TEST(AssetsPathMapSeedTest, EverySeedParsesWithConsistentLookups) {
    const char* sourceDir = std::getenv("THIMBRA_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "THIMBRA_SOURCE_DIR must name the source tree";
    int seeds = 0;
    for (const auto& item :
         std::filesystem::directory_iterator(std::filesystem::path(sourceDir) / "fuzz/corpus/fuzz_assets_path_map")) {
        if (!item.is_regular_file()) continue;
        ++seeds;
        EXPECT_TRUE(thimbra::fuzz::RunAssetsPathMap(thimbra::test::TempDir::Read(item.path().string())))
            << item.path().filename();
    }
    EXPECT_GT(seeds, 0);
}

}  // namespace
