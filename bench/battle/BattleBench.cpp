// The battle as the host plays it: gamehost runs a seeded battle script (two rooms of waves, monsters walking
// at the master, straight and crooked bullets) uncapped on fixed frames without pictures, BattleScale = the
// argument, and reports its own figures: the frame times the host measured, heap allocations per frame in the
// battle's steady state and the process's peak resident memory. The benchmark's time is the host's summed frame
// time per frame, so the 1 -> 10 summary is the growth of the cost per frame.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "bench/support/RatioSummary.h"

namespace {

namespace fs = std::filesystem;

// The battle's figures from one gamehost run; empty when it failed.
nlohmann::json PlayBattle(std::int64_t scale) {
    const fs::path folder = fs::temp_directory_path() / ("bench_battle_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path report = folder / "report.json";
    const std::string command = std::string(THIMBRA_GAMEHOST) + " --script " + THIMBRA_BATTLE_SCRIPT +
                                " --frames 100000 --seed 1 --scale " + std::to_string(scale) + " --data-dir " +
                                (folder / "data").string() + " --report " + report.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    nlohmann::json battle;
    if (status == 0) {
        std::ifstream file(report);
        battle = nlohmann::json::parse(file, nullptr, false).value("battle", nlohmann::json());
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return battle;
}

void BM_Battle(benchmark::State& state) {
    nlohmann::json battle;
    for (auto _ : state) {
        battle = PlayBattle(state.range(0));
        if (!battle.is_object() || !battle.value("started", false)) {
            state.SkipWithError("gamehost did not play the battle");
            return;
        }
        state.SetIterationTime(battle["frameMilliseconds"]["mean"].get<double>() / 1000.0);
    }
    const double mean = battle["frameMilliseconds"]["mean"].get<double>();
    state.counters["fps"] = mean > 0 ? 1000.0 / mean : 0;
    state.counters["p99_ms"] = battle["frameMilliseconds"]["p99"].get<double>();
    state.counters["frames"] = battle["frames"].get<double>();
    state.counters["allocs_per_frame"] = battle["allocationsPerFrame"]["mean"].get<double>();
    state.counters["allocs_per_frame_p50"] = battle["allocationsPerFrame"]["p50"].get<double>();
    state.counters["peak_rss_MB"] = battle["peakResidentKilobytes"].get<double>() / 1024.0;
}
BENCHMARK(BM_Battle)->Arg(1)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    thimbra::bench::ReportGrowthPerDecade("BM_Battle");
    return thimbra::bench::RunBenchmarksWithSummary(argc, argv);
}
