// Preferences chosen on the Prefs and Units pages and saved with "Save prefs" are back
// after a restart: the test makes its choices in a window over the real preference
// files, then starts itself again as a fresh program ("--restarted"), which opens its
// window over the same files and checks what the pages and the job show.
#include "page_driver.h"

#include "sizing/prefs.h"

#include <QCheckBox>
#include <QFile>
#include <QProcess>

#include <cstring>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t {
  // Prefs page
  kT19Box = 210, kWaferAllOff = 223, kWaferLow = 219, kWaferHigh = 221, kRangeAlerts = 260,
  kAtmospheric = 250, kAtmosphericUnit = 253, kBaseTemperature = 252, kBaseTemperatureUnit = 255,
  kPreparedBy = 256,
  // Units page
  kUnitSystem = 107, kPressure = 108, kMassFlow = 112, kPressureLoss = 114, kValue1 = 101, kUnit1 = 103,
  kSavePrefs = 116,
};

const char* const kRestarted = "--restarted";

const QString kPreparer = QString::fromUtf8("Jos\xC3\xA9 M\xC3\xBCller");

}  // namespace

// The first run: the choices, saved.
class PrefsRestartTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { InitSizing(); }

  void choicesAreBackAfterARestart() {
    QFile::remove(QString::fromStdString(UserPrefsPath()));
    FilePreferenceStore store;
    QPointer<MainWindow> window = OpenMainWindow(store, kPrefsTab);
    Page* prefs = window->PageAt(kPrefsTab);
    Click(prefs, kT19Box);
    Click(prefs, kWaferAllOff);
    Click(prefs, kRangeAlerts);
    TypeAndLeave(prefs, kAtmospheric, "95 kpa");
    TypeAndLeave(prefs, kBaseTemperature, "15 C");
    TypeAndLeave(prefs, kPreparedBy, kPreparer);

    window->tabs()->setCurrentIndex(kUnitsTab);
    Page* units = window->PageAt(kUnitsTab);
    Pick(units, kUnitSystem, 2);  // Common metric
    TypeAndLeave(units, kMassFlow, "lbm/hr");
    TypeAndLeave(units, kValue1, "3*2");
    TypeAndLeave(units, kUnit1, "bar");
    Click(units, kSavePrefs);
    delete window.data();
    CloseHelp();

    QProcess restart;
    restart.setProcessChannelMode(QProcess::MergedChannels);
    restart.start(QCoreApplication::applicationFilePath(), {kRestarted});
    QVERIFY(restart.waitForFinished(60000));
    const QByteArray log = restart.readAll();
    QVERIFY2(restart.exitStatus() == QProcess::NormalExit && restart.exitCode() == 0, log.constData());
  }
};

// The second run: a fresh program over the saved files.
class RestartedProgram : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { InitSizing(); }

  void choicesAreBack() {
    FilePreferenceStore store;
    QPointer<MainWindow> window = OpenMainWindow(store, kPrefsTab);
    const SizingState& s = Job();

    // Included meters: T19 and the wafer group off, the placeholders on.
    for (int bit : {20, 7, 12, 15}) QVERIFY(!MeterIncluded(bit));
    for (int bit : {0, 2, 26, 27}) QVERIFY(MeterIncluded(bit));
    Page* prefs = window->PageAt(kPrefsTab);
    for (std::uint32_t box : {kT19Box, kWaferLow, kWaferHigh, kRangeAlerts}) QVERIFY(!prefs->Checked(box));
    QVERIFY(!UPrefs().RangeAlerts);
    QCOMPARE(prefs->Text(kPreparedBy), kPreparer);
    // Reference values, shown in the units of the unit system.
    QCOMPARE(uDVgetMKS(s.DV_Patm), 95000.0);
    QVERIFY(std::abs(uDVgetMKS(s.DV_Tbase) - 288.15) < 1e-9);
    QCOMPARE(prefs->Text(kAtmosphericUnit), QString("bar"));
    QCOMPARE(prefs->Text(kBaseTemperatureUnit), QString("C"));
    QCOMPARE(prefs->Text(kBaseTemperature), QString::fromStdString(uDVgetValStr(s.DV_Tbase)));

    window->tabs()->setCurrentIndex(kUnitsTab);
    Page* units = window->PageAt(kUnitsTab);
    QCOMPARE(units->Selection(kUnitSystem), 2);
    QCOMPARE(units->Text(kPressure), QString("bar"));
    QCOMPARE(units->Text(kMassFlow), QString("lbm/hr"));
    QCOMPARE(units->Text(kPressureLoss), QString("mbar"));
    QCOMPARE(uDVgetUnits(s.DV_Pwork), std::string("bar"));
    QCOMPARE(uDVgetUnits(s.DV_qmMax), std::string("lbm/hr"));
    QCOMPARE(units->Text(kValue1), QString("3*2"));
    QCOMPARE(units->Text(kUnit1), QString("bar"));
    delete window.data();
    CloseHelp();
  }
};

int main(int argc, char** argv) {
  const bool restarted = argc > 1 && std::strcmp(argv[1], kRestarted) == 0;
  if (restarted) {  // the flag is ours, not the test library's
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  if (restarted) {
    RestartedProgram program;
    return QTest::qExec(&program, argc, argv);
  }
  PrefsRestartTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "prefs_restart_test.moc"
