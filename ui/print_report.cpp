#include "ui/print_report.h"

#include "ui/dialogs.h"
#include "ui/job_files.h"

#include "printer/print_page.h"
#include "report/print_files.h"
#include "report/report.h"
#include "values/filenames.h"
#include "values/fmt.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace qv4::ui {

namespace {

constexpr int kWaitPollMs = 50;
constexpr int kMaxColumns = 256;
constexpr std::string_view kTextExtension = ".TMP";
constexpr std::string_view kPictureExtension = ".bmp";

std::string ReportText() {
  std::ostringstream out;
  WriteReport(Job(), ReportMode::Text, "", out);  // no picture name: the report says "see next page"
  return out.str();
}

std::optional<std::string> WriteTemp(const PrintSetup& setup, std::string_view extension, std::string_view bytes) {
  const std::optional<std::string> path = WriteTempFile(setup.tempFolder.toStdString(), extension, bytes);
  if (!path)
    MessageBox(MsgKind::Error, QString::fromStdString(FmtText("Unable to write a temporary file in %s",
                                                              setup.tempFolder.toStdString())));
  return path;
}

// Deletes a temporary file; says so when it stays.
void DeleteTemp(const std::string& path) {
  if (::unlink(path.c_str()) != 0)
    MessageBox(MsgKind::InternalError, QString::fromStdString(FmtText("Unable to delete %s", path)));
}

// A box over the window while Papyrant runs: application-modal, so the window takes no
// input but repaints; it cannot be closed by the user.
class WaitBox : public QDialog {
public:
  explicit WaitBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("PrintWaitBox"));
    setWindowTitle(AppName());
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Printing the report with Papyrant..."), this));
  }
  void reject() override {}
};

// Starts the program with an argument vector (no shell) in QV4's folder. The process id,
// or the system's error number.
struct Started {
  pid_t pid = -1;
  int error = 0;
};
Started Spawn(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string folder = ProgramFolder();
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  Started started;
  started.error = posix_spawn(&started.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// Waits for the process to end while the window repaints but takes no input.
void WaitFor(pid_t pid, QWidget* window) {
  WaitBox box(window);
  box.show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QEventLoop loop;
  QTimer poll;
  auto ended = [pid] {
    int status = 0;
    pid_t r;
    do r = ::waitpid(pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    return r != 0;  // ended, or no longer ours to wait for
  };
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (ended()) loop.quit();
  });
  if (!ended()) {
    poll.start(kWaitPollMs);
    loop.exec();
  }
  QApplication::restoreOverrideCursor();
}

PrintOutcome PrintWithPapyrant(QWidget* window, QSize pictureSize, const ReportPictureRenderer& picture,
                               const PrintSetup& setup) {
  // Everything that can fail before a file is made comes first.
  const std::string report = ReportText();
  const QByteArray bitmap = BitmapBytes(picture ? picture(PrintPictureSize(pictureSize)) : QImage());
  if (bitmap.isEmpty()) {
    MessageBox(MsgKind::Error, QStringLiteral("Unable to draw the report picture"));
    return PrintOutcome::Failed;
  }
  const std::optional<std::string> text = WriteTemp(setup, kTextExtension, report);
  if (!text) return PrintOutcome::Failed;
  const std::optional<std::string> bmp =
      WriteTemp(setup, kPictureExtension, std::string_view(bitmap.constData(), std::size_t(bitmap.size())));
  if (!bmp) {
    DeleteTemp(*text);
    return PrintOutcome::Failed;
  }

  const std::string program = setup.program.toStdString();
  const Started started =
      Spawn(program, {"/f-" + *text, "/f-" + *bmp, "/h-" + std::string(PrintHeaderText(Job()))});
  if (started.error != 0) {
    MessageBox(MsgKind::InternalError, QString::fromStdString(FmtText("Papyrant error %u", unsigned(started.error))));
  } else {
    WaitFor(started.pid, window);
  }
  DeleteTemp(*text);
  DeleteTemp(*bmp);
  return started.error != 0 ? PrintOutcome::Failed : PrintOutcome::Papyrant;
}

bool AskPrinter(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  return dialog.exec() == QDialog::Accepted;
}

PrintOutcome PrintDirectly(QWidget* window, const PrintSetup& setup) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setCopyCount(1);
  if (!setup.askPrinter(printer, window)) return PrintOutcome::Cancelled;

  const std::optional<std::string> text = WriteTemp(setup, kTextExtension, ReportText());
  if (!text) return PrintOutcome::Failed;
  const QString warning = PrintTextFile(printer, QString::fromStdString(*text));
  DeleteTemp(*text);
  if (warning.isEmpty()) return PrintOutcome::Direct;
  MessageBox(MsgKind::Warning, warning);
  return PrintOutcome::Failed;
}

