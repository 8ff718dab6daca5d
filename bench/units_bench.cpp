// UnitConvert on typical pairs of the Units page and the engine's edges.
#include <benchmark/benchmark.h>

#include "values/units.h"

namespace {

void BM_UnitConvert(benchmark::State& state, const char* from, const char* to) {
  double value = 14.696;
  for (auto _ : state) {
    qv4::UnitFlags flags = 0;
    double result = 0.0;
    qv4::UnitConvert(flags, to, result, from, value);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(flags);
  }
}

BENCHMARK_CAPTURE(BM_UnitConvert, psi_to_kpa, "psi", "kpa");
BENCHMARK_CAPTURE(BM_UnitConvert, ft3min_to_m3s, "ft3/min", "m3/s");
BENCHMARK_CAPTURE(BM_UnitConvert, F_to_C, "F", "C");
BENCHMARK_CAPTURE(BM_UnitConvert, btu_lbmF_to_J_kgK, "btu/lbm*F", "j/kg*K");  // the joule is "j"
BENCHMARK_CAPTURE(BM_UnitConvert, ssu_to_cstk, "ssu", "cstk");

}  // namespace
