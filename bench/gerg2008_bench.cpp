// GERG-2008 density roots and pressure evaluations, the inner loop of the
// operating-envelope map and of every sizing. Each root benchmark runs twice: "engine"
// is GergDensity, "baseline" the root as it stood before Newton steps
// (gerg2008_baseline.h), so that one run gives both on the same machine. Run:
//   build/bench/gerg2008_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/gerg2008_baseline.h"
#include "gas/gerg2008.h"

namespace {

using qv4::GergWork;
using RootFunction = std::optional<qv4::GergState> (*)(GergWork&, double P, double T);

// Species order: C1 N2 CO2 C2 C3 nC4 iC4 nC5 iC5 C6 C7 C8 C9 C10 H2 O2 CO H2O H2S He Ar.
constexpr double kGulfCoast[21] = {0.965222, 0.002595, 0.005956, 0.018186, 0.004596, 0.001007, 0.000977,
                                   0.000324, 0.000473, 0.000664};
constexpr double kCheckMix[21] = {0.77824, 0.02,    0.06,    0.08,    0.03,    0.003,   0.0015,
                                  0.00165, 0.0005,  0.00215, 0.00088, 0.00024, 0.00015, 0.00009,
                                  0.004,   0.005,   0.002,   0.0001,  0.0025,  0.007,   0.001};

std::vector<double> Spread(double from, double to, int count) {
  std::vector<double> values;
  for (int k = 0; k < count; ++k) values.push_back(from + (to - from) * k / (count - 1));
  return values;
}

std::unique_ptr<GergWork> NewWork(const double* x) {
  auto work = std::make_unique<GergWork>();
  qv4::GergCompositionTerms(*work, x);
  return work;
}

// One density root per iteration: pressures from pFrom to pTo in turn, and temperatures
// from tFrom to tTo in turn (one temperature when they are equal; otherwise every root
// has a new temperature, so its temperature terms are rebuilt).
void DensityRoot(benchmark::State& state, RootFunction root, const double* x, double tFrom, double tTo,
                 double pFrom, double pTo) {
  auto work = NewWork(x);
  const std::vector<double> pressures = Spread(pFrom, pTo, 100);
  const std::vector<double> temperatures = tFrom == tTo ? std::vector<double>{tFrom} : Spread(tFrom, tTo, 191);
  size_t p = 0, t = 0;
  const int64_t before = work->cache.pressureEvaluations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(root(*work, pressures[p], temperatures[t]));
    if (++p == pressures.size()) p = 0;
    if (++t == temperatures.size()) t = 0;
  }
  state.counters["evaluations_per_root"] =
      static_cast<double>(work->cache.pressureEvaluations - before) / static_cast<double>(state.iterations());
}

#define ROOT_BENCHMARKS(name, ...)                                                  \
  BENCHMARK_CAPTURE(DensityRoot, name/engine, &qv4::GergDensity, __VA_ARGS__);      \
  BENCHMARK_CAPTURE(DensityRoot, name/baseline, &qv4::baseline::GergDensity, __VA_ARGS__)

ROOT_BENCHMARKS(GulfCoast288K, kGulfCoast, 288.15, 288.15, 0.1e6, 10e6);
ROOT_BENCHMARKS(CheckMix400K, kCheckMix, 400.0, 400.0, 0.1e6, 50e6);
ROOT_BENCHMARKS(CheckMixPublishedState, kCheckMix, 400.0, 400.0, 50e6, 50e6);
ROOT_BENCHMARKS(GulfCoastNewTemperature, kGulfCoast, 260.0, 330.0, 5e6, 5e6);
ROOT_BENCHMARKS(GulfCoastNewTemperatureAndPressure, kGulfCoast, 260.0, 330.0, 0.1e6, 10e6);

// One pressure evaluation per iteration at one temperature, densities of the gas range.
void PressureEvaluation(benchmark::State& state, const double* x, double T, double rhoTo) {
  auto work = NewWork(x);
  const std::vector<double> densities = Spread(0.01, rhoTo, 64);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qv4::GergPressure(*work, densities[k], T));
    if (++k == densities.size()) k = 0;
  }
}
BENCHMARK_CAPTURE(PressureEvaluation, GulfCoast288K, kGulfCoast, 288.15, 5.0);
BENCHMARK_CAPTURE(PressureEvaluation, CheckMix400K, kCheckMix, 400.0, 13.0);

// Composition terms of the Gulf Coast gas (done once per composition change).
void BM_GulfCoastCompositionTerms(benchmark::State& state) {
  auto work = std::make_unique<GergWork>();
  for (auto _ : state) {
    qv4::GergCompositionTerms(*work, kGulfCoast);
    benchmark::DoNotOptimize(work->pPc);
  }
}
BENCHMARK(BM_GulfCoastCompositionTerms);

}  // namespace
