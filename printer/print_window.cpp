#include "printer/print_window.h"

#include "printer/document.h"
#include "printer/print_page.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>

namespace papyrant {

namespace {

// Client area of the window, pixels, and the size of its text.
constexpr QSize kWindowSize(531, 305);
constexpr qreal kViewPoints = 9;

}  // namespace

PrintWindow::PrintWindow() {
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

PrintResult PrintWindow::Print(const PrintRequest& request) {
  const Loaded loaded = LoadDocument(request);
  if (!loaded.document) {
    statusBar()->showMessage(QStringLiteral("Nothing was printed."));
    QMessageBox::critical(this, QStringLiteral("Papyrant"), loaded.error);
    return PrintResult::NotLoaded;
  }
  view_->setPlainText(loaded.document->text);
  if (!loaded.warning.isEmpty()) QMessageBox::warning(this, QStringLiteral("Papyrant"), loaded.warning);
  statusBar()->showMessage(QStringLiteral("Choose a printer, or print to a PDF file."));

  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer, *loaded.document);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return PrintResult::Cancelled;
  statusBar()->showMessage(QStringLiteral("Printing..."));
  switch (PrintDocument(printer, *loaded.document, QDateTime::currentDateTime())) {
    case PrintOutcome::Printed: return PrintResult::Printed;
    case PrintOutcome::TooManyPages:
      QMessageBox::critical(this, QStringLiteral("Papyrant"), TooManyPagesText());
      break;
    case PrintOutcome::PrinterFailed:
      QMessageBox::critical(this, QStringLiteral("Papyrant"),
                            QStringLiteral("The printer reported an error: the report may not have been printed."));
      break;
  }
  return PrintResult::PrinterFailed;
}

}  // namespace papyrant
