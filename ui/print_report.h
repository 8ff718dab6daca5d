// Printing the sizing report from QV4. When Papyrant lies beside QV4, the report text
// and the report picture (redrawn at print resolution) go to temporary files that
// Papyrant prints under a page header naming the device type; QV4 waits for it, then
// deletes the files. Without Papyrant the report text is printed directly on a printer
// the user picks, without the picture.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace qv4::ui {

// Redraws the report picture (the envelope with its axes and crosshair) at a size in
// pixels: the Graph page's RenderReportPicture.
using ReportPictureRenderer = std::function<QImage(QSize pixels)>;

// The picture handed to Papyrant has at least this many dots per inch on paper.
inline constexpr int kPictureDotsPerInch = 200;

// The pixel size at which a picture of the proportions of pictureSize fills Papyrant's
// picture page at kPictureDotsPerInch.
QSize PrintPictureSize(QSize pictureSize);

// Where the report goes. DefaultPrintSetup() gives the program's own; tests replace parts.
struct PrintSetup {
  QString program;     // the print program: Papyrant in QV4's folder
  QString tempFolder;  // where the temporary files go: the user's temporary folder
  // The direct path's print dialog (one copy, no page range or selection) for printer;
  // false when the user cancels.
  std::function<bool(QPrinter& printer, QWidget* parent)> askPrinter;
};
PrintSetup DefaultPrintSetup();

enum class PrintOutcome {
  Papyrant,   // Papyrant ran (whether it printed is its own business)
  Direct,     // printed directly
  Cancelled,  // the direct path's print dialog was cancelled: nothing printed or written
  Failed,     // a message said why
};

// "Print" on the Finish page. pictureSize is the report picture's size on the Graph page
// (the printed picture keeps its proportions); picture redraws it at any size. From a
// page, the whole wiring is:
//   PrintReport(this, size(), RenderReportPicture);  // pages all have the Graph page's size
// Blocks until Papyrant has ended, the window repainting but taking no input meanwhile.
// Messages: "Papyrant error N" (N the system's error number) when Papyrant cannot be
// started, "Unable to delete PATH" for a temporary file that stays, the direct path's
// warnings. An InternalError of the report writer passes on before any file is made.
PrintOutcome PrintReport(QWidget* window, QSize pictureSize, const ReportPictureRenderer& picture,
                         const PrintSetup& setup = DefaultPrintSetup());

// The direct path's printing of a text file on a printer the user chose: each page starts
// with an underlined header line (the file's name and date), then the text in a monospace
// font with tabs to 4; a form feed starts a page, a long line continues on further lines.
// Shows a box to cancel. Returns the warning to show, or an empty text when it printed or
// the user cancelled.
QString PrintTextFile(QPrinter& printer, const QString& path);

}  // namespace qv4::ui
