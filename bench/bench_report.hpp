/*
 * Keeps the time per iteration of each successful run, in nanoseconds under its full benchmark
 * name, while the normal console table still prints. After the runs, pairs of these times become
 * ratio lines and single ones become microsecond lines. The order matters: the lines look up what
 * the runs left in the map, so the macro's main evaluates them only after RunSpecifiedBenchmarks
 * returns.
 */
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Collects the per-iteration real time of every benchmark run so main can print the ratio
// lines next to the usual table.
class BenchReport : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // A later run with the same name replaces the earlier one, so plain repetitions leave only the
    // last. Aggregates carry a suffix such as _median in their name and get entries of their own.
    for (auto& r : runs)
      if (!r.error_occurred && r.iterations > 0)
        ns_[r.benchmark_name()] = r.GetAdjustedRealTime() * ToNs(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  // Gives 0 for a name with no recorded run, so a misspelt name shows up as a zero in the printed
  // line.
  double ns(const std::string& name) const {
    auto it = ns_.find(name);
    return it == ns_.end() ? 0 : it->second;
  }
  // 300 ns against a bare 100 ns prints 3.00x. Without a bare time it prints 0.00x instead of
  // dividing by zero. The target is only printed, not enforced.
  void Ratio(const char* label, const std::string& measured, const std::string& bare, double target) const {
    double b = ns(bare);
    std::printf("ratio %s: %.2fx (target <= %gx)\n", label, b > 0 ? ns(measured) / b : 0.0, target);
  }
  void Micros(const char* label, const std::string& measured, double target_us) const {
    std::printf("time %s: %.2f us (target <= %g us)\n", label, ns(measured) / 1000.0, target_us);
  }

 private:
  // The adjusted time comes in the run's own unit, so 2.5 in a microsecond benchmark must become
  // 2500 before it can be compared with others.
  static double ToNs(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
  std::map<std::string, double> ns_;
};

// main() for a bench program: run everything, then print the lines `report` asks for.
#define KIBLO_BENCH_MAIN(report_lines)                          \
  int main(int argc, char** argv) {                             \
    benchmark::Initialize(&argc, argv);                         \
    BenchReport report;                                         \
    benchmark::RunSpecifiedBenchmarks(&report);                 \
    report_lines;                                               \
    benchmark::Shutdown();                                      \
    return 0;                                                   \
  }
