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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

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

// A file opened for reading, or why not.
struct Opened {
  std::unique_ptr<QFile> file;
  qint64 size = 0;
  QString problem;
};

QString NotRegularProblem(mode_t mode) {
  return S_ISDIR(mode) ? QStringLiteral("it is a folder, not a file")
                       : QStringLiteral("it is not a regular file (a device, a pipe or a socket)");
}

// Opens path for reading when it is a regular file of at most maxBytes. Anything else
// is refused at once: a device may never end and a pipe waits for a writer, so its kind
// is checked before it is opened, and again on what was opened.
Opened OpenRegularFile(const QString& path, qint64 maxBytes) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return {nullptr, 0, NotRegularProblem(st.st_mode)};
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {nullptr, 0, QString::fromLocal8Bit(std::strerror(errno))};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {nullptr, 0, NotRegularProblem(st.st_mode)};
  }
  if (st.st_size > maxBytes) {
    ::close(fd);
    return {nullptr, 0,
            QStringLiteral("it holds %1 bytes, more than this program reads (%2 MiB)")
                .arg(qint64(st.st_size))
                .arg(maxBytes / (1024 * 1024))};
  }
  auto file = std::make_unique<QFile>();
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return {nullptr, 0, file->errorString()};
  }
  return {std::move(file), qint64(st.st_size), QString()};
}

QString CannotLoad(const char* what, const QString& path, const QString& reason) {
  return QStringLiteral("Cannot load the %1 file %2: %3").arg(QLatin1String(what), Quoted(path), reason);
}

quint32 LittleEndian(const QByteArray& bytes, int at, int size) {
  quint32 value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | quint8(bytes[at + i]);
  return value;
}

// The bytes a Windows bitmap's headers say it holds (file header, info header and
// pixel rows); nothing when they do not say (a compressed bitmap without its size).
std::optional<quint64> BitmapBytes(const QByteArray& header) {
  constexpr int kFileHeader = 14;
  if (header.size() < kFileHeader + 4) return quint64(kFileHeader + 4);  // cut inside its headers
  const quint64 pixelsAt = LittleEndian(header, 10, 4);
  const quint32 infoSize = LittleEndian(header, 14, 4);
  const bool core = infoSize == 12;  // the oldest header: 16-bit width and height
  const int need = kFileHeader + (core ? 12 : 40);
  if (header.size() < need) return quint64(need);
  const qint64 width = core ? qint64(LittleEndian(header, 18, 2)) : qint64(qint32(LittleEndian(header, 18, 4)));
  const qint64 height = core ? qint64(LittleEndian(header, 20, 2)) : qint64(qint32(LittleEndian(header, 22, 4)));
  const quint32 bits = LittleEndian(header, core ? 24 : 28, 2);
  const quint32 compression = core ? 0 : LittleEndian(header, 30, 4);
  const quint64 headers = std::max<quint64>(pixelsAt, kFileHeader + quint64(infoSize));
  // Uncompressed rows (plain, or with colour masks): each padded to four bytes.
  if (compression == 0 || compression == 3 || compression == 6) {
    const quint64 row = (quint64(std::abs(width)) * bits + 31) / 32 * 4;
    const quint64 rows = quint64(std::abs(height));
    if (row != 0 && rows > (std::numeric_limits<quint64>::max() - headers) / row)
      return std::numeric_limits<quint64>::max();
    return headers + row * rows;
  }
  const quint32 imageSize = LittleEndian(header, 34, 4);
  if (imageSize == 0) return std::nullopt;
  return headers + imageSize;
}

}  // namespace

QString DamagedPictureProblem(const QByteArray& header, qint64 fileSize) {
  if (!header.startsWith("BM")) return {};
  const std::optional<quint64> needed = BitmapBytes(header);
  if (!needed || *needed <= quint64(fileSize)) return {};
  return QStringLiteral("its header gives %1 bytes, the file holds %2").arg(*needed).arg(fileSize);
}

