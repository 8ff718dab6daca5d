// Plain text laid out as printed pages of monospace lines, shared by Papyrant and by
// QV4's direct printing: lines end at CR LF, LF or CR; a form feed ends the page; tabs
// expand to the next tab stop; a line longer than the page is wide continues on further
// lines, so no character is ever clipped; a page holds at most a given number of lines.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class QPainter;

namespace qv4::print {

// The text of a file's bytes: UTF-8 when they are valid UTF-8, otherwise single-byte
// Latin-1 (the report keeps whatever bytes the user typed).
QString DecodeText(const QByteArray& bytes);

// The tab stops of both printers' text.
inline constexpr int kTabWidth = 4;

// Pages of at most rows lines of at most columns characters (both at least 1). A form
// feed ends the current page even when it is empty, so two in a row leave a blank page;
// what follows it on its line starts the next page. Always at least one page.
QList<QStringList> PaginateText(const QString& text, int columns, int rows, int tabWidth = kTabWidth);

// The printers' text font: "Courier New" (which fontconfig maps to its metric twin,
// Liberation Mono) at the given size, fixed pitch and without kerning, so that every
// character takes one column; the system's fixed font when no monospace family answers.
QFont MonospaceFont(qreal points);

// Draws the lines in the painter's font, the first with its top at topLeft, one line
// spacing apart.
void DrawLines(QPainter& painter, const QStringList& lines, QPointF topLeft);

}  // namespace qv4::print
