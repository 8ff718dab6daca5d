#include "printer/command_line.h"

#include "values/text.h"

namespace papyrant {

namespace {

const QString kFileMarker = QStringLiteral("/f-");
const QString kHeaderMarker = QStringLiteral("/h-");

std::optional<PrintRequest> Checked(PrintRequest request) {
  if (request.textFile.isEmpty() || request.pictureFile.isEmpty()) return std::nullopt;
  return request;
}

}  // namespace

std::optional<PrintRequest> ParseMarkers(const QStringList& arguments) {
  const qsizetype m = kFileMarker.size();
  if (arguments.size() == 3 && arguments[0].startsWith(kFileMarker) && arguments[1].startsWith(kFileMarker) &&
      arguments[2].startsWith(kHeaderMarker)) {
    return Checked({arguments[0].mid(m).trimmed(), arguments[1].mid(m).trimmed(), arguments[2].mid(m).trimmed()});
  }
  const QString line = arguments.join(u' ');
  const qsizetype a = line.indexOf(kFileMarker);
  if (a < 0) return std::nullopt;
  const qsizetype b = line.indexOf(kFileMarker, a + m);
  if (b < 0) return std::nullopt;
  const qsizetype c = line.indexOf(kHeaderMarker, b + m);
  if (c < 0) return std::nullopt;
  return Checked({line.mid(a + m, b - a - m).trimmed(), line.mid(b + m, c - b - m).trimmed(),
                  line.mid(c + kHeaderMarker.size()).trimmed()});
}

Options ParseOptions(const QStringList& arguments) {
  Options options;
  qsizetype i = 0;
  for (; i < arguments.size() && arguments[i].startsWith(u"--"); ++i) {
    const QString& arg = arguments[i];
    if (arg == u"--help") {
      options.help = true;
    } else if (arg == u"--pdf" || arg.startsWith(u"--pdf=")) {
      const bool separate = arg == u"--pdf";
      options.pdf = separate ? (i + 1 < arguments.size() ? arguments[++i] : QString()) : arg.mid(6);
      if (options.pdf.isEmpty()) {
        options.error = QStringLiteral("--pdf needs the name of the PDF file to write");
        return options;
      }
    } else {
      options.error = QStringLiteral("unknown option %1").arg(Quoted(arg));
      return options;
    }
  }
  options.markers = arguments.mid(i);
  return options;
}

QString Quoted(const QString& text) {
  return QString::fromStdString(qv4::QuotedText(text.toStdString(), qv4::kWholeText));
}

QString UsageText() {
  return QStringLiteral(
      "Usage: Papyrant [--pdf OUT.pdf] /f-TEXTFILE /f-PICTUREFILE /h-HEADER\n"
      "\n"
      "Prints a plain-text report followed by a picture as one document: the text in a\n"
      "monospace font without reflowing its lines (a form feed starts a new page), then\n"
      "the picture scaled to fit a page of its own. Letter paper, 0.5 inch margins; every\n"
      "page has a header band with the print date and time on the left, HEADER in the\n"
      "centre and \"Page N of M\" on the right.\n"
      "\n"
      "The three parts are cut at the markers, so file names and the header may hold\n"
      "blanks. With fewer than two arguments the program ends at once.\n"
      "\n"
      "Without --pdf the print dialog opens first (it can print to a PDF file too);\n"
      "cancelling it prints nothing. A file that cannot be loaded is reported in an error\n"
      "box and nothing is printed. Only regular files are read: a device, a pipe or a\n"
      "folder is refused at once, as is a text of more than 4 MiB, a picture of more than\n"
      "64 MiB, or a text that would print as more than 1000 pages. A picture whose header\n"
      "promises more than its file holds is reported as damaged, and the text prints\n"
      "without it.\n"
      "\n"
      "Options:\n"
      "  --pdf OUT.pdf  print straight to the PDF file OUT.pdf, without the dialog and\n"
      "                 without a display, then end. OUT.pdf is replaced whole or not\n"
      "                 at all: when it cannot be written, an earlier file stays. A\n"
      "                 file that cannot be loaded is reported on stderr, no PDF is\n"
      "                 written and the exit status is 1; a damaged picture is reported,\n"
      "                 the text is written and the status is 1; a malformed command\n"
      "                 line gives status 2.\n"
      "  --help         show this text and end.\n"
      "\n"
      "Example:\n"
      "  Papyrant --pdf report.pdf \"/f-/tmp/my report.txt\" /f-/tmp/envelope.bmp \"/h-Sonic meter\"\n");
}

}  // namespace papyrant
