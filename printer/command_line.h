// Papyrant's command line: the options for scripts (--pdf, --help), then the marker
// arguments "/f-" text file, "/f-" picture file, "/h-" page header, as QV4 passes them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace papyrant {

// What to print: the two files and the centre header, each trimmed of blanks.
struct PrintRequest {
  QString textFile;
  QString pictureFile;
  QString header;
};

// The files and header of the marker arguments (those after the program name and the
// options). The arguments are joined by blanks and cut at the first "/f-", the next
// "/f-" and the "/h-" after it, so a path with blanks may arrive split over arguments.
// Three arguments that each begin with their marker are taken one by one, so a path
// that itself holds "/f-" or "/h-" (a folder named "f-...") is read whole. Nothing when
// a marker or a file name is missing.
std::optional<PrintRequest> ParseMarkers(const QStringList& arguments);

struct Options {
  bool help = false;
  QString pdf;          // print straight to this PDF file, without the dialog
  QStringList markers;  // the marker arguments
  QString error;        // a malformed option; empty when the options are good
};

// Reads the options, which come before the first marker argument.
Options ParseOptions(const QStringList& arguments);

// The --help text.
QString UsageText();

// Outside text (a file name, an argument) as every message of the program quotes it: in
// double quotes, with each byte that is not printable text escaped (\x1B).
QString Quoted(const QString& text);

}  // namespace papyrant
