// GERG-2008 density roots and pressure evaluations, the inner loop of the
// operating-envelope map and of every sizing. Run:
//   build/bench/gerg2008_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gas/gerg2008.h"

namespace {

using qv4::GergWork;

// Species order: C1 N2 CO2 C2 C3 nC4 iC4 nC5 iC5 C6 C7 C8 C9 C10 H2 O2 CO H2O H2S He Ar.
constexpr double kGulfCoast[21] = {0.965222, 0.002595, 0.005956, 0.018186, 0.004596, 0.001007, 0.000977,
                                   0.000324, 0.000473, 0.000664};
constexpr double kCheckMix[21] = {0.77824, 0.02,    0.06,    0.08,    0.03,    0.003,   0.0015,
                                  0.00165, 0.0005,  0.00215, 0.00088, 0.00024, 0.00015, 0.00009,
                                  0.004,   0.005,   0.002,   0.0001,  0.0025,  0.007,   0.001};

std::vector<double> Pressures(double from, double to, int count) {
  std::vector<double> p;
  for (int k = 0; k < count; ++k) p.push_back(from + (to - from) * k / (count - 1));
  return p;
}

// One density root per iteration, cycling through the pressures at one temperature.
void DensityRoot(benchmark::State& state, const double* x, double T, double pFrom, double pTo) {
  auto work = std::make_unique<GergWork>();
  qv4::GergCompositionTerms(*work, x);
  const std::vector<double> pressures = Pressures(pFrom, pTo, 100);
  size_t k = 0;
  const int64_t before = work->cache.pressureEvaluations;
  for (auto _ : state) {
    double density, z;
    qv4::GergDensity(*work, pressures[k], T, density, z);
    benchmark::DoNotOptimize(density);
    if (++k == pressures.size()) k = 0;
  }
  state.counters["evaluations_per_root"] =
      static_cast<double>(work->cache.pressureEvaluations - before) / static_cast<double>(state.iterations());
}

// One pressure evaluation per iteration at one temperature, densities of the gas range.
void PressureEvaluation(benchmark::State& state, const double* x, double T, double rhoTo) {
  auto work = std::make_unique<GergWork>();
  qv4::GergCompositionTerms(*work, x);
  const std::vector<double> densities = Pressures(0.01, rhoTo, 64);
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qv4::GergPressure(*work, densities[k], T));
    if (++k == densities.size()) k = 0;
  }
}

void BM_GulfCoastRoot288K(benchmark::State& state) { DensityRoot(state, kGulfCoast, 288.15, 0.1e6, 10e6); }
void BM_CheckMixRoot400K(benchmark::State& state) { DensityRoot(state, kCheckMix, 400.0, 0.1e6, 50e6); }
void BM_GulfCoastPressure288K(benchmark::State& state) { PressureEvaluation(state, kGulfCoast, 288.15, 5.0); }
void BM_CheckMixPressure400K(benchmark::State& state) { PressureEvaluation(state, kCheckMix, 400.0, 13.0); }

// A new temperature for every root: the temperature terms are rebuilt each time.
void BM_GulfCoastRootNewTemperature(benchmark::State& state) {
  auto work = std::make_unique<GergWork>();
  qv4::GergCompositionTerms(*work, kGulfCoast);
  double T = 260.0;
  for (auto _ : state) {
    double density, z;
    qv4::GergDensity(*work, 5e6, T, density, z);
    benchmark::DoNotOptimize(density);
    T = T < 330.0 ? T + 0.37 : 260.0;
  }
}

// Composition terms of the Gulf Coast gas (done once per composition change).
void BM_GulfCoastCompositionTerms(benchmark::State& state) {
  auto work = std::make_unique<GergWork>();
  for (auto _ : state) {
    qv4::GergCompositionTerms(*work, kGulfCoast);
    benchmark::DoNotOptimize(work->pPc);
  }
}

BENCHMARK(BM_GulfCoastRoot288K);
BENCHMARK(BM_CheckMixRoot400K);
BENCHMARK(BM_GulfCoastPressure288K);
BENCHMARK(BM_CheckMixPressure400K);
BENCHMARK(BM_GulfCoastRootNewTemperature);
BENCHMARK(BM_GulfCoastCompositionTerms);

}  // namespace
