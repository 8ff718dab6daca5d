#include "ui/app_icon.h"

#include "graph/envelope_picture.h"

#include <QPainter>
#include <QPolygonF>

#include <array>
#include <utility>

namespace qv4::ui {

namespace {

// What the icon is drawn with: the same calls go to a painter or into SVG text.
class IconCanvas {
public:
  virtual ~IconCanvas() = default;
  virtual void RoundedRect(const QRectF& rect, double radius, QRgb fill) = 0;
  virtual void Polygon(const QPolygonF& points, QRgb fill) = 0;
  virtual void Line(QPointF from, QPointF to, QRgb stroke, double width) = 0;  // flat ends
  // Later shapes are drawn inside rect only, until EndClip.
  virtual void BeginClip(const QRectF& rect) = 0;
  virtual void EndClip() = 0;
};

class PainterCanvas final : public IconCanvas {
public:
  explicit PainterCanvas(QPainter& painter) : painter_(painter) {}
  void RoundedRect(const QRectF& rect, double radius, QRgb fill) override {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(QColor::fromRgba(fill));
    painter_.drawRoundedRect(rect, radius, radius);
  }
  void Polygon(const QPolygonF& points, QRgb fill) override {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(QColor::fromRgba(fill));
    painter_.drawPolygon(points);
  }
  void Line(QPointF from, QPointF to, QRgb stroke, double width) override {
    painter_.setPen(QPen(QColor::fromRgba(stroke), width, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(from, to);
  }
  void BeginClip(const QRectF& rect) override { painter_.setClipRect(rect); }
  void EndClip() override { painter_.setClipping(false); }

private:
  QPainter& painter_;
};

QString SvgNumber(double v) { return QString::number(v, 'g', 6); }

// fill="#rrggbb" (or stroke=), with its opacity when the colour is not opaque.
QString SvgPaint(const char* attribute, QRgb colour) {
  QString text = QStringLiteral(" %1=\"%2\"")
                     .arg(QLatin1String(attribute), QColor::fromRgb(colour).name(QColor::HexRgb));
  if (qAlpha(colour) != 255)
    text += QStringLiteral(" %1-opacity=\"%2\"").arg(QLatin1String(attribute), SvgNumber(qAlpha(colour) / 255.0));
  return text;
}

QString SvgRect(const QRectF& rect) {
  return QStringLiteral("x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
      .arg(SvgNumber(rect.x()), SvgNumber(rect.y()), SvgNumber(rect.width()), SvgNumber(rect.height()));
}

class SvgCanvas final : public IconCanvas {
public:
  void RoundedRect(const QRectF& rect, double radius, QRgb fill) override {
    body_ += QStringLiteral("  <rect %1 rx=\"%2\"%3/>\n").arg(SvgRect(rect), SvgNumber(radius), SvgPaint("fill", fill));
  }
  void Polygon(const QPolygonF& points, QRgb fill) override {
    QStringList xy;
    for (const QPointF& p : points) xy << SvgNumber(p.x()) + ',' + SvgNumber(p.y());
    body_ += QStringLiteral("  <polygon points=\"%1\"%2/>\n").arg(xy.join(' '), SvgPaint("fill", fill));
  }
  void Line(QPointF from, QPointF to, QRgb stroke, double width) override {
    body_ += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5 stroke-width=\"%6\"/>\n")
                 .arg(SvgNumber(from.x()), SvgNumber(from.y()), SvgNumber(to.x()), SvgNumber(to.y()),
                      SvgPaint("stroke", stroke), SvgNumber(width));
  }
  void BeginClip(const QRectF& rect) override {
    const QString id = QStringLiteral("clip%1").arg(++clips_);
    body_ += QStringLiteral("  <clipPath id=\"%1\"><rect %2/></clipPath>\n  <g clip-path=\"url(#%1)\">\n")
                 .arg(id, SvgRect(rect));
  }
  void EndClip() override { body_ += QStringLiteral("  </g>\n"); }

  QString Document() const {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n"
                          "  <title>QV4</title>\n%2</svg>\n")
        .arg(kAppIconUnits)
        .arg(body_);
  }

private:
  QString body_;
  int clips_ = 0;
};

// ---- The drawing, in units of the 256-unit square ----

constexpr QRgb kBadgeColour = 0xFF173B63;  // the product name's badge
const QRectF kBadge(8, 8, 240, 240);
constexpr double kBadgeRadius = 40;
// The map: standard flow to the right, pressure upwards, zero at the bottom-left corner.
const QRectF kMap(36, 36, 184, 184);
const QPointF kZero = kMap.bottomLeft();
// The desired range and the operating point inside it.
const QRectF kRange(66, 70, 136, 130);
const QPointF kCrosshair(146, 128);

// The velocity of a standard flow falls as the pressure rises, so the regimes are wedges
// from zero, the slowest at the top. Each wedge is drawn as everything below its upper
// edge, slowest first, so that neighbours share one edge and no seam shows between them.
struct Wedge {
  FlowRegime regime;
  QPolygonF upperEdge;  // the points after the bottom-right corner, up to the top edge
};
const std::array<Wedge, 5> kWedges = {{
    {FlowRegime::NoVelocity, {kMap.topRight(), kMap.topLeft()}},
    {FlowRegime::LowVelocity, {kMap.topRight(), QPointF(96, 36)}},
    {FlowRegime::NormalVelocity, {kMap.topRight(), QPointF(150, 36)}},
    {FlowRegime::HighVelocity, {QPointF(220, 118)}},
    {FlowRegime::WreckVelocity, {QPointF(220, 178)}},
}};

void DrawMap(IconCanvas& canvas, bool inside) {
  for (const Wedge& wedge : kWedges)
    canvas.Polygon(QPolygonF{kZero, kMap.bottomRight()} + wedge.upperEdge, graph::EnvelopeColour(wedge.regime, inside));
}

void DrawIcon(IconCanvas& canvas) {
  canvas.RoundedRect(kBadge, kBadgeRadius, kBadgeColour);
  DrawMap(canvas, false);
  canvas.BeginClip(kRange);
  DrawMap(canvas, true);
  canvas.EndClip();
  // The crosshair as the Graph page draws it: a black cross on a white halo.
  constexpr double kArm = 24;
  for (const auto& [colour, width] : {std::pair{0xDCFFFFFFu, 12.0}, std::pair{0xFF000000u, 4.0}}) {
    canvas.Line(kCrosshair - QPointF(kArm, 0), kCrosshair + QPointF(kArm, 0), colour, width);
    canvas.Line(kCrosshair - QPointF(0, kArm), kCrosshair + QPointF(0, kArm), colour, width);
  }
}

}  // namespace

QImage AppIconImage(int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(double(pixels) / kAppIconUnits, double(pixels) / kAppIconUnits);
  PainterCanvas canvas(painter);
  DrawIcon(canvas);
  return image;
}

QString AppIconSvg() {
  SvgCanvas canvas;
  DrawIcon(canvas);
  return canvas.Document();
}

}  // namespace qv4::ui
