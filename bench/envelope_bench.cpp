// Operating-envelope classification: the flow regime of every point of a 640 x 480
// grid of (standard flow, absolute pressure) for the default job with a Korvel T16,
// visited coarse to fine as the Graph page renders its map (every 16th point, then
// the points new at steps 8, 4, 2 and 1). Reports how many GERG-2008 density roots
// one pass needed.
#include <benchmark/benchmark.h>

#include <vector>

#include "gas/gerg2008.h"
#include "gas/mixture.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

namespace {

using namespace qv4;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Grid {
  double xmin, dx, ymax, dy, temperature;
};

Grid DefaultJobGrid() {
  InitSizing();
  NewJob();
  SelectMeter(static_cast<cMeter>(13));
  UpdateFluidProperties();
  SizingState& s = Job();
  // The envelope's base view: 0 to 1.2 x the maxima, sampled W by H.
  const double w = 1.2 * uDVgetMKS(s.DV_Qbmax);
  const double h = 1.2 * uDVgetMKS(s.DV_Pfmax);
  return {0.0, w / (kWidth + 1), h, h / (kHeight + 1), uDVgetMKS(s.DV_Tf)};
}

// One coarse-to-fine pass; returns the number of density roots it needed.
long ClassifyEnvelope(const Grid& g, std::vector<FlowRegime>& map) {
  const cMeter meter = Job().meter;
  const auto rootsBefore = GergWorkOf(Job().GasMix)->cache.densityRoots;
  for (int step = 16; step >= 1; step /= 2) {
    for (int j = 0; j < kHeight; j += step) {
      for (int i = 0; i < kWidth; i += step) {
        if (step < 16 && i % (2 * step) == 0 && j % (2 * step) == 0) continue;  // done earlier
        const double pressure = g.ymax - j * g.dy;
        map[j * kWidth + i] = ClassifyPoint(meter, g.xmin + i * g.dx, pressure, g.temperature);
      }
    }
  }
  return static_cast<long>(GergWorkOf(Job().GasMix)->cache.densityRoots - rootsBefore);
}

void BM_EnvelopeT16(benchmark::State& state) {
  const Grid grid = DefaultJobGrid();
  std::vector<FlowRegime> map(kWidth * kHeight);
  long roots = 0;
  for (auto _ : state) {
    roots = ClassifyEnvelope(grid, map);
    benchmark::DoNotOptimize(map.data());
  }
  state.counters["density_roots"] = static_cast<double>(roots);
  state.counters["points"] = kWidth * kHeight;
  long normal = 0;
  for (FlowRegime r : map) normal += r == FlowRegime::NormalVelocity ? 1 : 0;
  state.counters["normal_points"] = static_cast<double>(normal);
}
BENCHMARK(BM_EnvelopeT16)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
