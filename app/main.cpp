// Start-up of QV4: the modules initialise, the first argument is kept, the main
// window is created with its pages, and the message loop runs until the window has
// closed; the program then ends with status 0.
//
// Command line: qv4 [FILE.QV4size]; --help and --version print and end.
// Environment, for tests and documentation pictures only:
//   QV4_SCREENSHOT_DIR=<dir>  saves a picture of every page as <dir>/<tab caption>.png
//                             (the Graph page also as Graph-title.png and
//                             Graph-fractal.png) once the window is shown, then closes
//                             the window; the status is 1 when a picture could not be
//                             written. A sizing file given as the argument is loaded
//                             first, so every page shows that job. Message boxes are
//                             answered with their OK and written to standard error.
//   QV4_SCREENSHOT_REQUEST=<csv>  with QV4_SCREENSHOT_DIR: the Start page's "Size a
//                             request" window too, that request sized into a scratch
//                             folder (Batch.png).
#include "ui/app_icon.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/help.h"
#include "ui/main_window.h"

#include "printer/platform.h"
#include "sizing/sizing_state.h"
#include "values/dval.h"
#include "values/version.h"

#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kExitClosed = 0;
constexpr int kExitPicturesFailed = 1;
constexpr int kExitNoDisplay = 2;

constexpr const char* kUsage =
    "Usage: qv4 [FILE.QV4size]\n"
    "Sizes gas flow meters in a window; opens the sizing file given.\n"
    "\n"
    "  -h, --help   show this help and end\n"
    "  --version    show the version and end\n"
    "\n"
    "Exit status: 0 when the window has been closed, 2 when no display was found.\n"
    "qv4cli sizes without a window; see qv4(1) and qv4cli(1).\n";

// --help or --version anywhere among the arguments: its text, else nothing.
bool PrintedInformation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("qv4 %.*s\n", int(qv4::kProgramVersion.size()), qv4::kProgramVersion.data());
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qv4::ui;
  if (PrintedInformation(argc, argv)) return 0;

  // 1. Module initialisation: the job's values, gas objects and preferences, and a new job.
  qv4::InitSizing();

  // 2. The first argument, kept for the Start page's first showing.
  KeepCommandLineArgument(argc > 1 ? argv[1] : "");

  if (!qv4::print::DisplayAvailable()) {
    std::fprintf(stderr,
                 "QV4: no display found. Run it on a desktop, or set DISPLAY or WAYLAND_DISPLAY "
                 "(or QT_QPA_PLATFORM=offscreen to run without one).\n");
    return kExitNoDisplay;
  }

  qv4::print::QuietPlatformNotices();
  Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  qv4::SetValueBeepHook(&QApplication::beep);  // refused entries beep

  // 3. The application name.
  QApplication::setApplicationName(QStringLiteral("QV4"));
  SetAppName(QStringLiteral("QV4"));
  // The icon in the title bar and task bar, and the menu entry the desktop matches the
  // window with (qv4.desktop).
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(AppIconImage(kAppIconUnits))));
  QGuiApplication::setDesktopFileName(QStringLiteral("qv4"));

  // The window's size from the screen's logical resolution. Qt scales the pages, which
  // are laid out in units of their font, to any desktop scale (125 %, 150 %, 200 %).
  QScreen* screen = QGuiApplication::primaryScreen();
  const int dx = screen ? int(std::lround(screen->logicalDotsPerInchX())) : 96;
  const int dy = screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;

  // Picture mode runs unattended: every message box, from the first (a damaged window
  // record says "Reverting to default settings.") to the last, is answered as the user's
  // default, its one OK, and its text goes to standard error instead of waiting for a click.
  const char* pictures = std::getenv("QV4_SCREENSHOT_DIR");
  if (pictures && *pictures)
    SetMessageHook([](const MessageRecord& message) {
      std::fprintf(stderr, "QV4: %s\n", qPrintable(QString(message.text).replace(u'\n', u' ')));
    });

  // 4.-5. The main window, which reads the preferences, and its pages in tab order.
  FilePreferenceStore prefs;
  auto* window = new MainWindow(MainWindowSize(dx, dy), prefs, MakeProgramPage);
  int closedStatus = kExitClosed;
  QObject::connect(window, &QObject::destroyed, &app, [&closedStatus] { QCoreApplication::exit(closedStatus); });
  CloseOnTerminationSignal(window);
  window->show();

  if (pictures && *pictures) {
    const QString folder = QString::fromLocal8Bit(pictures);
    QTimer::singleShot(200, window, [window, folder, &closedStatus] {
      if (!window->SaveScreenshots(folder)) {
        std::fprintf(stderr, "QV4: could not write the page pictures\n");
        closedStatus = kExitPicturesFailed;
      }
      window->close();
    });
  }

  // 6. The message loop, until the main window is destroyed.
  const int status = QApplication::exec();
  CloseHelp();
  return status;
}
