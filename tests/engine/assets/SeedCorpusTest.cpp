// Replays the fuzz targets' seed corpora through the same code as the fuzzers. Seeds named "valid-*" must parse,
// seeds named "damaged-*" must be refused, and any other file (a reproducer a fuzzer once found) must not crash.
#include "fuzz/AssetFuzzBodies.h"

#include "engine/core/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace eng {
namespace {

std::vector<std::filesystem::path> SeedFiles(const std::string& target) {
    const char* sourceDir = std::getenv("THIMBRA_SOURCE_DIR");
    if (sourceDir == nullptr) return {};
    std::vector<std::filesystem::path> files;
    for (const auto& item :
         std::filesystem::directory_iterator(std::filesystem::path(sourceDir) / "fuzz/corpus" / target)) {
        if (item.is_regular_file()) files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const std::string& target, const std::function<bool(std::string_view)>& run) {
    const std::vector<std::filesystem::path> files = SeedFiles(target);
    ASSERT_FALSE(files.empty()) << "no seeds for " << target << ": is THIMBRA_SOURCE_DIR set to the source tree?";
    for (const std::filesystem::path& file : files) {
        std::string error;
        const std::optional<std::string> bytes = ReadWholeFile(file, &error);
        ASSERT_TRUE(bytes) << error;
        const std::string name = file.filename().string();
        const bool accepted = run(*bytes);
        if (name.rfind("valid-", 0) == 0) {
            EXPECT_TRUE(accepted) << name;
        } else if (name.rfind("damaged-", 0) == 0) {
            EXPECT_FALSE(accepted) << name;
        }
    }
}

TEST(SeedCorpus, BundleReader) { Replay("fuzz_bundle_reader", fuzz::RunBundleReader); }

TEST(SeedCorpus, ManifestCatalogue) { Replay("fuzz_manifest_catalogue", fuzz::RunManifestCatalogue); }

}  // namespace
}  // namespace eng
