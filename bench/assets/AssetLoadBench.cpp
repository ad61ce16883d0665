// Loading assets spread over bundles with dependencies through AssetBundleManager, against reading and
// LZ4-decompressing the same bundle files directly. The ratio counter is the manager's time over the direct time,
// both measured in the same run. The arguments are the number of bundles and the assets in each (1x: 100 bundles
// of 10 assets; 10x: 1,000 bundles). setup_x, loading_x and teardown_x split the manager's time into its phases
// (engine and Initialize; the loads; ending the engine), each over the direct time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "tools/heapcount/HeapCount.h"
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

// A tenth of the bundles are shared bases; every other bundle depends on one of them.
struct Size {
    int bundles;
    int assetsPerBundle;
    int Bases() const { return bundles / 10; }
};

std::string BundleName(int index) { return "group" + std::to_string(index) + ".assetbundle"; }
std::string AssetPath(int bundle, int asset) {
    return "group" + std::to_string(bundle) + "/asset" + std::to_string(asset) + ".txt";
}

// The content of one size, written once per process into a temporary data folder.
class Content {
public:
    explicit Content(Size size)
        : size_(size),
          folder_(fs::temp_directory_path() / ("thimbra-bench-assets-" + std::to_string(getpid()) + "-" +
                                               std::to_string(size.bundles) + "x" +
                                               std::to_string(size.assetsPerBundle))) {
        std::vector<BundleFiles::Bundle> bundles;
        for (int b = 0; b < size.bundles; ++b) {
            BundleFiles::Bundle bundle{BundleName(b), {}, {}};
            if (b >= size.Bases()) bundle.dependencies.push_back(BundleName(b % size.Bases()));
            for (int a = 0; a < size.assetsPerBundle; ++a) {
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
    Size GetSize() const { return size_; }
    const std::string& Error() const { return error_; }
    std::string DataPath() const { return (folder_ / "data").string(); }
    std::string InstalledRoot() const { return DataPath() + "/installed/AssetBundles"; }
    std::string PersistentPath() const { return (folder_ / "persistent").string(); }

private:
    Size size_;
    fs::path folder_;
    std::string error_;
};

const Content& ContentOf(Size size) {
    static std::map<std::pair<int, int>, std::unique_ptr<Content>> contents;
    std::unique_ptr<Content>& content = contents[{size.bundles, size.assetsPerBundle}];
    if (!content) content = std::make_unique<Content>(size);
    return *content;
}

struct RoutineHost : eng::Component {};

eng::Routine Await(eng::Routine routine, bool& finished) {
    co_await std::move(routine);
    finished = true;
}

// Where a cold start spends its time: making the engine and reading the manifest and the map, loading every
// asset, and ending the engine with everything it holds.
struct ManagerPhases {
    double setup = 0;
    double loading = 0;
    double teardown = 0;
};

double SecondsSince(Clock::time_point& mark) {
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return seconds;
}

// One cold start: a fresh engine, Initialize, every asset by package path, until all are loaded.
bool LoadThroughManager(const Content& content, ManagerPhases& phases) {
    Clock::time_point mark = Clock::now();
    bool everyAsset = true;
    {
        eng::EngineSettings settings;
        settings.dataPath = content.DataPath();
        settings.persistentDataPath = content.PersistentPath();
        eng::Engine engine(settings);
        thimbra::AssetBundleManager& manager = thimbra::AssetBundleManager::Instance();
        bool initialized = false;
        eng::SceneObject::Create("host").AddComponent<RoutineHost>().StartRoutine(
            Await(manager.Initialize(), initialized));
        while (!initialized) engine.StepFrame(1.0f / 60);
        phases.setup += SecondsSince(mark);

        std::vector<thimbra::BaseAssetAsyncLoader*> loaders;
        const Size size = content.GetSize();
        for (int b = 0; b < size.bundles; ++b) {
            for (int a = 0; a < size.assetsPerBundle; ++a) loaders.push_back(manager.LoadAssetAsync(AssetPath(b, a)));
        }
        bool allLoaded = false;
        while (!allLoaded) {
            engine.StepFrame(1.0f / 60);
            allLoaded = !manager.IsProcessRunning() && manager.QueuedRequests().empty();
        }
        for (thimbra::BaseAssetAsyncLoader* loader : loaders) {
            everyAsset = everyAsset && loader->IsDone() && loader->asset;
            loader->Dispose();
        }
        phases.loading += SecondsSince(mark);
    }
    phases.teardown += SecondsSince(mark);
    return everyAsset;
}

// The same files read and every entry decompressed, without the manager.
bool ReadDirectly(const Content& content) {
    std::size_t bytes = 0;
    for (int b = 0; b < content.GetSize().bundles; ++b) {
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
    const Content& content = ContentOf({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    if (!content.Error().empty()) {
        state.SkipWithError(content.Error().c_str());
        return;
    }
    double managerSeconds = 0, directSeconds = 0;
    ManagerPhases phases;
    bool ok = true;
    const std::uint64_t allocationsBefore = thimbra::tools::HeapAllocationCount();
    for (auto _ : state) {
        managerSeconds += SecondsOf([&] { return LoadThroughManager(content, phases); }, ok);
        directSeconds += SecondsOf([&] { return ReadDirectly(content); }, ok);
        thimbra::Logger::ResetState();
    }
    if (!ok) state.SkipWithError("an asset failed to load");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["manager_ms"] = managerSeconds * 1000 / iterations;
    state.counters["direct_ms"] = directSeconds * 1000 / iterations;
    // The manager's time in its three phases, as parts of the direct time.
    state.counters["setup_x"] = directSeconds > 0 ? phases.setup / directSeconds : 0;
    state.counters["loading_x"] = directSeconds > 0 ? phases.loading / directSeconds : 0;
    state.counters["teardown_x"] = directSeconds > 0 ? phases.teardown / directSeconds : 0;
    state.counters["ratio"] = directSeconds > 0 ? managerSeconds / directSeconds : 0;
    state.counters["allocs_per_run"] =
        static_cast<double>(thimbra::tools::HeapAllocationCount() - allocationsBefore) / iterations;
    state.counters["allocs_per_asset"] =
        state.counters["allocs_per_run"] / static_cast<double>(state.range(0) * state.range(1));
    state.counters["peak_MiB"] = static_cast<double>(thimbra::tools::PeakHeapBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadThroughManagerVsDirect)->ArgNames({"bundles", "assets"})->Args({100, 10})->Args({1000, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
