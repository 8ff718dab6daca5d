// The QV4 program itself, started offscreen: it ends with status 127 after its window
// closes (here on SIGTERM, which closes it as the close box does), writes a picture
// per page on request, ends with 0 outside 70 to 135 pixels per inch, and says so
// plainly when there is no display.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString kProgram = QStringLiteral(QV4_BINARY_DIR "/QV4");

QProcessEnvironment OffscreenEnvironment(const QString& platform = "offscreen") {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", platform);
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

}  // namespace

class AppTest : public QObject {
  Q_OBJECT

private slots:
  void closingTheWindowEndsWithStatus127() {
    QProcess qv4;
    qv4.setProcessEnvironment(OffscreenEnvironment());
    qv4.start(kProgram, {"\"/nowhere/job.QV4size\""});
    QVERIFY(qv4.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(CatchesTerm(qv4.processId()), 10000);
    ::kill(pid_t(qv4.processId()), SIGTERM);
    QVERIFY(qv4.waitForFinished(10000));
    QCOMPARE(qv4.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qv4.exitCode(), 127);
  }

  void screenshotModeWritesEveryPage() {
    QTemporaryDir dir;
    QProcess qv4;
    QProcessEnvironment env = OffscreenEnvironment();
    env.insert("QV4_SCREENSHOT_DIR", dir.path());
    qv4.setProcessEnvironment(env);
    qv4.start(kProgram, {});
    QVERIFY(qv4.waitForFinished(20000));
    QCOMPARE(qv4.exitCode(), 127);
    for (const char* caption : {"Start", "Fluids", "Meter", "Graph", "Details", "Finish", "Prefs", "Units"})
      QVERIFY2(!QImage(QDir(dir.path()).filePath(QString(caption) + ".png")).isNull(), caption);
  }

  void resolutionOutsideTheRangeEndsWithStatus0() {
    QTemporaryDir dir;
    const QString config = QDir(dir.path()).filePath("screen.json");
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens":[{"name":"S","x":0,"y":0,"width":1024,"height":768,"logicalDpi":60,"logicalBaseDpi":96,"dpr":1}]})");
    file.close();
    QProcess qv4;
    qv4.setProcessEnvironment(OffscreenEnvironment("offscreen:configfile=" + config));
    qv4.start(kProgram, {});
    QVERIFY(qv4.waitForFinished(20000));
    QCOMPARE(qv4.exitStatus(), QProcess::NormalExit);
    QCOMPARE(qv4.exitCode(), 0);
  }

  void noDisplayIsSaidPlainly() {
    QProcessEnvironment env = OffscreenEnvironment();
    env.remove("QT_QPA_PLATFORM");
    QProcess qv4;
    qv4.setProcessEnvironment(env);
    qv4.start(kProgram, {});
    QVERIFY(qv4.waitForFinished(20000));
    QCOMPARE(qv4.exitStatus(), QProcess::NormalExit);
    QVERIFY(qv4.exitCode() != 0 && qv4.exitCode() != 127);
    QVERIFY(qv4.readAllStandardError().contains("no display"));
  }
};

QTEST_GUILESS_MAIN(AppTest)
#include "app_test.moc"
