// Time of one Evaluate call in check mode on typical Units-page expressions.
#include <benchmark/benchmark.h>

#include <string_view>

#include "values/evaluator.h"

namespace {

void BM_Evaluate(benchmark::State& state, std::string_view expression) {
  qv4::EvalError code = qv4::EvalError::ok;
  double result = 0.0;
  for (auto _ : state) {
    qv4::Evaluate(code, result, true, expression);
    benchmark::DoNotOptimize(result);
  }
  if (code != qv4::EvalError::ok) state.SkipWithError("expression failed");
}

BENCHMARK_CAPTURE(BM_Evaluate, number, std::string_view("14.696"));
BENCHMARK_CAPTURE(BM_Evaluate, units_page, std::string_view("2*(14.7+3)^2/SQRT(4)"));
BENCHMARK_CAPTURE(BM_Evaluate, functions, std::string_view("LOG(1000)*PI/2+FACT(5)-SIN(0.5)"));
BENCHMARK_CAPTURE(BM_Evaluate, nested, std::string_view("((1.5E+3+250)/(3.2-1.1))^0.5"));

}  // namespace
