// Cost of reading a sizing file: a typical job loaded whole (read, checked, applied and
// the operating point recomputed), a damaged one refused at its last section (the
// reading alone), writing one, and the part of writing that evaluates the gases at
// their base conditions and the operating point first.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "files/sizing_file.h"
#include "gas/gas_records.h"
#include "sizing/dispatch.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

namespace {

// The file of a new job with an automatically chosen meter.
const std::string& TypicalFile() {
  static const std::string text = [] {
    qv4::InitSizing();
    qv4::NewJob(qv4::Job());
    qv4::AutoSize(qv4::Job());
    std::ostringstream out;
    qv4::WriteSizingFile(qv4::Job(), out);
    return out.str();
  }();
  return text;
}

void BM_LoadTypicalFile(benchmark::State& state) {
  const std::string& text = TypicalFile();
  for (auto _ : state) {
    std::istringstream in(text);
    benchmark::DoNotOptimize(static_cast<bool>(qv4::LoadSizingStream(qv4::Job(), in)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadTypicalFile)->Unit(benchmark::kMicrosecond);

void BM_RefuseAtTheEnd(benchmark::State& state) {
  const std::string text = TypicalFile().substr(0, TypicalFile().find("\r\nEND\r\n"));
  for (auto _ : state) {
    std::istringstream in(text);
    benchmark::DoNotOptimize(static_cast<bool>(qv4::LoadSizingStream(qv4::Job(), in)));
  }
}
BENCHMARK(BM_RefuseAtTheEnd)->Unit(benchmark::kMicrosecond);

void BM_WriteFile(benchmark::State& state) {
  TypicalFile();
  for (auto _ : state) {
    std::ostringstream out;
    benchmark::DoNotOptimize(qv4::WriteSizingFile(qv4::Job(), out));
  }
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMicrosecond);

void BM_SettleGases(benchmark::State& state) {
  TypicalFile();
  const qv4::SizingState& s = qv4::Job();
  for (auto _ : state) {
    qv4::SettleMix(s.GasMix, qv4::uDVgetMKS(s.DV_Pf), qv4::uDVgetMKS(s.DV_Tf));
    qv4::SettleGas(s.GenGas, qv4::uDVgetMKS(s.DV_Pf), qv4::uDVgetMKS(s.DV_Tf));
  }
}
BENCHMARK(BM_SettleGases)->Unit(benchmark::kMicrosecond);

}  // namespace