Loaded LoadDocument(const PrintRequest& request) {
  Opened text = OpenRegularFile(request.textFile, kMaxTextBytes);
  if (!text.file) return {std::nullopt, CannotLoad("text", request.textFile, text.problem), {}};
  // One byte past the limit at most: a file that grew since it was measured is not read to its end.
  const QByteArray bytes = text.file->read(kMaxTextBytes + 1);
  if (text.file->error() != QFileDevice::NoError)
    return {std::nullopt, CannotLoad("text", request.textFile, text.file->errorString()), {}};
  if (bytes.size() > kMaxTextBytes)
    return {std::nullopt,
            CannotLoad("text", request.textFile,
                       QStringLiteral("it holds more than this program reads (%1 MiB)").arg(kMaxTextBytes / (1024 * 1024))),
            {}};

  Opened picture = OpenRegularFile(request.pictureFile, kMaxPictureBytes);
  if (!picture.file) return {std::nullopt, CannotLoad("picture", request.pictureFile, picture.problem), {}};
  Document document{qv4::print::DecodeText(bytes), QImage(), request.header};
  constexpr qint64 kHeaderBytes = 64;
  if (const QString damage = DamagedPictureProblem(picture.file->peek(kHeaderBytes), picture.size); !damage.isEmpty())
    return {document, {},
            QStringLiteral("The picture file %1 is damaged (%2): the report text is printed without it.")
                .arg(Quoted(request.pictureFile), damage)};
  QImageReader reader(picture.file.get());
  document.picture = reader.read();
  if (document.picture.isNull())
    return {std::nullopt, CannotLoad("picture", request.pictureFile, reader.errorString()), {}};
  return {document, {}, {}};
}

void SetUpPrinter(QPrinter& printer, const Document& document) {
  printer.setCreator(QStringLiteral("Papyrant"));
  printer.setDocName(document.header.isEmpty() ? QStringLiteral("Papyrant") : document.header);
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(kPaperWidth, kPaperHeight), QPageSize::Inch),
                                    QPageLayout::Portrait, QMarginsF(kMargin, kMargin, kMargin, kMargin),
                                    QPageLayout::Inch));
}

QString TooManyPagesText() {
  return QStringLiteral("The report text would print as more than %1 pages: no report is that long, and nothing "
                        "was printed.")
      .arg(kMaxPages);
}

PrintOutcome PrintDocument(QPrinter& printer, const Document& document, const QDateTime& printed) {
  // Laid out before the printer starts, so that a refused text prints nothing at all.
  const Layout layout = MakeLayout(printer);
  const QList<QStringList> pages = PaginateText(document.text, layout.columns, layout.rows, kTabWidth, kMaxPages);
  if (pages.size() > kMaxPages) return PrintOutcome::TooManyPages;
  const int total = int(pages.size()) + (document.picture.isNull() ? 0 : 1);
  const QString stamp = QLocale().toString(printed, QLocale::ShortFormat);

  QPainter painter;
  if (!painter.begin(&printer)) return PrintOutcome::PrinterFailed;
  // Lossless pictures: a PDF would otherwise carry the envelope's edges and labels as JPEG.
  painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
  for (int i = 0; i < total; ++i) {
    if (i > 0 && !printer.newPage()) {
      painter.end();
      return PrintOutcome::PrinterFailed;
    }
    DrawHeader(painter, layout, stamp, document.header, i + 1, total);
    if (i < pages.size()) {
      painter.setFont(layout.textFont);
      DrawLines(painter, pages[i], layout.body.topLeft());
    } else {
      painter.drawImage(PictureRect(document.picture, layout.body), document.picture);
    }
  }
  return painter.end() && printer.printerState() != QPrinter::Error ? PrintOutcome::Printed
                                                                     : PrintOutcome::PrinterFailed;
}

}  // namespace papyrant
