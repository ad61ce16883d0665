// The demo battle as the main job plays it: gamehost runs the game's Lua battle (content/demo) on a data folder
// prepared once (its first run brings the content up to date; the measured runs find nothing to update),
// uncapped on fixed frames (--seed 1) without pictures, BattleScale = the argument, and reports its own figures:
// the frame times the host measured, heap allocations per frame in the battle's steady state (operator new's
// and the Lua state's) and the process's peak resident memory. The benchmark's time is the host's mean frame
// time, so the 1 -> 10 summary is the growth of the cost per frame.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "bench/support/RatioSummary.h"

namespace {

namespace fs = std::filesystem;

// The peak resident memory the battle should stay within.
constexpr double kPeakResidentTargetMegabytes = 150;

// A folder of the benchmark's own, removed at exit.
struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("bench_battle_" + std::to_string(getpid()));
    BenchFolder() { fs::create_directories(path); }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const BenchFolder& Folder() {
    static const BenchFolder folder;
    return folder;
}

// Runs gamehost on the bench's data folder with the arguments; its report, or null when it failed.
nlohmann::json RunHost(const std::string& arguments) {
    const fs::path report = Folder().path / "report.json";
    std::error_code ignored;
    fs::remove(report, ignored);
    const std::string command = std::string(THIMBRA_GAMEHOST) + " --data-dir " + (Folder().path / "data").string() +
                                " --uncapped --report " + report.string() + " " + arguments + " </dev/null >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return nullptr;
    std::ifstream file(report);
    return nlohmann::json::parse(file, nullptr, false);
}

// The data folder brought up to date once: a run that updates and ends a frame after the game started.
bool PrepareDataFolder() {
    static const bool prepared = [] {
        const nlohmann::json report = RunHost("--reset --frames-after-start 1");
        return report.is_object() && report.value("gameStarted", false);
    }();
    return prepared;
}

void BM_Battle(benchmark::State& state) {
    if (!PrepareDataFolder()) {
        state.SkipWithError("gamehost could not bring the data folder up to date");
        return;
    }
    nlohmann::json battle;
    for (auto _ : state) {
        const nlohmann::json report = RunHost("--seed 1 --scale " + std::to_string(state.range(0)));
        if (!report.is_object() || report.value("bundlesDownloaded", -1) != 0) {
            state.SkipWithError("gamehost failed, or updated again");
            return;
        }
        battle = report.value("battle", nlohmann::json());
        if (!battle.is_object() || !battle.value("over", false)) {
            state.SkipWithError("gamehost did not play the battle to its end");
            return;
        }
        state.SetIterationTime(battle["frameMilliseconds"]["mean"].get<double>() / 1000.0);
    }
    const double mean = battle["frameMilliseconds"]["mean"].get<double>();
    const nlohmann::json& heap = battle["allocationsPerFrame"];
    const double peakMegabytes = battle["peakResidentKilobytes"].get<double>() / 1024.0;
    state.counters["fps"] = mean > 0 ? 1000.0 / mean : 0;
    state.counters["p99_ms"] = battle["frameMilliseconds"]["p99"].get<double>();
    state.counters["frames"] = battle["frames"].get<double>();
    state.counters["allocs_per_frame"] = heap["mean"].get<double>();
    state.counters["allocs_per_frame_p50"] = heap["p50"].get<double>();
    state.counters["native_allocs_per_frame"] = heap["native"]["mean"].get<double>();
    state.counters["native_allocs_p50"] = heap["native"]["p50"].get<double>();
    state.counters["script_allocs_per_frame"] = heap["scripts"]["mean"].get<double>();
    state.counters["script_allocs_p50"] = heap["scripts"]["p50"].get<double>();
    state.counters["peak_rss_MB"] = peakMegabytes;
    if (peakMegabytes > kPeakResidentTargetMegabytes) {
        state.SetLabel("peak RSS above " + std::to_string(static_cast<int>(kPeakResidentTargetMegabytes)) + " MB");
    }
}
BENCHMARK(BM_Battle)->Arg(1)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    thimbra::bench::ReportGrowthPerDecade("BM_Battle");
    return thimbra::bench::RunBenchmarksWithSummary(argc, argv);
}
