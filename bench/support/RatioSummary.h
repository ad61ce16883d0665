#pragma once

#include <string>

namespace thimbra::bench {

// A suite's closing summary of ratios between its own benchmarks, so that an overhead or a growth factor is
// read from one run instead of being worked out by hand. Each figure is a benchmark's real time per
// iteration, or one of its counters when a counter is named; with --benchmark_repetitions the median is used.

// Prints figure / baseline, e.g. a query through the engine's layer against the same query on plain Bullet.
void CompareWithBaseline(std::string figure, std::string baseline, std::string counter = {});
// Prints, for every size n of the family ("BM_Name/n") whose size 10 n also ran, the factor from n to 10 n.
void ReportGrowthPerDecade(std::string family, std::string counter = {});

// Runs the benchmarks selected on the command line with the console output, then prints the summary.
int RunBenchmarksWithSummary(int argc, char** argv);

}  // namespace thimbra::bench
