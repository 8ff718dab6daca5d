// The QV4 program itself, started offscreen: it ends with status 0 after its window
// closes (here on SIGTERM, which closes it as the close box does) and has then written
// its window file, it opens a sizing file named on its command line, writes a picture
// per page on request, runs and shows its window at any desktop scale, says so plainly
// when there is no display, answers --help and --version without a window, and writes
// nothing to the terminal about the platform it runs on.
#include "files/prefs_files.h"
#include "files/sizing_file.h"
#include "sizing/dispatch.h"
#include "sizing/sizing_state.h"
#include "values/version.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString kProgram = QStringLiteral(QV4_BINARY_DIR "/QV4");

// The preference files of every run go to a folder of this test program's own.
QTemporaryDir& ConfigHome() {
  static QTemporaryDir dir;
  return dir;
}

QProcessEnvironment OffscreenEnvironment(const QString& platform = "offscreen") {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", platform);
  env.insert("XDG_CONFIG_HOME", ConfigHome().path());
  return env;
}

// Whether the process has its SIGTERM handler installed (Linux: SigCgt in /proc).
bool CatchesTerm(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("SigCgt:"))
      return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
}

// Starts QV4 with the arguments, waits until it can be closed and closes it as the close
// box does; true when it ended normally with status 0.
bool RunAndClose(const QStringList& arguments) {
  QProcess qv4;
  qv4.setProcessEnvironment(OffscreenEnvironment());
  qv4.start(kProgram, arguments);
  if (!qv4.waitForStarted()) return false;
  if (!QTest::qWaitFor([&] { return CatchesTerm(qv4.processId()); }, 10000)) return false;
  QTest::qWait(300);  // the first showing of the Start page, which loads the argument's file
  ::kill(pid_t(qv4.processId()), SIGTERM);
  return qv4.waitForFinished(10000) && qv4.exitStatus() == QProcess::NormalExit && qv4.exitCode() == 0;
}

// Starts QV4 in picture mode (pictures into dir) with the arguments; false when it has not
// ended within 20 seconds (it is then killed).
bool RunInPictureMode(QProcess& qv4, const QString& dir, const QStringList& arguments = {},
                      QProcessEnvironment env = OffscreenEnvironment()) {
  env.insert("QV4_SCREENSHOT_DIR", dir);
  qv4.setProcessEnvironment(env);
  qv4.start(kProgram, arguments);
  if (qv4.waitForFinished(20000)) return true;
  qv4.kill();
  qv4.waitForFinished();
  return false;
}

}  // namespace

