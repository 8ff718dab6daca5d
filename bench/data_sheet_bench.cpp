// The data sheet of the default job after "Auto select": the whole PDF made in memory
// (its pages laid out and drawn, the envelope mapped at 300 dots per inch and
// compressed), the envelope map alone at that size, and `qv4cli size --auto --pdf` as a
// user runs it, a process per sheet (its start, the Qt application on the offscreen
// platform, the sizing, the sheet written to a file). Run:
//   build/bench/data_sheet_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "graph/envelope_picture.h"
#include "sheet/data_sheet_pdf.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

extern char** environ;

namespace {

using namespace qv4;

// The Qt application the sheet needs, on the offscreen platform as qv4cli makes it.
void StartGui() {
  static std::unique_ptr<QGuiApplication> application;
  if (application) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "data_sheet_bench";
  static char* argv[] = {name, nullptr};
  application = std::make_unique<QGuiApplication>(argc, argv);
}

void SizedJob() {
  InitSizing();
  NewJob(Job());
  AutoSize(Job());
}

void BM_DataSheetInMemory(benchmark::State& state) {
  StartGui();
  SizedJob();
  sheet::SheetOptions options;
  options.documentName = "bench.QV4size";
  std::size_t bytes = 0;
  for (auto _ : state) {
    const QByteArray pdf = sheet::DataSheetPdf(Job(), options);
    bytes = std::size_t(pdf.size());
    benchmark::DoNotOptimize(pdf.constData());
  }
  state.counters["pdf_kib"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_DataSheetInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The map of the envelope's page on A4 (landscape, 267 x 163 mm printed) at 300 dpi.
void BM_EnvelopeMapAt300Dpi(benchmark::State& state) {
  StartGui();
  SizedJob();
  const SizingState& s = Job();
  const graph::PlotView view = graph::EnvelopeView(uDVgetMKS(s.DV_Qbmax), uDVgetMKS(s.DV_Pfmax));
  const graph::EnvelopeScene scene = graph::JobEnvelopeScene(Job(), graph::TemperatureChoice::Crosshair);
  for (auto _ : state) {
    QImage map(3134, 1911, QImage::Format_RGB32);
    graph::PlotEnvelope(Job(), map, view, scene);
    benchmark::DoNotOptimize(map.constBits());
  }
}
BENCHMARK(BM_EnvelopeMapAt300Dpi)->Unit(benchmark::kMillisecond)->UseRealTime();

// One run of the command, to its end.
void BM_QvcliSizePdf(benchmark::State& state) {
  const std::string program = QV4_BINARY_DIR "/qv4cli";
  const std::string pdf = QV4_BINARY_DIR "/bench-sheet.pdf";
  const char* argv[] = {program.c_str(), "size", "--auto", "--pdf", pdf.c_str(), nullptr};
  // What it prints of the sizing goes nowhere: the benchmark's own table stays readable.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("qv4cli could not be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("qv4cli failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::remove(pdf.c_str());
}
BENCHMARK(BM_QvcliSizePdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
