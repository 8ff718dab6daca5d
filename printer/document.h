// Papyrant's one print document: the report text in a monospace font, paginated, then
// the picture scaled to fit a page of its own. Every page has a header band with the
// print date and time on the left, the header text in the centre and "Page N of M" on
// the right. Letter paper with 0.5 inch margins unless the print dialog chose otherwise.
#pragma once

#include "printer/command_line.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

class QPrinter;

namespace papyrant {

// The largest report text read, bytes: a report is some tens of kilobytes, so a larger
// file is no report (nor is a device or a pipe, which are refused before any reading).
inline constexpr qint64 kMaxTextBytes = 4 * 1024 * 1024;
// The largest picture file read, bytes: the report's picture takes a few megabytes.
inline constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;
// The most pages a document prints. A report's text fills some 80 pages at the most
// (its notes hold 5000 characters); a text of more pages (a file of form feeds) is
// refused rather than printed without end.
inline constexpr int kMaxPages = 1000;

struct Document {
  QString text;
  QImage picture;  // none when the picture file was damaged: no picture page
  QString header;
};

// The loaded document, or an error that names the file that could not be loaded. A
// damaged picture (its header promises more bytes than the file holds) leaves the text
// printable: the document comes without it, and warning says why.
struct Loaded {
  std::optional<Document> document;
  QString error;
  QString warning;
};
Loaded LoadDocument(const PrintRequest& request);

// Why a picture file's header does not fit the file's size (a file cut short); empty
// when it fits or the format states no size. header is the start of the file.
QString DamagedPictureProblem(const QByteArray& header, qint64 fileSize);

// Letter paper, portrait, 0.5 inch margins; the document named by its header.
void SetUpPrinter(QPrinter& printer, const Document& document);

enum class PrintOutcome { Printed, TooManyPages, PrinterFailed };
// The message for TooManyPages.
QString TooManyPagesText();

// Prints the document on the printer as it is set up. A text of more than kMaxPages
// pages is refused before the printer starts.
PrintOutcome PrintDocument(QPrinter& printer, const Document& document, const QDateTime& printed);

}  // namespace papyrant
