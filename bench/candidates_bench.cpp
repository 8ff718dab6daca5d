// The Compare window's table: every included meter of the job's family checked
// against the job without changing it, for the default (turbine) job and for the same
// job with the ultrasonic family. The window recomputes it after every event of the
// pages, so it must stay well under 100 ms. Run:
//   build/bench/candidates_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "sizing/candidates.h"
#include "sizing/prefs.h"
#include "sizing/sizing_state.h"

namespace {

using namespace qv4;

void Table(benchmark::State& state, bool ultrasonic) {
  InitSizing();
  NewJob(Job());
  if (ultrasonic) SetMeterFamily(Job(), true);
  for (auto _ : state) {
    const CandidateTable table = EvaluateCandidates(Job(), UPrefs());
    benchmark::DoNotOptimize(table.rows.data());
  }
}

void BM_CandidateTableTurbine(benchmark::State& state) { Table(state, false); }
void BM_CandidateTableUltrasonic(benchmark::State& state) { Table(state, true); }

BENCHMARK(BM_CandidateTableTurbine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CandidateTableUltrasonic)->Unit(benchmark::kMillisecond);

}  // namespace
