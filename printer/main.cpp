// Papyrant: prints a report text and a picture under one page header, as QV4 asks
// through its command line ("/f-" text file, "/f-" picture file, "/h-" header). With a
// display it shows its small window and the print dialog, prints and ends; with --pdf
// it writes the document to a PDF file without a dialog (for scripts and tests).
#include "printer/command_line.h"
#include "printer/document.h"
#include "printer/print_page.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Client area of the window, pixels.
constexpr QSize kWindowSize(531, 305);
constexpr qreal kViewPoints = 9;

void Complain(const QString& text) { std::fprintf(stderr, "Papyrant: %s\n", qPrintable(text)); }

bool DisplayAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

void NameDocument(QPrinter& printer, const papyrant::Document& document) {
  printer.setCreator(QStringLiteral("Papyrant"));
  printer.setDocName(document.header.isEmpty() ? QStringLiteral("Papyrant") : document.header);
}

int PrintToPdf(const papyrant::PrintRequest& request, const QString& pdf) {
  const papyrant::Loaded loaded = papyrant::LoadDocument(request);
  if (!loaded.document) {
    Complain(loaded.error);
    return kExitFailed;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  papyrant::SetUpPage(printer);
  NameDocument(printer, *loaded.document);
  if (!papyrant::PrintDocument(printer, *loaded.document, QDateTime::currentDateTime())) {
    QFile::remove(pdf);
    Complain(QStringLiteral("cannot write the PDF file \"%1\"").arg(pdf));
    return kExitFailed;
  }
  return kExitDone;
}

// The small window that shows the text while the print dialog is open, and stays open
// with the reason when a file cannot be loaded.
class MainWindow : public QMainWindow {
public:
  MainWindow() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Papyrant"));
    view_ = new QPlainTextEdit(this);
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(qv4::print::MonospaceFont(kViewPoints));
    setCentralWidget(view_);
    statusBar()->showMessage(QStringLiteral("Preparing the report..."));
    resize(kWindowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }

  // Loads and prints; ends the program unless a file could not be loaded.
  void Print(const papyrant::PrintRequest& request) {
    const papyrant::Loaded loaded = papyrant::LoadDocument(request);
    if (!loaded.document) {
      statusBar()->showMessage(QStringLiteral("Nothing was printed."));
      QMessageBox::critical(this, QStringLiteral("Papyrant"), loaded.error);
      status_ = kExitFailed;  // the window stays until the user closes it
      return;
    }
    view_->setPlainText(loaded.document->text);
    statusBar()->showMessage(QStringLiteral("Choose a printer, or print to a PDF file."));

    QPrinter printer(QPrinter::HighResolution);
    papyrant::SetUpPage(printer);
    NameDocument(printer, *loaded.document);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) {
      statusBar()->showMessage(QStringLiteral("Printing..."));
      if (!papyrant::PrintDocument(printer, *loaded.document, QDateTime::currentDateTime())) {
        QMessageBox::critical(this, QStringLiteral("Papyrant"), QStringLiteral("The printer reported an error: the report may not have been printed."));
        QCoreApplication::exit(kExitFailed);
        return;
      }
    }
    QCoreApplication::exit(kExitDone);
  }

  int Status() const { return status_; }

private:
  QPlainTextEdit* view_ = nullptr;
  int status_ = kExitDone;
};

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

  if (toPdf && !DisplayAvailable()) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!DisplayAvailable()) {
    Complain(QStringLiteral("no display found; use --pdf OUT.pdf to print to a PDF file without one"));
    return kExitUsage;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Papyrant"));
  if (toPdf) return PrintToPdf(*request, options.pdf);

  if (!request) {
    QMessageBox::critical(nullptr, QStringLiteral("Papyrant"),
                          QStringLiteral("Papyrant prints a report given as /f-TEXTFILE /f-PICTUREFILE /h-HEADER."));
    return kExitUsage;
  }
  MainWindow window;
  window.show();
  QTimer::singleShot(0, &window, [&window, &request] { window.Print(*request); });
  const int status = QApplication::exec();
  return status == kExitDone ? window.Status() : status;
}
