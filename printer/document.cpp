#include "printer/document.h"

#include "printer/print_page.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace papyrant {

namespace {

using namespace qv4::print;

constexpr qreal kHeaderPoints = 8;
const QColor kBandShade(0xEE, 0xEE, 0xEE);
constexpr qreal kBandPadding = 0.05;  // header texts from the band's ends, inches

struct Layout {
  QRectF band;  // painter coordinates: device pixels from the top-left of the margins
  QRectF body;
  QFont headerFont;
  QFont textFont;
  int columns = 1;
  int rows = 1;
};

Layout MakeLayout(QPrinter& printer) {
  const qreal dpi = printer.resolution();
  const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
  Layout layout;
  layout.band = QRectF(area.topLeft(), QSizeF(area.width(), kHeaderBand * dpi));
  const qreal bodyTop = layout.band.bottom() + kBandGap * dpi;
  layout.body = QRectF(QPointF(area.left(), bodyTop), QPointF(area.right(), area.bottom()));

  layout.headerFont = QFont(QStringLiteral("Arial"));
  layout.headerFont.setStyleHint(QFont::SansSerif);
  layout.headerFont.setPointSizeF(kHeaderPoints);

  layout.textFont = MonospaceFont(kTextPoints, layout.body.width(), &printer);
  layout.columns = ColumnsThatFit(layout.textFont, &printer, layout.body.width());
  layout.rows = LinesThatFit(layout.textFont, &printer, layout.body.height());
  return layout;
}

void DrawHeader(QPainter& painter, const Layout& layout, const QString& printed, const QString& centre,
                int page, int pages) {
  painter.fillRect(layout.band, kBandShade);
  painter.setFont(layout.headerFont);
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(layout.headerFont, painter.device());
  const qreal pad = kBandPadding * painter.device()->logicalDpiX();
  const QRectF inner = layout.band.adjusted(pad, 0, -pad, 0);
  const QString right = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
  painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, printed);
  painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, right);
  // The centre text keeps clear of the two side fields.
  const qreal side = std::max(metrics.horizontalAdvance(printed), metrics.horizontalAdvance(right)) + 2 * pad;
  const QRectF middle = inner.adjusted(side, 0, -side, 0);
  painter.drawText(middle, Qt::AlignHCenter | Qt::AlignVCenter,
                   metrics.elidedText(centre, Qt::ElideRight, std::max<qreal>(middle.width(), 0)));
}

// The picture as large as fits the body, keeping its proportions, centred across the page.
QRectF PictureRect(const QImage& picture, const QRectF& body) {
  const QSizeF size = QSizeF(picture.size()).scaled(body.size(), Qt::KeepAspectRatio);
  return QRectF(QPointF(body.left() + (body.width() - size.width()) / 2, body.top()), size);
}

}  // namespace

Loaded LoadDocument(const PrintRequest& request) {
  QFile file(request.textFile);
  if (!file.open(QIODevice::ReadOnly))
    return {std::nullopt, QStringLiteral("Cannot load the text file \"%1\": %2").arg(request.textFile, file.errorString())};
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return {std::nullopt, QStringLiteral("Cannot load the text file \"%1\": %2").arg(request.textFile, file.errorString())};

  QImageReader reader(request.pictureFile);
  const QImage picture = reader.read();
  if (picture.isNull())
    return {std::nullopt,
            QStringLiteral("Cannot load the picture file \"%1\": %2").arg(request.pictureFile, reader.errorString())};
  return {Document{qv4::print::DecodeText(bytes), picture, request.header}, QString()};
}

void SetUpPrinter(QPrinter& printer, const Document& document) {
  printer.setCreator(QStringLiteral("Papyrant"));
  printer.setDocName(document.header.isEmpty() ? QStringLiteral("Papyrant") : document.header);
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(kPaperWidth, kPaperHeight), QPageSize::Inch),
                                    QPageLayout::Portrait, QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                    QPageLayout::Inch));
}

bool PrintDocument(QPrinter& printer, const Document& document, const QDateTime& printed) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Lossless pictures: a PDF would otherwise carry the envelope's edges and labels as JPEG.
  painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
  const Layout layout = MakeLayout(printer);
  const QList<QStringList> pages = PaginateText(document.text, layout.columns, layout.rows);
  const int total = int(pages.size()) + 1;
  const QString stamp = QLocale().toString(printed, QLocale::ShortFormat);

  for (int i = 0; i < total; ++i) {
    if (i > 0 && !printer.newPage()) {
      painter.end();
      return false;
    }
    DrawHeader(painter, layout, stamp, document.header, i + 1, total);
    if (i < pages.size()) {
      painter.setFont(layout.textFont);
      DrawLines(painter, pages[i], layout.body.topLeft());
    } else {
      painter.drawImage(PictureRect(document.picture, layout.body), document.picture);
    }
  }
  return painter.end() && printer.printerState() != QPrinter::Error;
}

}  // namespace papyrant
