// The operating-envelope picture, drawn without any window: the map of a view (each
// point coloured by its flow regime and by whether it lies in the desired range), its
// axes, caption and legend, the crosshair with its values, and the report picture made
// of them. The Graph page, the printed report and the data sheet all draw it here.
// Texts, strokes and offsets are given for a page-sized picture (about 640 units wide)
// and multiplied by a scale, so a picture for print at many times the page's pixels
// reads the same; on a vector device (a PDF page) the axes, texts and crosshair stay
// vectors over the map.
#pragma once

#include "graph/colour_plot.h"

#include "sizing/sizing_state.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>

class QPainter;

namespace qv4::graph {

// The temperature the map is drawn at.
enum class TemperatureChoice { Cold = 0, Crosshair = 1, Hot = 2 };

// What an envelope map is drawn for; equal scenes of one job give equal maps.
struct EnvelopeScene {
  cMeter meter{};
  double temperature = 0;                             // K
  double qbMin = 0, qbMax = 0, pfMin = 0, pfMax = 0;  // the desired range, m3/s and Pa absolute
  friend bool operator==(const EnvelopeScene&, const EnvelopeScene&) = default;
};
// The job's scene: its meter and range, at the minimum, crosshair or maximum temperature.
EnvelopeScene JobEnvelopeScene(const SizingState& s, TemperatureChoice choice);

// By FlowRegime (in its order): the colour inside the desired range, then outside it.
inline constexpr std::array<std::array<QRgb, 2>, 6> kEnvelopeColours = {{
    {0xFFFF9999, 0xFFDDDDDD},  // NoVelocity: pink / light grey
    {0xFFFFFF00, 0xFFBBBBBB},  // LowVelocity: yellow / medium grey
    {0xFF33CC33, 0xFF777777},  // NormalVelocity: green / dark grey
    {0xFFFFFF00, 0xFFBBBBBB},  // HighVelocity: yellow / medium grey
    {0xFFFF3333, 0xFFEEEEEE},  // WreckVelocity: red / lightest grey
    {0xFFFFFF33, 0xFFEEEEEE},  // LowDensity: pale yellow / lightest grey
}};
// The colour of a regime inside or outside the desired range, and of a point with a
// negative flow or pressure.
inline QRgb EnvelopeColour(FlowRegime regime, bool inside) {
  return kEnvelopeColours[std::size_t(regime)][inside ? 0 : 1];
}
inline constexpr QRgb kBelowZeroColour = 0xFF000000;

// Fills image (Format_RGB32) with the envelope map of view, one point per pixel,
// coarse to fine. The range rectangle includes its edges.
void PlotEnvelope(const SizingState& s, QImage& image, const PlotView& view, const EnvelopeScene& scene);

// The words and numbers of the envelope picture, in the job's display units.
struct GraphTexts {
  QString flowCaption;      // "std " and the standard-flow unit
  QString pressureCaption;  // the pressure unit
  QString qbMin, qbMax;     // tick labels, 2 decimals
  QString pfMin, pfMax;     // tick labels, 1 decimal
  QString caption;          // "<meter> at <temperature> <unit>"
  QString crossFlow;        // crosshair flow, 2 decimals
  QString crossPressure;    // crosshair pressure, 1 decimal
  QFont font;               // the family the texts are written in (their sizes follow the scale)
  friend bool operator==(const GraphTexts&, const GraphTexts&) = default;
};
// choice: the temperature the map is drawn for, which the caption names; font: the
// family of the texts.
GraphTexts JobGraphTexts(const SizingState& s, TemperatureChoice choice, const QFont& font = QFont());

// The dark red of the axes.
inline constexpr QRgb kAxisColour = 0xFF770000;

// Axes (ticks at the range limits with their values, the axis captions) and the
// caption, over a map of the given size (painter units) showing view.
void DrawEnvelopeDecor(QPainter& painter, QSizeF size, const PlotView& view, const EnvelopeScene& scene,
                       const GraphTexts& texts, double scale);
// The crosshair at `at` on a picture of the given size: two crossing 20-unit strokes,
// the flow written 20 left of and 30 below it, the pressure 50 left of and 5 below it
// (kept on the picture).
void DrawCrosshair(QPainter& painter, QSizeF size, QPointF at, const GraphTexts& texts, double scale);

// ---- Drawing helpers, shared with the window's other pictures ----

// The texts' height on a page-sized picture, pixels.
inline constexpr double kTextPixels = 12.0;
// family at pixels x scale pixels high.
QFont GraphFont(const QFont& family, double scale, double pixels = kTextPixels);
// The backings of texts over the map: light under dark labels, dark under the caption.
inline const QColor kLabelBacking{255, 255, 255, 215};
inline const QColor kCaptionBacking{0, 0, 0, 150};
// A text in the painter's font with its top-left corner at topLeft, on a rounded
// backing that keeps it readable over any colour of the map; the box it took.
QRectF DrawBackedText(QPainter& painter, QPointF topLeft, const QString& text, QColor ink, QColor backing,
                      double scale);

// The report picture at the given size: the map of view, its axes and caption, and the
// crosshair at flow qb and pressure pf with its values; scale multiplies texts and strokes.
QImage RenderReport(const SizingState& s, QSize pixels, const PlotView& view, const EnvelopeScene& scene, const GraphTexts& texts,
                    double qb, double pf, double scale);

}  // namespace qv4::graph
