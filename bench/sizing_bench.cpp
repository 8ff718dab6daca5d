// One sizing of the default job, as `qv4cli size --auto` and `qv4cli candidates` do it,
// without reading options or writing output: a new job (the gas at base and normal
// conditions), then the automatic choice and its checks, or every included meter of
// the family checked in turn. Run:
//   build/bench/sizing_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "gas/gerg2008.h"
#include "sizing/candidates.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

namespace {

using namespace qv4;

// Runs body on a new default job per iteration and reports the density roots it took.
template <class Body>
void OnNewJobs(benchmark::State& state, const Body& body) {
  InitSizing();
  const int64_t before = GergWorkOf(Job().GasMix)->cache.densityRoots;
  for (auto _ : state) {
    NewJob(Job());
    body();
  }
  state.counters["density_roots"] =
      static_cast<double>(GergWorkOf(Job().GasMix)->cache.densityRoots - before) /
      static_cast<double>(state.iterations());
}

void BM_NewJob(benchmark::State& state) {
  OnNewJobs(state, [] {});
}

// The calls of `qv4cli size --auto` after the options are read.
void BM_SizeAuto(benchmark::State& state) {
  OnNewJobs(state, [] {
    AutoSize(Job());
    std::string warnings, regimeText, positionText;
    benchmark::DoNotOptimize(InputRangesOkay(Job(), warnings));
    PointCalc(Job());
    PointTexts(Job(), regimeText, positionText);
    const SizingState& s = Job();
    benchmark::DoNotOptimize(ClassifyPoint(Job(), s.meter, uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf), uDVgetMKS(s.DV_Tf)));
  });
}

// The calls of `qv4cli candidates`: the property update, then every included meter of the
// default job's family checked against a copy of the job.
void BM_Candidates(benchmark::State& state) {
  OnNewJobs(state, [] {
    UpdateFluidProperties(Job());
    const CandidateTable table = EvaluateCandidates(Job(), UPrefs());
    benchmark::DoNotOptimize(table.rows.data());
  });
}

// The same calls for the job of the user's guide: its ranges typed as on the pages, then
// `size --auto` (a meter other than the default job's).
void BM_SizeAutoGuideJob(benchmark::State& state) {
  OnNewJobs(state, [] {
    SizingState& s = Job();
    const std::pair<DVal, const char*> ranges[] = {{s.DV_Qbmin, "60 ft3/min"}, {s.DV_Qbmax, "400 ft3/min"},
                                                   {s.DV_PgMin, "140 psi"},    {s.DV_PgMax, "340 psi"},
                                                   {s.DV_Tfmin, "40 F"},       {s.DV_Tfmax, "100 F"}};
    for (const auto& [dv, text] : ranges) uDVsetValStr(text, dv);
    GaugeToAbsolute(Job());
    AutoSize(Job());
    std::string warnings, regimeText, positionText;
    benchmark::DoNotOptimize(InputRangesOkay(Job(), warnings));
    PointCalc(Job());
    PointTexts(Job(), regimeText, positionText);
  });
}

BENCHMARK(BM_NewJob);
BENCHMARK(BM_SizeAuto);
BENCHMARK(BM_SizeAutoGuideJob);
BENCHMARK(BM_Candidates);

}  // namespace
