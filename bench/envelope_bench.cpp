// Operating-envelope map: the Graph page's full coarse-to-fine map of a 640 x 480
// picture (every 16th point, then the points new at steps 8, 4, 2 and 1) for the
// default job with a Korvel T16, as the page draws it (one gas state per row), beside
// the same grid classified point by point with ClassifyPoint, and the cost of one
// GERG-2008 density root. The map benchmark reports, from the same run, the cost of one
// root and how many roots one map costs, both timed by the thread's own CPU clock so
// that other work on a shared machine does not tilt the ratio.
#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <ctime>
#include <vector>

#include "gas/gerg2008.h"
#include "gas/mixture.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "graph/colour_plot.h"
#include "graph/envelope_picture.h"

namespace {

using namespace qv4;
// Seconds of CPU time this thread has used.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The default job with a Korvel T16; the envelope's base view.
graph::PlotView DefaultJobView() {
  InitSizing();
  NewJob(Job());
  SelectMeter(Job(), static_cast<cMeter>(13));
  UpdateFluidProperties(Job());
  const SizingState& s = Job();
  return graph::EnvelopeView(uDVgetMKS(s.DV_Qbmax), uDVgetMKS(s.DV_Pfmax));
}

long DensityRoots() { return static_cast<long>(GergWorkOf(Job().GasMix)->cache.densityRoots); }

// One density root at the job's temperature: the flowing density at a pressure not
// asked before (the mixture keeps the last point, so each call finds a new root).
double RootSeconds(int roots) {
  const double t = uDVgetMKS(Job().DV_Tf);
  const double p0 = uDVgetMKS(Job().DV_Pfmin);
  double sink = 0.0;
  const double start = ThreadSeconds();
  for (int k = 0; k < roots; ++k) sink += FlowingDensity(Job(), Job().fluid, p0 * (1.0 + 1e-3 * (k % 997)), t);
  const double elapsed = ThreadSeconds() - start;
  benchmark::DoNotOptimize(sink);
  return elapsed / roots;
}

void BM_EnvelopeMap(benchmark::State& state) {
  const graph::PlotView view = DefaultJobView();
  const graph::EnvelopeScene scene = graph::JobEnvelopeScene(Job(), graph::TemperatureChoice::Crosshair);
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  // The cost of one root, measured now, in this run: the median of a few batches.
  std::vector<double> batches;
  for (int k = 0; k < 7; ++k) batches.push_back(RootSeconds(1000));
  std::nth_element(batches.begin(), batches.begin() + 3, batches.end());
  const double root = batches[3];
  long roots = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    const long before = DensityRoots();
    const double start = ThreadSeconds();
    graph::PlotEnvelope(Job(), picture, view, scene);
    seconds += ThreadSeconds() - start;
    roots = DensityRoots() - before;
    benchmark::DoNotOptimize(picture.constBits());
  }
  state.counters["density_roots"] = static_cast<double>(roots);
  state.counters["root_us"] = root * 1e6;
  state.counters["map_in_roots"] = seconds / double(state.iterations()) / root;
  long normal = 0;
  for (int j = 0; j < kHeight; ++j)
    for (int i = 0; i < kWidth; ++i)
      normal += picture.pixel(i, j) == graph::EnvelopeColour(FlowRegime::NormalVelocity, true) ? 1 : 0;
  state.counters["normal_in_range"] = static_cast<double>(normal);
}
BENCHMARK(BM_EnvelopeMap)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same grid, every point classified on its own by ClassifyPoint.
void BM_EnvelopeByPoint(benchmark::State& state) {
  const graph::PlotView view = DefaultJobView();
  const graph::PlotGrid grid = graph::GridOf(view, QSize(kWidth, kHeight));
  const cMeter meter = Job().meter;
  const double t = uDVgetMKS(Job().DV_Tf);
  std::vector<FlowRegime> map(kWidth * kHeight);
  for (auto _ : state) {
    for (int step : graph::kPlotSteps)
      for (int j = 0; j < kHeight; j += step)
        for (int i = 0; i < kWidth; i += step) {
          if (step < 16 && i % (2 * step) == 0 && j % (2 * step) == 0) continue;  // done earlier
          map[std::size_t(j * kWidth + i)] = ClassifyPoint(Job(), meter, grid.X(i), grid.Y(j), t);
        }
    benchmark::DoNotOptimize(map.data());
  }
}
BENCHMARK(BM_EnvelopeByPoint)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_DensityRoot(benchmark::State& state) {
  DefaultJobView();
  const double t = uDVgetMKS(Job().DV_Tf);
  const double p0 = uDVgetMKS(Job().DV_Pfmin);
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FlowingDensity(Job(), Job().fluid, p0 * (1.0 + 1e-3 * (k % 997)), t));
    ++k;
  }
}
BENCHMARK(BM_DensityRoot)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
