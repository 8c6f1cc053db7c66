// Runs every case, and prints each beside its floor. It fails when timed work was not done, never on a time.

#include <algorithm>
#include <cstdio>
#include <map>

#include "Fixtures.h"

namespace {

// Both names must match the reported benchmark name exactly, with its argument and any
// "/real_time" suffix, or the row is left out. The floor may be another case of the model, as in
// the rows that compare sizes. The target is only printed.
struct Comparison {
  char const* title;
  char const* measured;
  char const* floor;
  double target;
};

constexpr Comparison comparisons[] = {
    {"directMIs, no reactor", "setter/0", "setterFloor/0", 1.5},
    {"directMIs, 1 reactor", "setter/1", "setterFloor/1", 3},
    {"directMIs, 4 reactors", "setter/4", "setterFloor/4", 2.5},
    {"generic opGet", "opGet", "boxFloor", 2},
    {"generic opSet, fresh value", "opSet", "boxFloor", 2},
    {"attributeId by name", "attributeId", "attributeIdFloor", 2},
    {"change heard in a second process", "remoteChange/real_time", "remoteChangeFloor/real_time", 6},
    {"first sync of 1,000, per supply", "firstSync/1000", "firstSyncFloor", 8},
    {"sync of 100,000 against 1,000", "firstSync/100000", "firstSync/1000", 3},
    {"change among 100,000 against 1", "changeAmong/100000", "changeAmong/1", 1},
};

/// Keeps the nanoseconds per operation of each case's best repetition.
class Collector : public benchmark::BenchmarkReporter {
 public:
  // Returning false here would stop the run before its first case.
  bool ReportContext(Context const&) override { return true; }
  void ReportRuns(std::vector<Run> const& runs) override {
    for (Run const& run : runs) {
      // Skips aggregates such as mean and median, which are not repetitions.
      if (run.run_type != Run::RT_Iteration) continue;
      auto const counter = run.counters.find(Bench::operations);
      // The adjusted time is that of one iteration. If it is 5,000 ns and the counter says 1,000
      // operations, 5 ns are kept; without a counter, an iteration is one operation.
      double const time = run.GetAdjustedRealTime() / (counter == run.counters.end() ? 1 : counter->second.value);
      // Only the first repetition inserts; later ones get the kept value back. Times of 12, 10 and
      // 11 leave 10.
      double& kept = best.try_emplace(run.benchmark_name(), time).first->second;
      kept = std::min(kept, time);
    }
  }

  std::map<std::string, double> best;
};

}  // namespace

int main(int argc, char** argv) try {
  benchmark::Initialize(&argc, argv);
  // Measured before the cases run, so that memory they leave allocated or free cannot affect the
  // difference.
  double const heap = Bench::heapPerSupply();
  Collector times;
  benchmark::RunSpecifiedBenchmarks(&times);

  std::printf("%-34s %10s %10s %7s %7s\n", "case", "ns", "floor ns", "ratio", "target");
  for (auto const& [title, measured, floor, target] : comparisons) {
    // A filter on the command line can leave either case without a time.
    if (!times.best.contains(measured) || !times.best.contains(floor)) continue;
    double const time = times.best[measured];
    std::printf("%-34s %10.2f %10.2f %6.2fx %6.1fx\n", title, time, times.best[floor], time / times.best[floor],
                target);
  }
  std::printf("owner's heap per published supply: %.0f bytes (target 2000)\n", heap);
} catch (std::exception const& failure) {
  std::fprintf(stderr, "benchmark failed: %s\n", failure.what());
  return 1;
}
