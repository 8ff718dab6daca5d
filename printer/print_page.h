// Printed pages of the report, shared by Papyrant and by QV4's direct printing: the
// report text laid out as pages of monospace lines, the text font, and Papyrant's page
// geometry (which QV4 needs to size the picture it hands over).
//
// Text rules: lines end at CR LF, LF or CR; a form feed ends the page; tabs expand to
// the next tab stop; a line longer than the page is wide continues on further lines,
// so no character is ever clipped; a page holds at most a given number of lines.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <limits>

class QPainter;
class QPaintDevice;

namespace qv4::print {

// Papyrant's page, inches: Letter with equal margins, a header band at the top of the
// printable area and a gap between the band and the body.
inline constexpr qreal kPaperWidth = 8.5;
inline constexpr qreal kPaperHeight = 11.0;
inline constexpr qreal kMargin = 0.5;
inline constexpr qreal kHeaderBand = 0.2;
inline constexpr qreal kBandGap = 0.1;
// The body of a page, inches: the largest area the picture is fitted into.
inline constexpr QSizeF kBodySize(kPaperWidth - 2 * kMargin, kPaperHeight - 2 * kMargin - kHeaderBand - kBandGap);

// The report text's size, points, and its widest lines: where they would not fit the
// page the text font shrinks.
inline constexpr qreal kTextPoints = 8;
inline constexpr int kReportColumns = 100;
// The tab stops of both printers' text.
inline constexpr int kTabWidth = 4;

// The text of a file's bytes: UTF-8 when they are valid UTF-8, otherwise single-byte
// Latin-1 (the report keeps whatever bytes the user typed).
QString DecodeText(const QByteArray& bytes);

// Pages of at most rows lines of at most columns characters (both at least 1). A form
// feed ends the current page even when it is empty, so two in a row leave a blank page;
// what follows it on its line starts the next page. Always at least one page. Stops
// after maxPages + 1 pages, so that a text of endless pages (a file of form feeds) costs
// no more than the caller's limit: more than maxPages pages means the text is over it.
QList<QStringList> PaginateText(const QString& text, int columns, int rows, int tabWidth = kTabWidth,
                                int maxPages = std::numeric_limits<int>::max() - 1);

// The printers' text font: "Courier New" (which fontconfig maps to its metric twin,
// Liberation Mono), fixed pitch and without kerning, so that every character takes one
// column; the system's fixed font when no monospace family answers. Its size is the
// given points, or less where the report's columns would not fit width (device pixels).
QFont MonospaceFont(qreal points);
QFont MonospaceFont(qreal points, qreal width, const QPaintDevice* device);

// How many lines of the painter's font fit height, and how many characters width.
int LinesThatFit(const QFont& font, const QPaintDevice* device, qreal height);
int ColumnsThatFit(const QFont& font, const QPaintDevice* device, qreal width);

// Draws the lines in the painter's font, the first with its top at topLeft, one line
// spacing apart.
void DrawLines(QPainter& painter, const QStringList& lines, QPointF topLeft);

}  // namespace qv4::print
