// Cost of reading a sizing file: a typical job loaded whole (read, checked, applied and
// the operating point recomputed), a damaged one refused at its last section (the
// reading alone), and writing one.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "files/sizing_file.h"
#include "sizing/dispatch.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

namespace {

// The file of a new job with an automatically chosen meter.
const std::string& TypicalFile() {
  static const std::string text = [] {
    qv4::InitSizing();
    qv4::NewJob();
    qv4::AutoSize();
    std::ostringstream out;
    qv4::WriteSizingFile(out);
    return out.str();
  }();
  return text;
}

void BM_LoadTypicalFile(benchmark::State& state) {
  const std::string& text = TypicalFile();
  for (auto _ : state) {
    std::istringstream in(text);
    benchmark::DoNotOptimize(static_cast<bool>(qv4::LoadSizingStream(in)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadTypicalFile)->Unit(benchmark::kMicrosecond);

void BM_RefuseAtTheEnd(benchmark::State& state) {
  const std::string text = TypicalFile().substr(0, TypicalFile().find("\r\nEND\r\n"));
  for (auto _ : state) {
    std::istringstream in(text);
    benchmark::DoNotOptimize(static_cast<bool>(qv4::LoadSizingStream(in)));
  }
}
BENCHMARK(BM_RefuseAtTheEnd)->Unit(benchmark::kMicrosecond);

void BM_WriteFile(benchmark::State& state) {
  TypicalFile();
  for (auto _ : state) {
    std::ostringstream out;
    benchmark::DoNotOptimize(qv4::WriteSizingFile(out));
  }
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMicrosecond);

}  // namespace
