#include "graph/envelope_picture.h"

#include "sizing/catalogue.h"
#include "sizing/envelope.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace qv4::graph {

// ---- Scene and colours ----

EnvelopeScene JobEnvelopeScene(const SizingState& s, TemperatureChoice choice) {
  EnvelopeScene scene;
  scene.meter = s.meter;
  switch (choice) {
    case TemperatureChoice::Cold: scene.temperature = uDVgetMKS(s.DV_Tfmin); break;
    case TemperatureChoice::Crosshair: scene.temperature = uDVgetMKS(s.DV_Tf); break;
    case TemperatureChoice::Hot: scene.temperature = uDVgetMKS(s.DV_Tfmax); break;
  }
  scene.qbMin = uDVgetMKS(s.DV_Qbmin);
  scene.qbMax = uDVgetMKS(s.DV_Qbmax);
  scene.pfMin = uDVgetMKS(s.DV_Pfmin);
  scene.pfMax = uDVgetMKS(s.DV_Pfmax);
  return scene;
}

void PlotEnvelope(const SizingState& s, QImage& image, const PlotView& view, const EnvelopeScene& scene) {
  const PlotGrid grid = GridOf(view, image.size());
  const int width = grid.width;
  const EnvelopeClassifier classifier(s, scene.meter, scene.temperature);
  // The flows are the same on every row: where they turn non-negative, and where the
  // desired range begins and ends.
  const int firstFlow = FirstIndexWhere(width, [&](int i) { return !(grid.X(i) < 0); });
  const int rangeFrom = FirstIndexWhere(width, [&](int i) { return scene.qbMin <= grid.X(i); });
  const int rangeTo = FirstIndexWhere(width, [&](int i) { return grid.X(i) > scene.qbMax; });
  // A row's colours are found once, on the first pass that reaches the row: one gas
  // state, then runs of one colour between the points where something changes (or,
  // for a row without order, a colour per point).
  struct RowColours {
    bool made = false;
    int runs = 0;
    std::array<int, 8> ends{};  // run k covers [ends[k - 1], ends[k])
    std::array<QRgb, 8> colours{};
    std::vector<QRgb> points;
  };
  std::vector<RowColours> rows(std::size_t(grid.height));
  const auto makeRow = [&](RowColours& out, double p) {
    out.made = true;
    if (p < 0) {
      out.runs = 1;
      out.ends[0] = width;
      out.colours[0] = kBelowZeroColour;
      return;
    }
    const bool rowInside = scene.pfMin <= p && p <= scene.pfMax;
    const EnvelopeClassifier::Row row = classifier.RowAt(p);
    const EnvelopeClassifier::RowRegimes regimes = row.Along(grid.xmin, grid.dx, width);
    const auto colourAt = [&](int i) {
      if (i < firstFlow) return kBelowZeroColour;
      return EnvelopeColour(regimes.At(i), rowInside && i >= rangeFrom && i < rangeTo);
    };
    if (regimes.pointwise()) {
      out.points.resize(std::size_t(width));
      for (int i = 0; i < width; ++i) out.points[std::size_t(i)] = colourAt(i);
      return;
    }
    const auto [normal, high, wreck] = regimes.changes();
    std::array<int, 7> breaks = {firstFlow, rangeFrom, rangeTo, normal, high, wreck, width};
    std::sort(breaks.begin(), breaks.end());
    int start = 0;
    for (int end : breaks) {
      if (end <= start) continue;
      out.ends[std::size_t(out.runs)] = end;
      out.colours[std::size_t(out.runs++)] = colourAt(start);
      start = end;
    }
  };
  ColourPlot(image, grid, [&](int j, double p) {
    RowColours& row = rows[std::size_t(j)];
    if (!row.made) makeRow(row, p);
    // A pass visits a row from left to right: the run in use only moves on.
    return [&row, run = 0](int i, double) mutable {
      if (!row.points.empty()) return row.points[std::size_t(i)];
      while (i >= row.ends[std::size_t(run)]) ++run;
      return row.colours[std::size_t(run)];
    };
  });
}

// ---- Texts ----

namespace {

QString Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed(); }
QString FromJobText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

GraphTexts JobGraphTexts(const SizingState& s, TemperatureChoice choice, const QFont& font) {
  GraphTexts t;
  t.flowCaption = QStringLiteral("std ") + FromJobText(uDVgetUnits(s.DV_Qbmax));
  t.pressureCaption = FromJobText(uDVgetUnits(s.DV_Pfmax));
  t.qbMin = Trimmed(uDVgetValStrFwPr(s.DV_Qbmin, 2, 7));
  t.qbMax = Trimmed(uDVgetValStrFwPr(s.DV_Qbmax, 2, 7));
  t.pfMin = Trimmed(uDVgetValStrFwPr(s.DV_Pfmin, 1, 6));
  t.pfMax = Trimmed(uDVgetValStrFwPr(s.DV_Pfmax, 1, 6));
  const MeterSpec row = GetMeterSpec(s.meter);
  // The temperature the map is drawn for: the crosshair's, or the range's cold or hot end.
  const DVal mapTemperature = choice == TemperatureChoice::Cold ? s.DV_Tfmin
                              : choice == TemperatureChoice::Hot ? s.DV_Tfmax
                                                                 : s.DV_Tf;
  t.caption = FromJobText(row.name) + FromJobText(row.size) + QStringLiteral(" at ") +
              FromJobText(uDVgetValStr(mapTemperature)) + QStringLiteral(" ") + FromJobText(uDVgetUnits(mapTemperature));
  t.crossFlow = Trimmed(uDVgetValStrFwPr(s.DV_Qb, 2, 7));
  t.crossPressure = Trimmed(uDVgetValStrFwPr(s.DV_Pf, 1, 6));
  t.font = font;
  return t;
}