class AppTest : public QObject {
  Q_OBJECT

private slots:
  void closingTheWindowEndsWithStatus0() {
    // The file does not exist: the window is closed while its warning waits for OK.
    QProcess qv4;
    qv4.setProcessEnvironment(OffscreenEnvironment());
    qv4.start(kProgram, {"\"/nowhere/job.QV4size\""});
    QVERIFY(qv4.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(CatchesTerm(qv4.processId()), 10000);
    QTest::qWait(300);
    ::kill(pid_t(qv4.processId()), SIGTERM);
    QVERIFY(qv4.waitForFinished(10000));
    QCOMPARE(qv4.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qv4.exitCode(), 0);
  }

  void sizingFileArgumentRunEndsWith0AndWritesTheWindowFile() {
    // A sizing file as the program writes it, named with surrounding quotes.
    QTemporaryDir jobs;
    qv4::InitSizing();
    qv4::Job().strEndUsr = "Argument Utility";
    const QString job = QDir(jobs.path()).filePath("site 1.QV4size");
    QVERIFY(qv4::SaveSizingFile(job.toStdString()));
    const QString windowFile = QDir(ConfigHome().path()).filePath("QV4/WPref.QV4config");
    QFile::remove(windowFile);

    QVERIFY(RunAndClose({"\"" + job + "\""}));
    QFile written(windowFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes.size(), qsizetype(qv4::kWindowFileSize));
    qv4::WindowBytes record{};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    const qv4::WindowPrefs window = qv4::DecodeWindowPrefs(record);
    QVERIFY2(window.width >= 640 && window.height >= 480,
             qPrintable(QString("%1 x %2").arg(window.width).arg(window.height)));
    // The next run reads it and writes it again.
    QVERIFY(RunAndClose({}));
    QVERIFY(QFile::exists(windowFile));
  }

  // Offscreen and without a runtime folder, as on a bare machine: Qt's notices about the
  // platform (what it cannot do, the runtime folder it chose) stay off the terminal.
  void screenshotModeWritesEveryPageAndNothingElse() {
    QTemporaryDir dir;
    QProcess qv4;
    QProcessEnvironment env = OffscreenEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    QVERIFY(RunInPictureMode(qv4, dir.path(), {}, env));
    QCOMPARE(qv4.exitCode(), 0);
    for (const char* caption : {"Start", "Fluids", "Meter", "Graph", "Graph-title", "Graph-fractal", "Details",
                                "Finish", "Prefs", "Units"})
      QVERIFY2(!QImage(QDir(dir.path()).filePath(QString(caption) + ".png")).isNull(), caption);
    QCOMPARE(qv4.readAllStandardError(), QByteArray());
    QCOMPARE(qv4.readAllStandardOutput(), QByteArray());
  }

  void picturesThatCannotBeWrittenEndWithStatus1() {
    QProcess qv4;
    QProcessEnvironment env = OffscreenEnvironment();
    env.insert("QV4_SCREENSHOT_DIR", "/dev/null/pages");
    qv4.setProcessEnvironment(env);
    qv4.start(kProgram, {});
    QVERIFY(qv4.waitForFinished(20000));
    QCOMPARE(qv4.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qv4.exitCode(), 1);
    QVERIFY(qv4.readAllStandardError().contains("could not write the page pictures"));
  }

  // --help and --version print and end at once, with or without a display.
  void informationOptionsPrintAndEnd_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("--help") << QStringList{"--help"} << "Usage: qv4 [FILE.QV4size]";
    QTest::newRow("-h after a file") << QStringList{"job.QV4size", "-h"} << "Usage: qv4 [FILE.QV4size]";
    QTest::newRow("--version") << QStringList{"--version"} << "qv4 " + QString::fromUtf8(qv4::kProgramVersion.data(), qsizetype(qv4::kProgramVersion.size()));
  }
  void informationOptionsPrintAndEnd() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    QProcessEnvironment env = OffscreenEnvironment();
    env.remove("QT_QPA_PLATFORM");
    QProcess qv4;
    qv4.setProcessEnvironment(env);
    qv4.start(kProgram, arguments);
    QVERIFY(qv4.waitForFinished(5000));
    QCOMPARE(qv4.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qv4.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(qv4.readAllStandardOutput()).section('\n', 0, 0), firstLine);
    QCOMPARE(qv4.readAllStandardError(), QByteArray());
  }

  void pictureModeAnswersTheBoxesItMeets() {
    // A window record below the least height makes the program say "Reverting to default
    // settings." as it starts; picture mode answers the box and writes its pictures.
    const QDir config(QDir(ConfigHome().path()).filePath("QV4"));
    QVERIFY(config.mkpath("."));
    const QString prefsFile = config.filePath("UPref.QV4config"), windowFile = config.filePath("WPref.QV4config");
    qv4::InitSizing();
    QVERIFY(qv4::SaveUserPrefsFile(prefsFile.toStdString()));
    qv4::WindowPrefs window;
    window.left = 20;
    window.top = 20;
    window.width = 640;
    window.height = 299;
    QVERIFY(qv4::SaveWindowFileAt(windowFile.toStdString(), window));

    QTemporaryDir dir;
    QProcess qv4;
    const bool ended = RunInPictureMode(qv4, dir.path());
    QFile::remove(prefsFile);  // the other runs start without preferences
    QFile::remove(windowFile);
    QVERIFY(ended);
    QCOMPARE(qv4.exitCode(), 0);
    QVERIFY(qv4.readAllStandardError().contains("QV4: Reverting to default settings."));
    QVERIFY(!QImage(QDir(dir.path()).filePath("Start.png")).isNull());
  }

  void screenshotsOfASizingFileShowThatJob() {
    // A job whose whole pressure range is too thin for its meter: the map's range
    // rectangle is pale yellow, a colour no new job's graph has.
    QTemporaryDir jobs;
    qv4::InitSizing();
    qv4::NewJob();
    QVERIFY(qv4::uDVsetValStrTempUnits("psi", "0", qv4::Job().DV_PgMin));
    QVERIFY(qv4::uDVsetValStrTempUnits("psi", "2", qv4::Job().DV_PgMax));
    qv4::GaugeToAbsolute();
    const QString job = QDir(jobs.path()).filePath("thin.QV4size");
    QVERIFY(qv4::SaveSizingFile(job.toStdString()));
    QTemporaryDir dir;
    QProcess qv4;
    QVERIFY(RunInPictureMode(qv4, dir.path(), {job}));
    QCOMPARE(qv4.exitCode(), 0);
    const QImage graph(QDir(dir.path()).filePath("Graph.png"));
    QVERIFY(!graph.isNull());
    int thin = 0;
    for (int j = 0; j < graph.height(); ++j)
      for (int i = 0; i < graph.width(); ++i) thin += graph.pixel(i, j) == qRgb(255, 255, 51);
    QVERIFY2(thin > 10000, qPrintable(QString::number(thin)));
  }

  // The pages are laid out in units of their font and Qt scales them: the window shows
  // at 100 % to 200 %, drawn with as many pixels as the scale gives.
  void windowShowsAtAnyDesktopScale_data() {
    QTest::addColumn<QString>("variable");  // empty: none
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("screenDpi");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("100 %") << "" << "" << 96 << QSize(640, 480);
    QTest::newRow("125 %") << "QT_SCALE_FACTOR" << "1.25" << 96 << QSize(800, 600);
    QTest::newRow("150 %") << "QT_SCALE_FACTOR" << "1.5" << 96 << QSize(960, 720);
    QTest::newRow("200 %") << "QT_SCALE_FACTOR" << "2" << 96 << QSize(1280, 960);
    QTest::newRow("text at 144 dpi") << "QT_FONT_DPI" << "144" << 96 << QSize(960, 720);
    QTest::newRow("screen of 192 dpi") << "" << "" << 192 << QSize(1280, 960);
  }
  void windowShowsAtAnyDesktopScale() {
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(int, screenDpi);
    QFETCH(QSize, picture);
    QTemporaryDir dir;
    const QString config = QDir(dir.path()).filePath("screen.json");
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(R"({"screens":[{"name":"S","x":0,"y":0,"width":3840,"height":2160,"logicalDpi":%1,)"
                       R"("logicalBaseDpi":96,"dpr":1}]})")
                   .arg(screenDpi)
                   .toUtf8());
    file.close();
    QProcessEnvironment env = OffscreenEnvironment("offscreen:configfile=" + config);
    if (!variable.isEmpty()) env.insert(variable, value);
    QProcess qv4;
    QVERIFY(RunInPictureMode(qv4, dir.path(), {}, env));
    QCOMPARE(qv4.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qv4.exitCode(), 0);
    QCOMPARE(QImage(QDir(dir.path()).filePath("Start.png")).size(), picture);
  }

  void noDisplayIsSaidPlainly() {
    QProcessEnvironment env = OffscreenEnvironment();
    env.remove("QT_QPA_PLATFORM");
    QProcess qv4;
    qv4.setProcessEnvironment(env);
    qv4.start(kProgram, {});
    QVERIFY(qv4.waitForFinished(20000));
    QCOMPARE(qv4.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qv4.exitCode(), 2);
    QVERIFY(qv4.readAllStandardError().contains("no display"));
  }
};

QTEST_GUILESS_MAIN(AppTest)
#include "app_test.moc"
