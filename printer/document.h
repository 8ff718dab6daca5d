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

struct Document {
  QString text;
  QImage picture;
  QString header;
};

// The loaded document, or an error that names the file that could not be loaded.
struct Loaded {
  std::optional<Document> document;
  QString error;
};
Loaded LoadDocument(const PrintRequest& request);

// Letter paper, portrait, 0.5 inch margins; the document named by its header.
void SetUpPrinter(QPrinter& printer, const Document& document);

// Prints the document on the printer as it is set up. False when the printer fails.
bool PrintDocument(QPrinter& printer, const Document& document, const QDateTime& printed);

}  // namespace papyrant