// ---- Drawing helpers ----

QFont GraphFont(const QFont& family, double scale, double pixels) {
  QFont font = family;
  font.setPixelSize(std::max(1, int(std::lround(pixels * scale))));
  return font;
}

QRectF DrawBackedText(QPainter& painter, QPointF topLeft, const QString& text, QColor ink, QColor backing,
                      double scale) {
  const QFontMetricsF metrics(painter.font());
  const QRectF box(topLeft, QSizeF(metrics.horizontalAdvance(text) + 6 * scale, metrics.height() + 2 * scale));
  painter.setPen(Qt::NoPen);
  painter.setBrush(backing);
  painter.drawRoundedRect(box, 3 * scale, 3 * scale);
  painter.setPen(ink);
  painter.drawText(box, Qt::AlignCenter, text);
  return box;
}

namespace {

// The top-left corner that keeps a box of the given size inside area.
QPointF KeptInside(QPointF topLeft, QSizeF box, QSizeF area) {
  return {std::clamp(topLeft.x(), 0.0, std::max(0.0, area.width() - box.width())),
          std::clamp(topLeft.y(), 0.0, std::max(0.0, area.height() - box.height()))};
}

QSizeF BackedTextSize(const QPainter& painter, const QString& text, double scale) {
  const QFontMetricsF metrics(painter.font());
  return {metrics.horizontalAdvance(text) + 6 * scale, metrics.height() + 2 * scale};
}

// The pixel column (or row) whose interval [k, k + 1) holds v, when it is on the map.
std::optional<double> TickAt(double v, double lo, double hi, double extent, bool downwards) {
  const double f = downwards ? (hi - v) / (hi - lo) : (v - lo) / (hi - lo);
  const double k = std::floor(f * extent);
  if (!(k >= 0 && k < extent)) return std::nullopt;
  return k;
}

// What the colours mean: a swatch per regime (as inside the desired range) and a
// note on the greys, in two rows of three on a light box at topLeft (below the
// caption, above the desired range in the base view).
void DrawLegend(QPainter& painter, QPointF topLeft, const QFont& family, double scale) {
  struct Entry {
    std::optional<FlowRegime> regime;  // none: the note on the greys
    const char* text;
  };
  static const std::array<Entry, 6> kEntries = {{
      {FlowRegime::NormalVelocity, "Normal range"},
      {FlowRegime::HighVelocity, "Extended range"},
      {FlowRegime::WreckVelocity, "Too fast"},
      {FlowRegime::NoVelocity, "Too slow"},
      {FlowRegime::LowDensity, "Gas too thin"},
      {std::nullopt, "Grey: outside the ranges"},
  }};
  constexpr int kColumns = 3;
  painter.save();
  painter.setFont(GraphFont(family, scale, 11));
  const QFontMetricsF metrics(painter.font());
  const double line = metrics.height();
  const double swatch = metrics.ascent() * 0.85;
  const double gap = 4 * scale;
  std::array<double, kColumns> widths{};
  for (std::size_t k = 0; k < kEntries.size(); ++k)
    widths[k % kColumns] = std::max(widths[k % kColumns],
                                    swatch + gap + metrics.horizontalAdvance(QString::fromUtf8(kEntries[k].text)));
  const double width = widths[0] + widths[1] + widths[2] + 4 * gap + 2 * 3 * gap;
  const QRectF box(topLeft, QSizeF(width, 2 * line + 2 * gap));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kLabelBacking);
  painter.drawRoundedRect(box, 3 * scale, 3 * scale);
  for (std::size_t k = 0; k < kEntries.size(); ++k) {
    const std::size_t column = k % kColumns;
    double x = box.left() + 2 * gap;
    for (std::size_t c = 0; c < column; ++c) x += widths[c] + 3 * gap;
    const double y = box.top() + gap + line * double(k / kColumns);
    const QRectF mark(x, y + (line - swatch) / 2, swatch, swatch);
    painter.setPen(QPen(QColor(0, 0, 0, 120), std::max(0.5, 0.5 * scale)));
    painter.setBrush(kEntries[k].regime ? QColor::fromRgb(EnvelopeColour(*kEntries[k].regime, true))
                                        : QColor::fromRgb(EnvelopeColour(FlowRegime::NormalVelocity, false)));
    painter.drawRect(mark);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(mark.right() + gap, y, widths[column], line), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(kEntries[k].text));
  }
  painter.restore();
}

}  // namespace

