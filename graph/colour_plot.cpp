#include "graph/colour_plot.h"

#include <QColor>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qv4::graph {

// ---- Views ----

namespace {

constexpr double kEnvelopeBaseMargin = 1.2;  // the base region reaches 1.2 x the maxima
constexpr double kEnvelopeFlowLimit = 9.9e99;
constexpr double kEnvelopePressureLimit = 3.5e7;  // Pa
constexpr int kEnvelopeDeepestLevel = 5;

// The fractal's region, real part by imaginary part.
constexpr double kFractalXmin = -2.75, kFractalXmax = 2.05;
constexpr double kFractalYmin = -1.8, kFractalYmax = 1.5;

void SetBase(PlotView& view, double xmin, double xmax, double ymin, double ymax) {
  view.baseXmin = xmin;
  view.baseXmax = xmax;
  view.baseYmin = ymin;
  view.baseYmax = ymax;
  ResetView(view);
}

// Moves [lo, lo + width] to be centred on c, kept above limitMin and then below limitMax.
void CentreWithin(double& lo, double& hi, double c, double width, double limitMin, double limitMax) {
  lo = std::max(limitMin, c - width / 2);
  hi = lo + width;
  if (hi > limitMax) {
    hi = limitMax;
    lo = hi - width;
  }
}

}  // namespace

PlotView EnvelopeView(double qbMax, double pfMax) {
  PlotView view;
  view.xLimitMin = 0;
  view.xLimitMax = kEnvelopeFlowLimit;
  view.yLimitMin = 0;
  view.yLimitMax = kEnvelopePressureLimit;
  view.zoomFactor = 2.0;
  view.maxLevel = kEnvelopeDeepestLevel;
  view.minLevel = 0;
  SetBase(view, 0, kEnvelopeBaseMargin * qbMax, 0, kEnvelopeBaseMargin * pfMax);
  return view;
}

PlotView FractalView() {
  PlotView view;
  view.xLimitMin = kFractalXmin;
  view.xLimitMax = kFractalXmax;
  view.yLimitMin = kFractalYmin;
  view.yLimitMax = kFractalYmax;
  view.zoomFactor = 2.0;
  view.maxLevel = std::numeric_limits<int>::max();
  view.minLevel = std::numeric_limits<int>::min();
  SetBase(view, kFractalXmin, kFractalXmax, kFractalYmin, kFractalYmax);
  return view;
}

void ResetView(PlotView& view) {
  view.xmin = view.baseXmin;
  view.xmax = view.baseXmax;
  view.ymin = view.baseYmin;
  view.ymax = view.baseYmax;
  view.level = 0;
  view.initialised = kViewInitialised;
}

ClickMode ClickModeOf(Qt::KeyboardModifiers keys) {
  const bool shift = keys & Qt::ShiftModifier;
  const bool control = keys & Qt::ControlModifier;
  if (shift && control) return ClickMode::ZoomOut;
  if (shift) return ClickMode::Pan;
  if (control) return ClickMode::ZoomIn;
  return ClickMode::None;
}

void ApplyClick(PlotView& view, ClickMode mode, double cx, double cy) {
  if (view.initialised != kViewInitialised) ResetView(view);
  if (mode == ClickMode::None) return;
  // A zoom that cannot go further changes nothing: neither the region nor the level.
  if (mode == ClickMode::ZoomIn && view.level >= view.maxLevel) return;
  if (mode == ClickMode::ZoomOut && view.level <= view.minLevel) return;
  double w = view.xmax - view.xmin;
  double h = view.ymax - view.ymin;
  CentreWithin(view.xmin, view.xmax, cx, w, view.xLimitMin, view.xLimitMax);
  CentreWithin(view.ymin, view.ymax, cy, h, view.yLimitMin, view.yLimitMax);
  if (mode == ClickMode::Pan) return;
  view.level += mode == ClickMode::ZoomIn ? 1 : -1;
  if (view.level == 0) {
    ResetView(view);
    return;
  }
  const double factor = mode == ClickMode::ZoomIn ? 1.0 / view.zoomFactor : view.zoomFactor;
  w *= factor;
  h *= factor;
  view.xmin = cx - w / 2;
  view.xmax = view.xmin + w;
  view.ymin = cy - h / 2;
  view.ymax = view.ymin + h;
}

PlotValue PixelToValue(const PlotView& view, QSize size, QPointF pixel) {
  return {view.xmin + pixel.x() / size.width() * (view.xmax - view.xmin),
          view.ymax - pixel.y() / size.height() * (view.ymax - view.ymin)};
}

namespace {

// A pixel coordinate truncated toward zero, held within a few picture sizes of the
// picture so that a value far outside the view still gives a drawable number.
int HeldPixel(double p, int extent) {
  const double bound = 4.0 * std::max(extent, 1);
  if (!(p > -bound)) return int(-bound);  // also NaN
  if (p > bound) return int(bound);
  return int(std::trunc(p));
}

}  // namespace

QPoint ValueToPixel(const PlotView& view, QSize size, double x, double y) {
  return {HeldPixel((x - view.xmin) * size.width() / (view.xmax - view.xmin), size.width()),
          HeldPixel((view.ymax - y) * size.height() / (view.ymax - view.ymin), size.height())};
}

