// A request of 1,000 generated rows (natural gas by composition and by gravity, turbine
// and ultrasonic, flows and pressures varied) sized as `qv4cli batch` sizes it: every
// row entered into a job of its own, sized, checked and its sizing file written, on one
// thread and on two; and the rows with their data sheets. Rows (or sheets) per second
// are the counters. Run:
//   build/bench/batch_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "batch/batch.h"
#include "batch/request.h"
#include "sizing/prefs.h"

#ifdef QV4_BATCH_SHEETS
#include <QGuiApplication>
#include <memory>

#include "sheet/data_sheet_pdf.h"
#endif

namespace {

using namespace qv4;
namespace fs = std::filesystem;

std::string GeneratedRequest(int count) {
  std::string text =
      "tag,fluid,C1,C2,C3,CO2,N2,gravity,family,flange,Qbmin [std m3/hr],Qbmax [std m3/hr],PgMin [bar],PgMax [bar],"
      "Tfmin [C],Tfmax [C]\n";
  for (int i = 0; i < count; ++i) {
    const bool gcn = i % 3 == 0;
    const std::string gas = gcn ? "GasGCN,,,,1.5,2,0.6" : "GasMF,90,5,2,1,2,";
    text += "FT-" + std::to_string(1000 + i) + "," + gas + "," + (i % 4 == 1 ? "ultrasonic" : "turbine") + "," +
            (i % 2 ? "ANSI 600" : "ANSI 300") + "," + std::to_string(20 + i % 17 * 30) + "," +
            std::to_string(800 + i * 97 % 9000) + "," + std::to_string(5 + i % 7) + "," +
            std::to_string(15 + i % 11 * 3) + "," + std::to_string(-10 + i % 5) + "," + std::to_string(30 + i % 9) + "\n";
  }
  return text;
}

const batch::Request& TheRequest() {
  static const batch::Request request = *batch::ReadRequest(GeneratedRequest(1000), "request.csv").request;
  return request;
}

fs::path Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("batch_bench." + std::to_string(getpid()));
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

void Run(benchmark::State& state, const batch::Request& request, const batch::SheetWriter& sheet) {
  InitSizing();
  SetDefaultPrefs();
  const SizingState start = NewSizingJob();
  batch::BatchOptions options;
  options.folder = Folder().string();
  options.threads = static_cast<int>(state.range(0));
  options.sheet = sheet;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::vector<batch::RowResult> results = batch::RunBatch(request, start, options);
    rows += results.size();
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void BM_BatchRows(benchmark::State& state) { Run(state, TheRequest(), {}); }
BENCHMARK(BM_BatchRows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef QV4_BATCH_SHEETS
// The first 40 rows of the request, each with its data sheet.
void BM_BatchDataSheets(benchmark::State& state) {
  static std::unique_ptr<QGuiApplication> application;
  if (!application) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "batch_bench";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QGuiApplication>(argc, argv);
  }
  batch::Request request = TheRequest();
  request.rows.resize(40);
  Run(state, request, sheet::RowSheetWriter(PaperSize::A4));
}
BENCHMARK(BM_BatchDataSheets)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
