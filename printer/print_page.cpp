#include "printer/print_page.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace qv4::print {

QString DecodeText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

namespace {

QString ExpandTabs(QStringView line, int tabWidth) {
  QString out;
  out.reserve(line.size());
  for (const QChar c : line) {
    if (c == u'\t') {
      out += QString(tabWidth - int(out.size()) % tabWidth, u' ');
    } else {
      out += c;
    }
  }
  return out;
}

// Fills pages line by line; a form feed closes the page in hand.
class Pager {
public:
  Pager(int columns, int rows, int tabWidth, int maxPages)
      : columns_(columns), rows_(rows), tabWidth_(tabWidth), maxPages_(maxPages) {}

  // More pages than the limit are made: the rest of the text is not laid out.
  bool Over() const { return pages_.size() + (open_ ? 1 : 0) > maxPages_; }

  void Line(QStringView raw) {
    const QString line = ExpandTabs(raw, tabWidth_);
    qsizetype at = 0;
    do {
      Put(line.mid(at, columns_));
      at += columns_;
    } while (at < line.size() && !Over());
  }
  void FormFeed() {
    pages_.append(page_);
    page_.clear();
    open_ = false;
  }
  QList<QStringList> Finish() {
    if (open_ || pages_.isEmpty()) pages_.append(page_);
    return pages_;
  }

private:
  void Put(const QString& line) {
    if (page_.size() >= rows_) FormFeed();
    page_.append(line);
    open_ = true;
  }

  const int columns_, rows_, tabWidth_;
  const qsizetype maxPages_;
  QList<QStringList> pages_;
  QStringList page_;
  bool open_ = false;
};

}  // namespace

QList<QStringList> PaginateText(const QString& text, int columns, int rows, int tabWidth, int maxPages) {
  Pager pager(std::max(columns, 1), std::max(rows, 1), std::max(tabWidth, 1), std::max(maxPages, 1));
  qsizetype start = 0;
  while (start < text.size() && !pager.Over()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    // Text before a form feed stays on the page in hand, text after it starts the next.
    QStringView rest = QStringView(text).mid(start, end - start);
    for (bool first = true; !pager.Over(); first = false) {
      const qsizetype feed = rest.indexOf(u'\f');
      const QStringView part = feed < 0 ? rest : rest.left(feed);
      if (!part.isEmpty() || (first && feed < 0)) pager.Line(part);
      if (feed < 0) break;
      pager.FormFeed();
      rest = rest.mid(feed + 1);
    }
    // Past the line break: CR LF, LF or a lone CR.
    start = end;
    if (start < text.size() && text[start] == u'\r') ++start;
    if (start < text.size() && text[start] == u'\n') ++start;
  }
  return pager.Finish();
}

QFont MonospaceFont(qreal points) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(points);
  font.setKerning(false);
  return font;
}

QFont MonospaceFont(qreal points, qreal width, const QPaintDevice* device) {
  QFont font = MonospaceFont(points);
  const qreal needed = QFontMetricsF(font, device).horizontalAdvance(u'M') * kReportColumns;
  // A hair under the exact fit, so that rounded glyph advances still leave every column.
  if (needed > width) font.setPointSizeF(points * 0.99 * width / needed);
  return font;
}

int LinesThatFit(const QFont& font, const QPaintDevice* device, qreal height) {
  const QFontMetricsF metrics(font, device);
  return std::max(1, int(std::floor((height - metrics.height()) / metrics.lineSpacing())) + 1);
}

int ColumnsThatFit(const QFont& font, const QPaintDevice* device, qreal width) {
  return std::max(1, int(std::floor(width / QFontMetricsF(font, device).horizontalAdvance(u'M'))));
}

void DrawLines(QPainter& painter, const QStringList& lines, QPointF topLeft) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  QPointF at = topLeft + QPointF(0, metrics.ascent());
  for (const QString& line : lines) {
    painter.drawText(at, line);
    at.ry() += metrics.lineSpacing();
  }
}

}  // namespace qv4::print
