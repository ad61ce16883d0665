/*
 * Turns a benchmark run into closing ratios. Requests are queued in two function-local lists
 * before the run; a console reporter passes results through to the normal output while storing
 * figures by benchmark name, and its last call looks up pairs of names and prints one divided by
 * the other. A pair with a missing side is left out, so a filtered run prints a shorter summary.
 * Requests must be registered before RunBenchmarksWithSummary, since the lists are read when the
 * run ends.
 */
#include "bench/support/RatioSummary.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>
#include <vector>

namespace thimbra::bench {
namespace {

struct Comparison {
    std::string figure, baseline, counter;
};

struct Growth {
    std::string family, counter;
};

// Built on first use, so a request registered during static initialization of another source file
// still finds a constructed list.
std::vector<Comparison>& Comparisons() {
    static std::vector<Comparison> comparisons;
    return comparisons;
}

std::vector<Growth>& Growths() {
    static std::vector<Growth> growths;
    return growths;
}

// One benchmark's figures: its real time per iteration in seconds and its counters.
struct Figures {
    double seconds = 0;
    benchmark::UserCounters counters;
    bool fromMedian = false;
};

// The console output, keeping each benchmark's figures (the median over repetitions when there are some).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colour codes go to a terminal but not into redirected output.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Mean, deviation and other aggregates share the benchmark's key and would overwrite
            // its figures.
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            // By function and arguments only, whatever options the benchmark was registered with.
            const std::string& args = run.run_name.args;
            Figures& figures = figures_[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
            // A median already stored under this key outranks any single run that arrives later.
            if (figures.fromMedian && !median) continue;
            // The adjusted time is per iteration in the benchmark's own unit: 2.5 ms arrives as
            // 2.5 and, divided by 1000, is kept as 0.0025 s, so benchmarks with different units
            // can be compared.
            figures.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            figures.counters = run.counters;
            figures.fromMedian = median;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        PrintComparisons();
        PrintGrowths();
    }

private:
    // Empty when the benchmark did not run or lacks the counter; an empty counter name selects the
    // time.
    std::optional<double> Value(const std::string& name, const std::string& counter) const {
        auto found = figures_.find(name);
        if (found == figures_.end()) return std::nullopt;
        if (counter.empty()) return found->second.seconds;
        auto value = found->second.counters.find(counter);
        if (value == found->second.counters.end()) return std::nullopt;
        return value->second.value;
    }

    static std::string Measure(const std::string& counter) { return counter.empty() ? "real time" : counter; }

    void PrintComparisons() const {
        bool header = false;
        for (const Comparison& comparison : Comparisons()) {
            const auto figure = Value(comparison.figure, comparison.counter);
            const auto baseline = Value(comparison.baseline, comparison.counter);
            // A zero baseline, such as no allocations at all, has no ratio and is skipped.
            if (!figure || !baseline || *baseline <= 0) continue;
            if (!header) std::printf("\nAgainst the baseline:\n");
            header = true;
            std::printf("  %-50s / %-40s = %7.3fx  (%s)\n", comparison.figure.c_str(), comparison.baseline.c_str(),
                        *figure / *baseline, Measure(comparison.counter).c_str());
        }
    }

    void PrintGrowths() const {
        bool header = false;
        for (const Growth& growth : Growths()) {
            const std::string prefix = growth.family + "/";
            for (const auto& [name, figures] : figures_) {
                if (name.compare(0, prefix.size(), prefix) != 0) continue;
                const std::string sizeText = name.substr(prefix.size());
                // The rest of the name must be one plain number: "BM_X/1000" passes, while
                // "BM_X/1000/4" is skipped because of its second slash.
                if (sizeText.empty() || sizeText.find_first_not_of("0123456789") != std::string::npos) continue;
                const long long size = std::stoll(sizeText);
                // With sizes 100, 1000 and 10000 this yields two lines, 100 to 1000 and 1000 to
                // 10000; the largest size finds no partner.
                const std::string larger = prefix + std::to_string(size * 10);
                const auto small = Value(name, growth.counter);
                const auto large = Value(larger, growth.counter);
                if (!small || !large || *small <= 0) continue;
                if (!header) std::printf("\nGrowth from n to 10 n:\n");
                header = true;
                std::printf("  %-50s -> /%-10lld = %7.3fx  (%s)\n", name.c_str(), size * 10, *large / *small,
                            Measure(growth.counter).c_str());
            }
        }
    }

    std::map<std::string, Figures> figures_;
};

}  // namespace

void CompareWithBaseline(std::string figure, std::string baseline, std::string counter) {
    Comparisons().push_back({std::move(figure), std::move(baseline), std::move(counter)});
}

void ReportGrowthPerDecade(std::string family, std::string counter) {
    Growths().push_back({std::move(family), std::move(counter)});
}

int RunBenchmarksWithSummary(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is a mistyped option and
    // nothing is run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace thimbra::bench