void DrawEnvelopeDecor(QPainter& painter, QSizeF size, const PlotView& view, const EnvelopeScene& scene,
                       const GraphTexts& texts, double scale) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(GraphFont(texts.font, scale));
  const QColor axis = QColor::fromRgb(kAxisColour);
  const double w = size.width(), h = size.height();
  const QPen tickPen(axis, std::max(1.0, 1.5 * scale));

  // Standard flow: ticks rising 12 from the bottom edge, labelled beside them.
  for (const auto& [value, label] : {std::pair{scene.qbMin, texts.qbMin}, std::pair{scene.qbMax, texts.qbMax}}) {
    const auto column = TickAt(value, view.xmin, view.xmax, w, false);
    if (!column) continue;
    const double x = *column + 0.5;
    painter.setPen(tickPen);
    painter.drawLine(QPointF(x, h), QPointF(x, h - 12 * scale));
    const QSizeF box = BackedTextSize(painter, label, scale);
    const double left = x + 3 * scale + box.width() <= w ? x + 3 * scale : x - 3 * scale - box.width();
    DrawBackedText(painter, QPointF(left, h - 1 * scale - box.height()), label, axis, kLabelBacking, scale);
  }
  // Absolute pressure: ticks of 8 from the left edge, labelled beside them (above the
  // flow labels along the bottom edge when the tick is that low).
  for (const auto& [value, label] : {std::pair{scene.pfMin, texts.pfMin}, std::pair{scene.pfMax, texts.pfMax}}) {
    const auto row = TickAt(value, view.ymin, view.ymax, h, true);
    if (!row) continue;
    const double y = *row + 0.5;
    painter.setPen(tickPen);
    painter.drawLine(QPointF(0, y), QPointF(8 * scale, y));
    const QSizeF box = BackedTextSize(painter, label, scale);
    const double top = std::min(y - box.height() / 2, h - 3 * scale - 2 * box.height());
    DrawBackedText(painter, QPointF(10 * scale, std::max(0.0, top)), label, axis, kLabelBacking, scale);
  }
  // The axis captions: flow at the lower right above the tick labels, pressure at the
  // upper left below the cold button.
  const QSizeF flowBox = BackedTextSize(painter, texts.flowCaption, scale);
  DrawBackedText(painter, QPointF(w - 4 * scale - flowBox.width(), h - 20 * scale - flowBox.height()),
                 texts.flowCaption, axis, kLabelBacking, scale);
  DrawBackedText(painter, QPointF(4 * scale, 22 * scale), texts.pressureCaption, axis, kLabelBacking, scale);

  // The caption: white on a dark backing at (200, 20), the legend below it.
  painter.setFont(GraphFont(texts.font, scale, 13));
  const QRectF caption =
      DrawBackedText(painter, QPointF(200 * scale, 20 * scale), texts.caption, Qt::white, kCaptionBacking, scale);
  DrawLegend(painter, QPointF(200 * scale, caption.bottom() + 2 * scale), texts.font, scale);
  painter.restore();
}

void DrawCrosshair(QPainter& painter, QSizeF size, QPointF at, const GraphTexts& texts, double scale) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double arm = 10 * scale;
  const QPointF c(at.x() + 0.5, at.y() + 0.5);  // the middle of the crosshair's pixel
  // A white halo under a black stroke: visible on every colour of the map.
  for (const QPen& pen : {QPen(QColor(255, 255, 255, 220), 3.0 * scale, Qt::SolidLine, Qt::FlatCap),
                          QPen(Qt::black, std::max(1.0, 1.0 * scale), Qt::SolidLine, Qt::FlatCap)}) {
    painter.setPen(pen);
    painter.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
    painter.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
  }
  // The values stay on the picture when the crosshair is near an edge.
  painter.setFont(GraphFont(texts.font, scale));
  const auto value = [&](QPointF offset, const QString& text) {
    const QPointF topLeft = KeptInside(at + offset * scale, BackedTextSize(painter, text, scale), size);
    DrawBackedText(painter, topLeft, text, Qt::black, kLabelBacking, scale);
  };
  value(QPointF(-20, 30), texts.crossFlow);
  value(QPointF(-50, 5), texts.crossPressure);
  painter.restore();
}

QImage RenderReport(const SizingState& s, QSize pixels, const PlotView& view, const EnvelopeScene& scene, const GraphTexts& texts,
                    double qb, double pf, double scale) {
  QImage picture(pixels, QImage::Format_RGB32);
  picture.fill(Qt::white);
  PlotEnvelope(s, picture, view, scene);
  QPainter painter(&picture);
  DrawEnvelopeDecor(painter, QSizeF(pixels), view, scene, texts, scale);
  DrawCrosshair(painter, QSizeF(pixels), ValueToPixel(view, pixels, qb, pf), texts, scale);
  return picture;
}

}  // namespace qv4::graph
