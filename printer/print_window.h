// Papyrant's small window: it shows the report text while the print dialog is open, and
// stays open, saying why, when a file cannot be loaded.
#pragma once

#include "printer/command_line.h"

#include <QMainWindow>

class QPlainTextEdit;

namespace papyrant {

enum class PrintResult { Printed, Cancelled, NotLoaded, PrinterFailed };

class PrintWindow : public QMainWindow {
public:
  PrintWindow();

  // Loads the files and prints them after the print dialog. A file that cannot be loaded
  // is reported in an error box and the window stays for the user to close.
  PrintResult Print(const PrintRequest& request);

private:
  QPlainTextEdit* view_ = nullptr;
};

}  // namespace papyrant