// One page of the direct path: the underlined header line, a blank line, the text.
void DrawTextPage(QPainter& painter, const QFont& font, const QString& header, const QStringList& lines) {
  QFont underlined = font;
  underlined.setUnderline(true);
  painter.setFont(underlined);
  print::DrawLines(painter, {header}, QPointF(0, 0));
  painter.setFont(font);
  const qreal skip = 2 * QFontMetricsF(font, painter.device()).lineSpacing();
  print::DrawLines(painter, lines, QPointF(0, skip));
}

}  // namespace

QSize PrintPictureSize(QSize pictureSize) {
  const QSizeF area = print::kBodySize * kPictureDotsPerInch;
  if (pictureSize.isEmpty()) return area.toSize();
  const QSizeF fitted = QSizeF(pictureSize).scaled(area, Qt::KeepAspectRatio);
  return {int(std::ceil(fitted.width() - 1e-6)), int(std::ceil(fitted.height() - 1e-6))};
}

PrintSetup DefaultPrintSetup() {
  return {QString::fromStdString(MakeProgramFspec("", "Papyrant")), QString::fromStdString(TempFolder()),
          AskPrinter};
}

PrintOutcome PrintReport(QWidget* window, QSize pictureSize, const ReportPictureRenderer& picture,
                         const PrintSetup& setup) {
  if (QFileInfo::exists(setup.program)) return PrintWithPapyrant(window, pictureSize, picture, setup);
  return PrintDirectly(window, setup);
}

QString PrintTextFile(QPrinter& printer, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("Could not open file to print");
  if (!printer.isValid()) return QStringLiteral("Error initializing printer");
  printer.setPageMargins(QMarginsF(print::kMargin, print::kMargin, print::kMargin, print::kMargin),
                         QPageLayout::Inch);
  const QRectF area(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
  const QFont font = print::MonospaceFont(print::kTextPoints, area.width(), &printer);
  if (QFontMetricsF(font, &printer).averageCharWidth() <= 0) return QStringLiteral("Error selecting printer font");
  const int columns = std::min(kMaxColumns, print::ColumnsThatFit(font, &printer, area.width()));
  const int rows = print::LinesThatFit(font, &printer, area.height()) - 2;  // below the header and a blank line
  const QList<QStringList> pages = print::PaginateText(print::DecodeText(file.readAll()), columns, rows);

  const QFileInfo info(file);
  const QString header =
      info.fileName() + QStringLiteral("   ") + QLocale().toString(info.lastModified(), QLocale::ShortFormat);
  printer.setDocName(header);
  QPainter painter;
  if (!painter.begin(&printer)) return QStringLiteral("Error starting print document");

  // Copies the printer cannot make itself are printed here, page by page unless collated.
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  const bool collate = printer.collateCopies();
  const int sheets = int(pages.size()) * copies;
  QProgressDialog progress(QStringLiteral("Printing the report..."), QStringLiteral("Cancel"), 0, sheets);
  progress.setObjectName(QStringLiteral("AbortPrint"));
  progress.setMinimumDuration(0);
  for (int sheet = 0; sheet < sheets; ++sheet) {
    const int page = collate ? sheet % int(pages.size()) : sheet / copies;
    if (sheet > 0 && !printer.newPage()) {
      printer.abort();
      return QStringLiteral("Error creating print page");
    }
    DrawTextPage(painter, font, header, pages[page]);
    progress.setValue(sheet + 1);
    QCoreApplication::processEvents();
    if (progress.wasCanceled()) {
      printer.abort();
      return {};
    }
  }
  if (!painter.end() || printer.printerState() == QPrinter::Error) return QStringLiteral("Error printing");
  return {};
}

}  // namespace qv4::ui
