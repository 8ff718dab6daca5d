// Colour plots of the Graph page, independent of any widget: the plot view (the region
// shown, its limits and zoom levels) with the click modes that zoom and pan it, the
// conversions between pixels and values, and the coarse-to-fine sampling that fills an
// image of any size with a colour function (every 16th point first, each filling a
// 16 x 16 block, then the points new at steps 8, 4, 2 and 1). The Mandelbrot colour
// function and the renderer that draws a fractal by passes on worker threads live here
// too.
#pragma once

#include "sizing/envelope.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace qv4::graph {

// The marker of a view that has been set.
inline constexpr int kViewInitialised = 12345;

struct PlotView {
  double xLimitMin = 0, xLimitMax = 0, yLimitMin = 0, yLimitMax = 0;  // panning stays inside
  double zoomFactor = 2.0;
  int maxLevel = 0, minLevel = 0;
  int initialised = 0;
  int level = 0;  // 0 = the base region
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // the region shown
  double baseXmin = 0, baseXmax = 0, baseYmin = 0, baseYmax = 0;

  bool SameRegion(const PlotView& other) const {
    return xmin == other.xmin && xmax == other.xmax && ymin == other.ymin && ymax == other.ymax;
  }
};

// The envelope's view: standard flow 0 to 1.2 x qbMax by absolute pressure 0 to
// 1.2 x pfMax (m3/s, Pa), five zoom levels in.
PlotView EnvelopeView(double qbMax, double pfMax);
// The fractal's view: the region -2.75 to 2.05 by -1.8 to 1.5, zoom levels unbounded.
PlotView FractalView();
// Back to the base region at level 0.
void ResetView(PlotView& view);

enum class ClickMode { None = 0, ZoomIn = 1, ZoomOut = 2, Pan = 3 };
// The mode of a click from the keys held: Shift pans, Control zooms in, both zoom out.
ClickMode ClickModeOf(Qt::KeyboardModifiers keys);

// Applies one click at the values (cx, cy): zoom and pan first centre the view on the
// point within the limits; a zoom then halves or doubles width and height around it.
// A zoom past the deepest or shallowest level changes nothing, and the level stays.
void ApplyClick(PlotView& view, ClickMode mode, double cx, double cy);

// The values at pixel (px, py) of a picture of the given size showing the view, and
// back (truncated toward zero, held within a few picture sizes of the picture).
struct PlotValue {
  double x = 0, y = 0;
};
PlotValue PixelToValue(const PlotView& view, QSize size, QPointF pixel);
QPoint ValueToPixel(const PlotView& view, QSize size, double x, double y);

// The sampling grid of a view on a picture of width x height points: point (i, j)
// lies at x = xmin + i dx, y = ymax - j dy, with dx = w / (width + 1) and dy = h / (height + 1).
struct PlotGrid {
  int width = 0, height = 0;
  double xmin = 0, dx = 0, ymax = 0, dy = 0;
  double X(int i) const { return GridPoint(xmin, dx, i); }
  double Y(int j) const { return ymax - j * dy; }
};
PlotGrid GridOf(const PlotView& view, QSize points);

// The steps of the passes, coarse to fine.
inline constexpr std::array<int, 5> kPlotSteps = {16, 8, 4, 2, 1};
// A colour function's answer that leaves the block as it is.
inline constexpr QRgb kNoColour = 0;

// The pixels a plot writes: a Format_RGB32 picture of the grid's size, taken once
// so that threads sharing it never touch the image object itself.
struct PlotPixels {
  QRgb* pixels = nullptr;
  qsizetype stride = 0;  // pixels per line
  explicit PlotPixels(QImage& image)
      : pixels(reinterpret_cast<QRgb*>(image.bits())), stride(image.bytesPerLine() / qsizetype(sizeof(QRgb))) {}
};

// Fills a block of rows x columns pixels; whole blocks of the pass sizes are filled by
// loops of fixed length, which the compiler unrolls.
template <int Step>
inline void FillWholeBlock(QRgb* at, qsizetype stride, int rows, QRgb c) {
  for (int r = 0; r < rows; ++r, at += stride)
    for (int k = 0; k < Step; ++k) at[k] = c;
}
inline void FillBlock(QRgb* at, qsizetype stride, int rows, int columns, int step, QRgb c) {
  if (columns == step) {
    switch (step) {
      case 2: return FillWholeBlock<2>(at, stride, rows, c);
      case 4: return FillWholeBlock<4>(at, stride, rows, c);
      case 8: return FillWholeBlock<8>(at, stride, rows, c);
      case 16: return FillWholeBlock<16>(at, stride, rows, c);
      default: break;
    }
  }
  for (int r = 0; r < rows; ++r, at += stride) std::fill_n(at, columns, c);
}

