// Cost of the number texts and of one formatted file line, over a spread of magnitudes.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "values/fmt.h"
#include "values/numtext.h"

namespace {

constexpr std::array<double, 8> kValues = {14.696, 0.6, 1234.5678, 123456789.123,
                                           1e12,   1.234e-5, -0.012345678, 101325.0};

void BM_FullForm17(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(qv4::FullForm(kValues[k++ % kValues.size()], 17));
}
BENCHMARK(BM_FullForm17);

void BM_LRtoStr(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(qv4::LRtoStr(6, 12, kValues[k++ % kValues.size()]));
}
BENCHMARK(BM_LRtoStr);

void BM_LONGREALtoStr(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(qv4::LONGREALtoStr(5, kValues[k++ % kValues.size()]));
}
BENCHMARK(BM_LONGREALtoStr);

void BM_FmtPropertyLine(benchmark::State& state) {
  const std::string tag = "Z", mks = "-", us = "-";
  std::string out;
  std::size_t k = 0;
  for (auto _ : state) {
    const double v = kValues[k++ % kValues.size()];
    qv4::FmtToStr(out, ",F[%s],%r,%s,%r,%s\\n", tag, v, mks, v, us);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_FmtPropertyLine);

}  // namespace
