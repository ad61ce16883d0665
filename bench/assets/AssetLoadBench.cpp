// Loading 1,000 assets spread over 100 bundles with dependencies through AssetBundleManager, against reading and
// LZ4-decompressing the same bundle files directly. The ratio counter is the manager's time over the direct time,
// both measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/AllocationCounter.h"
#include "engine/assets/BundleReader.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/BaseAssetAsyncLoader.h"
#include "src/base/Logger.h"
#include "tests/src/assetbundles/BundleFiles.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using thimbra::test::BundleFiles;

constexpr int kBundles = 100;
constexpr int kAssetsPerBundle = 10;
// Bundles 0-9 are shared bases; every other bundle depends on one of them.
constexpr int kBases = 10;

std::string BundleName(int index) { return "group" + std::to_string(index) + ".assetbundle"; }
std::string AssetPath(int bundle, int asset) {
    return "group" + std::to_string(bundle) + "/asset" + std::to_string(asset) + ".txt";
}

// The content, written once per process into a temporary data folder.
class Content {
public:
    Content() : folder_(fs::temp_directory_path() / ("thimbra-bench-assets-" + std::to_string(getpid()))) {
        std::vector<BundleFiles::Bundle> bundles;
        for (int b = 0; b < kBundles; ++b) {
            BundleFiles::Bundle bundle{BundleName(b), {}, {}};
            if (b >= kBases) bundle.dependencies.push_back(BundleName(b % kBases));
            for (int a = 0; a < kAssetsPerBundle; ++a) {
                std::string text;
                for (int line = 0; line < 40; ++line) text += AssetPath(b, a) + " line " + std::to_string(line) + "\n";
                bundle.assets.push_back({AssetPath(b, a), "text", text});
            }
            bundles.push_back(std::move(bundle));
        }
        error_ = BundleFiles::WriteRoot(InstalledRoot(), bundles);
    }
    ~Content() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    const std::string& Error() const { return error_; }
    std::string DataPath() const { return (folder_ / "data").string(); }
    std::string InstalledRoot() const { return DataPath() + "/installed/AssetBundles"; }
    std::string PersistentPath() const { return (folder_ / "persistent").string(); }

private:
    fs::path folder_;
    std::string error_;
};

const Content& SharedContent() {
    static const Content content;
    return content;
}

struct RoutineHost : eng::Component {};

eng::Routine Await(eng::Routine routine, bool& finished) {
    co_await std::move(routine);
    finished = true;
}

// One cold start: a fresh engine, Initialize, every asset by package path, until all are loaded.
bool LoadThroughManager(const Content& content) {
    eng::EngineSettings settings;
    settings.dataPath = content.DataPath();
    settings.persistentDataPath = content.PersistentPath();
    eng::Engine engine(settings);
    thimbra::AssetBundleManager& manager = thimbra::AssetBundleManager::Instance();
    bool initialized = false;
    eng::SceneObject::Create("host").AddComponent<RoutineHost>().StartRoutine(Await(manager.Initialize(), initialized));
    while (!initialized) engine.StepFrame(1.0f / 60);

    std::vector<thimbra::BaseAssetAsyncLoader*> loaders;
    for (int b = 0; b < kBundles; ++b) {
        for (int a = 0; a < kAssetsPerBundle; ++a) loaders.push_back(manager.LoadAssetAsync(AssetPath(b, a)));
    }
    bool allLoaded = false;
    while (!allLoaded) {
        engine.StepFrame(1.0f / 60);
        allLoaded = !manager.IsProcessRunning() && manager.QueuedRequests().empty();
    }
    bool everyAsset = true;
    for (thimbra::BaseAssetAsyncLoader* loader : loaders) {
        everyAsset = everyAsset && loader->IsDone() && loader->asset;
        loader->Dispose();
    }
    return everyAsset;
}

// The same files read and every entry decompressed, without the manager.
bool ReadDirectly(const Content& content) {
    std::size_t bytes = 0;
    for (int b = 0; b < kBundles; ++b) {
        std::string error;
        auto bundle = eng::BundleReader::LoadFromFile(content.InstalledRoot() + "/" + BundleName(b), &error);
        if (!bundle) return false;
        for (const eng::BundleEntry& entry : bundle->Entries()) {
            auto data = bundle->Read(entry, &error);
            if (!data) return false;
            bytes += data->size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    return true;
}

double SecondsOf(const std::function<bool()>& run, bool& ok) {
    const auto start = Clock::now();
    ok = run() && ok;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_LoadThroughManagerVsDirect(benchmark::State& state) {
    const Content& content = SharedContent();
    if (!content.Error().empty()) {
        state.SkipWithError(content.Error().c_str());
        return;
    }
    double managerSeconds = 0, directSeconds = 0;
    bool ok = true;
    const std::uint64_t allocationsBefore = thimbra::bench::AllocationCount();
    for (auto _ : state) {
        managerSeconds += SecondsOf([&] { return LoadThroughManager(content); }, ok);
        directSeconds += SecondsOf([&] { return ReadDirectly(content); }, ok);
        thimbra::Logger::ResetState();
    }
    if (!ok) state.SkipWithError("an asset failed to load");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["manager_ms"] = managerSeconds * 1000 / iterations;
    state.counters["direct_ms"] = directSeconds * 1000 / iterations;
    state.counters["ratio"] = directSeconds > 0 ? managerSeconds / directSeconds : 0;
    state.counters["allocs_per_run"] =
        static_cast<double>(thimbra::bench::AllocationCount() - allocationsBefore) / iterations;
    state.counters["peak_MiB"] = static_cast<double>(thimbra::bench::PeakAllocatedBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadThroughManagerVsDirect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