// Colours the points new at `step` on the rows first, first + stride, ... of the
// pass (a pass's rows are j = 0, step, 2 step, ...; rows are split between threads
// by first and stride, and their blocks never overlap). rowColours(j, y) gives the
// colour function of row j, which answers colour(i, x) for each point. A set cancel
// flag stops the pass between rows.
template <typename RowColours>
void PlotPassRows(PlotPixels target, const PlotGrid& grid, int step, int first, int stride,
                  RowColours&& rowColours, const std::atomic<bool>* cancel = nullptr) {
  const bool coarsest = step == kPlotSteps.front();
  const qsizetype rowStride = target.stride;
  QRgb* const pixels = target.pixels;
  for (int pass = first; pass * step < grid.height; pass += stride) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return;
    const int j = pass * step;
    // On rows of the coarser passes only the odd multiples of step are new.
    const bool rowDoneEarlier = !coarsest && j % (2 * step) == 0;
    const int iFirst = rowDoneEarlier ? step : 0;
    const int iStep = rowDoneEarlier ? 2 * step : step;
    const int blockRows = std::min(step, grid.height - j);
    auto colour = rowColours(j, grid.Y(j));
    QRgb* const line = pixels + j * rowStride;
    if (step == 1) {  // the finest pass, most of the points: one pixel each
      for (int i = iFirst; i < grid.width; i += iStep)
        if (const QRgb c = colour(i, grid.X(i)); c != kNoColour) line[i] = c;
      continue;
    }
    for (int i = iFirst; i < grid.width; i += iStep) {
      const QRgb c = colour(i, grid.X(i));
      if (c == kNoColour) continue;
      FillBlock(line + i, rowStride, blockRows, std::min(step, grid.width - i), step, c);
    }
  }
}

// All passes on the calling thread.
template <typename RowColours>
void ColourPlot(QImage& image, const PlotGrid& grid, RowColours&& rowColours) {
  const PlotPixels target(image);
  for (int step : kPlotSteps) PlotPassRows(target, grid, step, 0, 1, rowColours);
}

// ---- Mandelbrot ----

inline constexpr int kMandelbrotSteps = 1024;
// The orbit of z = z^2 + c from z = 0 for c = x + i y: the steps counted until |z|^2
// passed 4 (escaped), or until kMandelbrotSteps were counted, or until the real part
// of z equalled its value two steps earlier (settled: the count is then 0).
struct MandelbrotOrbit {
  int steps = 0;
  bool escaped = false;
};
MandelbrotOrbit MandelbrotRun(double x, double y);
// The 256 colours of the fractal: entry 0 is RGB 204,51,51, entry 254 RGB 85,191,170.
const std::array<QRgb, 256>& MandelbrotPalette();
// Escaped points take entry (count mod 255), the others entry 254.
QRgb MandelbrotColour(double x, double y);

// One pass of the fractal, its rows split between `threads` threads (the calling one
// among them); a set cancel flag stops it between rows.
void PlotFractalPass(PlotPixels target, const PlotGrid& grid, int step, int threads,
                     const std::atomic<bool>* cancel = nullptr);
// The whole fractal of view into image (Format_RGB32), coarse to fine, on `threads` threads.
void PlotFractal(QImage& image, const PlotView& view, int threads);

// Draws fractal views into images by passes on worker threads (rows split between
// them). After each pass the picture so far is handed to the owner's thread through
// onPass; starting a new render cancels the one in progress, whose later passes are
// never handed over.
class FractalRenderer {
public:
  // onPass runs on the thread of context (which must outlive the renderer) with the picture after each pass and the
  // step of that pass (1 for the finished picture).
  using PassHandler = std::function<void(const QImage& picture, int step)>;
  FractalRenderer(QObject* context, PassHandler onPass, int threads = 0);
  ~FractalRenderer();
  FractalRenderer(const FractalRenderer&) = delete;
  FractalRenderer& operator=(const FractalRenderer&) = delete;

  // Renders view on a picture of the given size (in pixels; devicePixelRatio is set on
  // the pictures handed over).
  void Start(const PlotView& view, QSize pixels, double devicePixelRatio = 1.0);
  // Stops a render in progress; its remaining passes are dropped.
  void Cancel();
  // Waits until the render in progress has finished and hands its last passes over now.
  void Finish();
  bool Busy() const { return running_.load(); }

private:
  void Run(PlotView view, QSize pixels, double ratio, std::uint64_t generation);
  void Deliver(std::uint64_t generation);

  QObject* context_;  // outlives the renderer, which it owns
  PassHandler onPass_;
  int threads_;
  std::thread driver_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> running_{false};
  std::atomic<std::uint64_t> generation_{0};
  std::mutex mutex_;  // guards the pass below
  QImage pending_;
  int pendingStep_ = 0;
  std::uint64_t pendingGeneration_ = 0;
};

}  // namespace qv4::graph
