#include "ui/graph_render.h"

#include "ui/artwork.h"
#include "ui/page.h"

#include "values/fmt.h"
#include "values/version.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <string>

namespace qv4::ui {

// ---- Title and fractal texts ----

void DrawTitle(QPainter& painter, QSizeF size) {
  painter.save();
  painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
  DrawProductName(painter, QPointF(20, 20));
  DrawNotice(painter, QPointF(350, 30));
  painter.setPen(Qt::black);
  painter.setFont(GraphFont(PageFont(), 1.0, 14));
  const QFontMetricsF metrics(painter.font());
  // The texts' top-left corners at (35, 100) and (35, 120).
  painter.drawText(QPointF(35, 100 + metrics.ascent()), QStringLiteral("Gas meter sizing program."));
  painter.drawText(QPointF(35, 120 + metrics.ascent()), QString::fromUtf8(kProgramVersion.data(), qsizetype(kProgramVersion.size())));
  DrawMakerLogo(painter, QPointF(35, 350));
  painter.restore();
}

void DrawFractalTexts(QPainter& painter, const PlotView& view, PlotValue clicked) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(GraphFont(PageFont(), 1.0));
  // The line starts at x 130, or just right of the hints while they are shown.
  double lineLeft = 130;
  if (view.level == 0) {
    const QRectF first = DrawBackedText(painter, QPointF(10, 20), QStringLiteral("Control-click to zoom in"),
                                        Qt::white, kCaptionBacking, 1.0);
    const QRectF second =
        DrawBackedText(painter, QPointF(10, 40), QStringLiteral("Shift-click to pan"), Qt::white, kCaptionBacking, 1.0);
    lineLeft = std::max(lineLeft, std::max(first.right(), second.right()) + 8);
  }
  const std::string line = FmtText("r=%-14.13r   i=%-14.13r   %i", clicked.x, clicked.y, view.level);
  DrawBackedText(painter, QPointF(lineLeft, 20), QString::fromStdString(line).trimmed(), Qt::white, kCaptionBacking,
                 1.0);
  painter.restore();
}

}  // namespace qv4::ui
