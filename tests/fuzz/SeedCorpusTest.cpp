// Replays every fuzz target's seed corpus (fuzz/corpus/<target>) through the body the fuzzer runs, so that an
// input that once broke a parser stays a regression test. Seeds named "valid-*" must be accepted, seeds named
// "damaged-*" refused, and any other file (a reproducer a fuzzer found) must simply not crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/AnimatorControllerFuzzBody.h"
#include "fuzz/AssetFuzzBodies.h"
#include "fuzz/AssetsPathMapFuzzBody.h"
#include "fuzz/BattleRecordFuzzBody.h"
#include "fuzz/MaterialFuzzBody.h"
#include "fuzz/PlatformFuzzBodies.h"
#include "fuzz/ScriptLoaderFuzzBody.h"
#include "fuzz/SizeTableFuzzBody.h"
#include "fuzz/TcpFramesFuzzBody.h"
#include "fuzz/TemplateFuzzBodies.h"
#include "fuzz/UpdateFuzzBodies.h"

namespace {

struct FuzzTarget {
    const char* name;
    std::function<bool(std::string_view)> body;
};

void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

// One entry per target of fuzz/CMakeLists.txt.
const FuzzTarget kTargets[] = {
    {"fuzz_animator_controller", eng::fuzz::RunAnimatorController},
    {"fuzz_assets_path_map", thimbra::fuzz::RunAssetsPathMap},
    {"fuzz_battle_record", thimbra::fuzz::RunBattleRecord},
    {"fuzz_bundle_reader", eng::fuzz::RunBundleReader},
    {"fuzz_channel_name", thimbra::fuzz::RunChannelName},
    {"fuzz_java_messages", thimbra::fuzz::RunJavaMessages},
    {"fuzz_manifest_catalogue", eng::fuzz::RunManifestCatalogue},
    {"fuzz_manifest_signature", thimbra::fuzz::RunManifestSignature},
    {"fuzz_material", eng::fuzz::RunMaterial},
    {"fuzz_script_loader", thimbra::fuzz::RunScriptLoader},
    {"fuzz_size_table", thimbra::fuzz::RunSizeTable},
    {"fuzz_tcp_frames", thimbra::fuzz::RunTcpFrames},
    {"fuzz_template", eng::fuzz::RunTemplate},
    {"fuzz_template_components", eng::fuzz::RunTemplateComponents},
    {"fuzz_texture", eng::fuzz::RunTexture},
    {"fuzz_url_list", thimbra::fuzz::RunUrlList},
    {"fuzz_versions", thimbra::fuzz::RunVersions},
};

std::filesystem::path CorpusRoot() {
    const char* sourceDir = std::getenv("THIMBRA_SOURCE_DIR");
    return sourceDir ? std::filesystem::path(sourceDir) / "fuzz/corpus" : std::filesystem::path();
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SeedCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(SeedCorpus, ValidSeedsAreAcceptedDamagedOnesRefusedAndNoneCrashes) {
    const std::filesystem::path folder = CorpusRoot() / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << ": is THIMBRA_SOURCE_DIR the source tree?";
    std::vector<std::filesystem::path> seeds;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.is_regular_file()) seeds.push_back(item.path());
    }
    std::sort(seeds.begin(), seeds.end());
    // A corpus without an accepted input would start the fuzzer outside everything the parser reads.
    EXPECT_TRUE(std::any_of(seeds.begin(), seeds.end(),
                            [](const auto& seed) { return seed.filename().string().starts_with("valid-"); }))
        << folder << " has no valid-* seed";
    for (const std::filesystem::path& seed : seeds) {
        const std::string name = seed.filename().string();
        const bool accepted = GetParam().body(ReadBytes(seed));
        if (name.starts_with("valid-")) {
            EXPECT_TRUE(accepted) << name << " was refused";
        } else if (name.starts_with("damaged-")) {
            EXPECT_FALSE(accepted) << name << " was accepted";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, SeedCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& target) { return std::string(target.param.name); });

// A seed folder without an entry above would never be replayed.
TEST(SeedCorpusFolders, EveryCorpusFolderIsReplayed) {
    std::set<std::string> replayed;
    for (const FuzzTarget& target : kTargets) replayed.insert(target.name);
    std::set<std::string> folders;
    for (const auto& item : std::filesystem::directory_iterator(CorpusRoot())) {
        if (item.is_directory()) folders.insert(item.path().filename().string());
    }
    EXPECT_EQ(folders, replayed);
}

}  // namespace
