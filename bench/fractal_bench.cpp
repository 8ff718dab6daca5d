// The Graph page's fractal at its worst: a 640 x 480 frame of a deep zoom at the
// neck between the Mandelbrot set's main cardioid and its period-2 bulb, where almost
// every point runs the full 1024 steps (inside, the orbits settle too slowly to be
// caught; outside, they escape only after about a thousand steps). All five passes,
// coarse to fine, on one thread and on two.
#include <benchmark/benchmark.h>

#include <QImage>

#include "graph/colour_plot.h"

namespace {

using namespace qv4::graph;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Level 12 of the fractal view, centred on the neck at -0.75.
PlotView WorstView() {
  PlotView view = FractalView();
  for (int level = 0; level < 12; ++level) ApplyClick(view, ClickMode::ZoomIn, -0.75, 0.0);
  return view;
}

void BM_FractalWorstFrame(benchmark::State& state) {
  const int threads = int(state.range(0));
  const PlotView view = WorstView();
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    PlotFractal(picture, view, threads);
    benchmark::DoNotOptimize(picture.constBits());
  }
  const PlotGrid grid = GridOf(view, picture.size());
  long full = 0;
  for (int j = 0; j < kHeight; j += 4)
    for (int i = 0; i < kWidth; i += 4) full += MandelbrotRun(grid.X(i), grid.Y(j)).steps == kMandelbrotSteps;
  state.counters["share_full_steps"] = double(full) / ((kWidth / 4) * (kHeight / 4));
}
BENCHMARK(BM_FractalWorstFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace
