// Papyrant: prints a report text and a picture under one page header, as QV4 asks
// through its command line ("/f-" text file, "/f-" picture file, "/h-" header). With a
// display it shows its small window and the print dialog, prints and ends; with --pdf
// it writes the document to a PDF file without a dialog (for scripts and tests).
#include "printer/command_line.h"
#include "printer/platform.h"
#include "printer/document.h"
#include "printer/print_window.h"

#include "files/atomic_write.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <ostream>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void Complain(const QString& text) { std::fprintf(stderr, "Papyrant: %s\n", qPrintable(text)); }

std::optional<QByteArray> ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

// The document is printed into a scratch file first, then put in place of the PDF file
// as the sizing files are saved: whole or not at all, so that a PDF that cannot be
// written (a read-only file, a full disk) leaves the earlier file of that name as it was.
int PrintToPdf(const papyrant::PrintRequest& request, const QString& pdf) {
  const papyrant::Loaded loaded = papyrant::LoadDocument(request);
  if (!loaded.document) {
    Complain(loaded.error);
    return kExitFailed;
  }
  if (!loaded.warning.isEmpty()) Complain(loaded.warning);
  const QString named = QStringLiteral("cannot write the PDF file %1").arg(papyrant::Quoted(pdf));
  const QTemporaryDir scratch;
  if (!scratch.isValid()) {
    Complain(named + QStringLiteral(": no temporary folder (%1)").arg(scratch.errorString()));
    return kExitFailed;
  }
  const QString draft = scratch.filePath(QStringLiteral("document.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(draft);
  papyrant::SetUpPrinter(printer, *loaded.document);
  switch (papyrant::PrintDocument(printer, *loaded.document, QDateTime::currentDateTime())) {
    case papyrant::PrintOutcome::Printed: break;
    case papyrant::PrintOutcome::TooManyPages: Complain(papyrant::TooManyPagesText()); return kExitFailed;
    case papyrant::PrintOutcome::PrinterFailed: Complain(named); return kExitFailed;
  }
  // The printer does not report a failed write (a full disk): a PDF cut short lacks the
  // end-of-file mark that closes every whole one.
  const std::optional<QByteArray> bytes = ReadAll(draft);
  if (!bytes || !bytes->trimmed().endsWith("%%EOF")) {
    Complain(named + QStringLiteral(": the document could not be written whole"));
    return kExitFailed;
  }
  const qv4::WriteResult written = qv4::WriteFileAtomically(QFile::encodeName(pdf).toStdString(), [&](std::ostream& out) {
    out.write(bytes->constData(), bytes->size());
    return bool(out);
  });
  if (!written) {
    Complain(named + ": " + QString::fromStdString(written.reason));
    return kExitFailed;
  }
  // A damaged picture was left out: the document is written, but not whole.
  return loaded.warning.isEmpty() ? kExitDone : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const papyrant::Options options = papyrant::ParseOptions(arguments);
  if (options.help) {
    std::fputs(qPrintable(papyrant::UsageText()), stdout);
    return kExitDone;
  }
  if (!options.error.isEmpty()) {
    Complain(options.error + QStringLiteral(" (see Papyrant --help)"));
    return kExitUsage;
  }
  const bool toPdf = !options.pdf.isEmpty();
  // Fewer than two arguments: nothing to print. A script that asked for a PDF hears why.
  if (options.markers.size() < 2) {
    if (!toPdf) return kExitDone;
    Complain(QStringLiteral("no files to print (see Papyrant --help)"));
    return kExitUsage;
  }
  const std::optional<papyrant::PrintRequest> request = papyrant::ParseMarkers(options.markers);
  if (!request && toPdf) {
    Complain(QStringLiteral("expected /f-TEXTFILE /f-PICTUREFILE /h-HEADER (see Papyrant --help)"));
    return kExitUsage;
  }

  using qv4::print::DisplayAvailable;
  if (toPdf && !DisplayAvailable()) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!DisplayAvailable()) {
    Complain(QStringLiteral("no display found; use --pdf OUT.pdf to print to a PDF file without one"));
    return kExitUsage;
  }
  qv4::print::QuietPlatformNotices();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Papyrant"));
  if (toPdf) return PrintToPdf(*request, options.pdf);

  if (!request) {
    QMessageBox::critical(nullptr, QStringLiteral("Papyrant"),
                          QStringLiteral("Papyrant prints a report given as /f-TEXTFILE /f-PICTUREFILE /h-HEADER."));
    return kExitUsage;
  }
  papyrant::PrintWindow window;
  window.show();
  // The window is shown first, then it prints and the program ends, unless a file could
  // not be loaded: then the window stays until the user closes it.
  int status = kExitDone;
  QTimer::singleShot(0, &window, [&] {
    switch (window.Print(*request)) {
      case papyrant::PrintResult::Printed:
      case papyrant::PrintResult::Cancelled:
        QCoreApplication::exit(kExitDone);
        break;
      case papyrant::PrintResult::PrinterFailed:
        QCoreApplication::exit(kExitFailed);
        break;
      case papyrant::PrintResult::NotLoaded:
        status = kExitFailed;
        break;
    }
  });
  const int ended = QApplication::exec();
  return ended != kExitDone ? ended : status;
}