PlotGrid GridOf(const PlotView& view, QSize points) {
  PlotGrid grid;
  grid.width = points.width();
  grid.height = points.height();
  grid.xmin = view.xmin;
  grid.dx = (view.xmax - view.xmin) / (points.width() + 1);
  grid.ymax = view.ymax;
  grid.dy = (view.ymax - view.ymin) / (points.height() + 1);
  return grid;
}

// ---- Mandelbrot ----

MandelbrotOrbit MandelbrotRun(double x, double y) {
  double zr = 0.0, zi = 0.0;
  double realBefore = std::numeric_limits<double>::quiet_NaN();  // z two steps back (none yet)
  double realLast = 0.0;                                          // z one step back
  int count = 0;
  while (true) {
    const double r = zr * zr - zi * zi + x;
    zi = 2.0 * zr * zi + y;
    zr = r;
    if (zr == realBefore) return {0, false};  // settled on a fixed point or a two-cycle
    ++count;
    if (zr * zr + zi * zi > 4.0) return {count, true};
    if (count >= kMandelbrotSteps) return {count, false};
    realBefore = realLast;
    realLast = zr;
  }
}

namespace {

constexpr QRgb kPaletteFirst = 0xFFCC3333;     // RGB 204,51,51
constexpr QRgb kPaletteInterior = 0xFF55BFAA;  // RGB 85,191,170
constexpr int kInteriorEntry = 254;

// A hue wheel walked in steps of 7 degrees, so that neighbouring escape counts differ
// visibly and the colours come round about every 51 counts, with brightness waving
// more slowly so that the rounds are told apart.
std::array<QRgb, 256> MakePalette() {
  std::array<QRgb, 256> palette{};
  for (int k = 0; k < 256; ++k) {
    const int hue = (k * 7) % 360;
    const double value = 0.8 + 0.15 * std::sin(k * 0.11);
    palette[std::size_t(k)] = QColor::fromHsvF(hue / 360.0, 0.75, value).rgb();
  }
  palette[0] = kPaletteFirst;
  palette[kInteriorEntry] = kPaletteInterior;
  return palette;
}

}  // namespace

const std::array<QRgb, 256>& MandelbrotPalette() {
  static const std::array<QRgb, 256> palette = MakePalette();
  return palette;
}

QRgb MandelbrotColour(double x, double y) {
  const MandelbrotOrbit orbit = MandelbrotRun(x, y);
  return MandelbrotPalette()[std::size_t(orbit.escaped ? orbit.steps % 255 : kInteriorEntry)];
}

// ---- Fractal renderer ----

FractalRenderer::FractalRenderer(QObject* context, PassHandler onPass, int threads)
    : context_(context), onPass_(std::move(onPass)),
      threads_(threads > 0 ? threads : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u))) {}

FractalRenderer::~FractalRenderer() { Cancel(); }

void FractalRenderer::Start(const PlotView& view, QSize pixels, double devicePixelRatio) {
  Cancel();
  cancel_ = false;
  running_ = true;
  const std::uint64_t generation = ++generation_;
  driver_ = std::thread([this, view, pixels, devicePixelRatio, generation] {
    Run(view, pixels, devicePixelRatio, generation);
  });
}

void FractalRenderer::Cancel() {
  cancel_ = true;
  if (driver_.joinable()) driver_.join();
  ++generation_;  // passes still waiting to be handed over are dropped
  running_ = false;
}

void FractalRenderer::Finish() {
  if (driver_.joinable()) driver_.join();
  Deliver(generation_);
}

void PlotFractalPass(PlotPixels target, const PlotGrid& grid, int step, int threads, const std::atomic<bool>* cancel) {
  const auto rowColours = [](int, double y) { return [y](int, double x) { return MandelbrotColour(x, y); }; };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t)
    helpers.emplace_back([&, t] { PlotPassRows(target, grid, step, t, threads, rowColours, cancel); });
  PlotPassRows(target, grid, step, 0, threads, rowColours, cancel);
  for (std::thread& helper : helpers) helper.join();
}

void PlotFractal(QImage& image, const PlotView& view, int threads) {
  const PlotGrid grid = GridOf(view, image.size());
  for (int step : kPlotSteps) PlotFractalPass(PlotPixels(image), grid, step, threads);
}

void FractalRenderer::Run(PlotView view, QSize pixels, double ratio, std::uint64_t generation) {
  QImage image(pixels, QImage::Format_RGB32);
  image.fill(Qt::black);
  const PlotGrid grid = GridOf(view, pixels);
  const PlotPixels target(image);
  for (int step : kPlotSteps) {
    PlotFractalPass(target, grid, step, threads_, &cancel_);
    if (cancel_) break;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      pending_ = image.copy();
      pending_.setDevicePixelRatio(ratio);
      pendingStep_ = step;
      pendingGeneration_ = generation;
    }
    QMetaObject::invokeMethod(context_, [this, generation] { Deliver(generation); }, Qt::QueuedConnection);
  }
  running_ = false;
}

void FractalRenderer::Deliver(std::uint64_t generation) {
  QImage picture;
  int step = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (generation != generation_ || pendingGeneration_ != generation || pending_.isNull()) return;
    picture = std::move(pending_);
    pending_ = QImage();
    step = pendingStep_;
  }
  onPass_(picture, step);
}

}  // namespace qv4::graph
