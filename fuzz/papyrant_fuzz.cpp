// Papyrant's command line and text reader on arbitrary bytes. The bytes are arguments
// (split at NUL) for the options and the marker arguments, and a report text for the
// decoder and the page layout, laid out on a page whose size the first bytes choose.
// What must hold: the parts of a request are whole and trimmed, quoted names carry no
// control character, and the pages keep their bounds and lose no character.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "fuzz_check.h"
#include "printer/command_line.h"
#include "printer/document.h"
#include "printer/print_page.h"

namespace {

using qv4::fuzz::Check;

bool IsControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

void CheckQuoted(const QString& text) {
  const QString quoted = papyrant::Quoted(text);
  Check(quoted.size() >= 2 && quoted.startsWith(u'"') && quoted.endsWith(u'"'));
  for (const QChar c : quoted) Check(!IsControl(c));
}

void CheckCommandLine(const QByteArray& bytes) {
  QStringList arguments;
  for (const QByteArray& part : bytes.split('\0')) arguments << QString::fromUtf8(part);
  const papyrant::Options options = papyrant::ParseOptions(arguments);
  if (options.error.isEmpty()) {
    Check(options.markers.size() <= arguments.size());
    Check(arguments.mid(arguments.size() - options.markers.size()) == options.markers);
  } else {
    for (const QChar c : options.error) Check(!IsControl(c));
  }
  if (const auto request = papyrant::ParseMarkers(options.markers)) {
    Check(!request->textFile.isEmpty() && !request->pictureFile.isEmpty());
    Check(request->textFile == request->textFile.trimmed());
    Check(request->pictureFile == request->pictureFile.trimmed());
    Check(request->header == request->header.trimmed());
    CheckQuoted(request->textFile);
    CheckQuoted(request->pictureFile);
  }
  if (!arguments.isEmpty()) CheckQuoted(arguments.front());
}

void CheckPages(const QByteArray& bytes, int columns, int rows, int maxPages) {
  const QString text = qv4::print::DecodeText(bytes);
  const QList<QStringList> pages = qv4::print::PaginateText(text, columns, rows, qv4::print::kTabWidth, maxPages);
  Check(!pages.isEmpty() && pages.size() <= maxPages + 1);
  QString laidOut;
  for (const QStringList& page : pages) {
    Check(page.size() <= rows);
    for (const QString& line : page) {
      Check(line.size() <= columns);
      for (const QChar c : line) Check(c != u'\r' && c != u'\n' && c != u'\f' && c != u'\t');
      laidOut += line;
    }
  }
  // Within the limit, and without tabs (which become blanks), every character is on a page.
  if (pages.size() <= maxPages && !text.contains(u'\t')) {
    QString expected = text;
    expected.remove(u'\r').remove(u'\n').remove(u'\f');
    Check(laidOut == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CheckCommandLine(bytes);
  if (size >= 3) {
    const int columns = 1 + data[0] % 120, rows = 1 + data[1] % 80, maxPages = 1 + data[2] % 40;
    CheckPages(bytes.mid(3), columns, rows, maxPages);
  }
  // A picture header against any file size: a verdict, never a fault.
  (void)papyrant::DamagedPictureProblem(bytes.left(64), size >= 4 ? qint64(data[3]) << 8 | qint64(size) : 0);
  return 0;
}
