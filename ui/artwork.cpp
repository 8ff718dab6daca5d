#include "ui/artwork.h"

#include "ui/page.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <numbers>

namespace qv4::ui {

namespace {

QFont PixelFont(double pixels, bool bold = false) {
  QFont font = PageFont();
  font.setPixelSize(std::max(1, int(std::lround(pixels))));
  font.setBold(bold);
  return font;
}

// The largest bold font up to `pixels` high whose text fits `width`.
QFont FittedFont(const QString& text, double pixels, double width) {
  QFont font = PixelFont(pixels, true);
  while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > width)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

struct ButtonLook {
  const char* caption;
  QColor face, ink;              // at rest
  QColor activeFace, activeInk;  // pressed
};

const ButtonLook& LookOf(PageButton button) {
  static const QColor navFace(0xE9, 0xEE, 0xF4), navInk(0x1F, 0x2D, 0x3D);
  static const std::array<ButtonLook, 6> looks = {{
      {"Cold", QColor(0xD8, 0xE7, 0xF8), QColor(0x1B, 0x4F, 0x8A), QColor(0x1F, 0x6F, 0xC0), Qt::white},
      {"Hot", QColor(0xF9, 0xDD, 0xD7), QColor(0x9E, 0x26, 0x1A), QColor(0xC8, 0x3A, 0x2A), Qt::white},
      {"Help", navFace, navInk, navFace, navInk},
      {"< Back", navFace, navInk, navFace, navInk},
      {"Next >", navFace, navInk, navFace, navInk},
      {"Quit", navFace, navInk, navFace, navInk},
  }};
  return looks[std::size_t(button)];
}

}  // namespace

void DrawPageButton(QPainter& painter, PageButton button, const QRectF& rect, bool active) {
  const ButtonLook& look = LookOf(button);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face = rect.adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = std::min(rect.height(), rect.width()) * 0.22;
  painter.setPen(QPen(look.ink, 1.0));
  painter.setBrush(active ? look.activeFace : look.face);
  painter.drawRoundedRect(face, radius, radius);
  if (!active) {  // a light upper edge: the button stands out
    painter.setPen(QPen(QColor(255, 255, 255, 170), 1.0));
    painter.drawLine(face.topLeft() + QPointF(radius, 1), face.topRight() + QPointF(-radius, 1));
  }
  const QString caption = QString::fromUtf8(look.caption);
  painter.setFont(FittedFont(caption, rect.height() * 0.64, rect.width() - 4));
  painter.setPen(active ? look.activeInk : look.ink);
  painter.drawText(rect, Qt::AlignCenter, caption);
  painter.restore();
}

// ---- Product name: "QV4" on a dark badge, with three flow lines through a meter bore ----

QSizeF ProductNameSize() { return {190, 68}; }

void DrawProductName(QPainter& painter, QPointF topLeft) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(topLeft);
  const QRectF badge(QPointF(0, 0), ProductNameSize());
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x17, 0x3B, 0x63));
  painter.drawRoundedRect(badge, 10, 10);
  // Flow lines entering a bore on the left.
  painter.setPen(QPen(QColor(0x7F, 0xC4, 0xE8), 3.0, Qt::SolidLine, Qt::RoundCap));
  for (int k = 0; k < 3; ++k) {
    const double y = 22 + 12 * k;
    QPainterPath wave;
    wave.moveTo(14, y);
    wave.cubicTo(24, y - 5, 32, y + 5, 44, y);
    painter.drawPath(wave);
  }
  painter.setPen(QPen(Qt::white, 2.0));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(46, 14, 16, 40));
  painter.setFont(PixelFont(46, true));
  painter.setPen(Qt::white);
  painter.drawText(QRectF(70, 0, badge.width() - 78, badge.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("QV4"));
  painter.restore();
}

// ---- Maker's logo: a three-vane rotor and the name ----

QSizeF MakerLogoSize() { return {150, 40}; }

void DrawMakerLogo(QPainter& painter, QPointF topLeft) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(topLeft);
  const QPointF centre(20, 20);
  painter.setPen(QPen(QColor(0x17, 0x3B, 0x63), 2.0));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, 18, 18);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x2A, 0x8F, 0xBF));
  for (int k = 0; k < 3; ++k) {
    const double a = k * 2 * std::numbers::pi / 3;
    QPainterPath vane;
    vane.moveTo(centre);
    vane.lineTo(centre + QPointF(15 * std::cos(a), 15 * std::sin(a)));
    vane.lineTo(centre + QPointF(13 * std::cos(a + 0.55), 13 * std::sin(a + 0.55)));
    vane.closeSubpath();
    painter.drawPath(vane);
  }
  painter.setFont(PixelFont(22, true));
  painter.setPen(QColor(0x17, 0x3B, 0x63));
  painter.drawText(QRectF(44, 0, MakerLogoSize().width() - 44, 40), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Norvane"));
  painter.restore();
}

// ---- The maker's notice ----

QSizeF NoticeSize() { return {250, 96}; }

void DrawNotice(QPainter& painter, QPointF topLeft) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(topLeft);
  const QRectF box(QPointF(0, 0), NoticeSize());
  painter.setPen(QPen(QColor(0x17, 0x3B, 0x63), 1.0));
  painter.setBrush(QColor(0xF3, 0xF6, 0xFA));
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  painter.setFont(PixelFont(13, true));
  painter.drawText(QRectF(10, 8, box.width() - 20, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Norvane flow meters"));
  painter.setFont(PixelFont(11));
  painter.setPen(QColor(0x26, 0x32, 0x40));
  painter.drawText(QRectF(10, 30, box.width() - 20, box.height() - 36), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   QStringLiteral("Turbine and ultrasonic gas meters. The sizes and limits shown are "
                                  "for selection; each order is confirmed against the meter's "
                                  "data sheet by the factory."));
  painter.restore();
}

}  // namespace qv4::ui
