// The Start page driven as a user drives it: client texts commit when the field is
// left and are cut to 63 characters (characters, not bytes), the lists store their
// codes, the enabling rules follow the device type and the end connection, "New",
// "Open..." and the sizing file named on the command line, damaged or missing files.
#include "page_driver.h"

#include "ui/application.h"
#include "ui/help.h"

#include "files/sizing_file.h"
#include "sizing/catalogue.h"
#include "sizing/sizing_state.h"
#include "values/internal_error.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t {
  kOpen = 155, kNew = 154, kEndUser = 111, kLocation = 112, kTagNumber = 115, kContact = 118,
  kQuotation = 117, kDeviceType = 108, kEndConnections = 105, kPipeMaterial = 101,
  kPipeSchedule = 107, kFlangeClass = 104, kHydro = 132, kXray = 133, kNace = 135,
  kHardness = 140, kPwht = 139, kFlowCal = 142, kPmi = 143, kCrn = 141, kBack = 152,
};

constexpr const char* kRefusedDetail =
    "The file does not begin as a sizing file does, or holds a name or number this version does not know.";

// The warning for a sizing file that did not load, as the user reads it.
QString DamagedFileWarning(const QString& path, const QString& detail) {
  return "Warning\nThe sizing file \"" + QDir::toNativeSeparators(path) +
         "\" could not be loaded: it is damaged or is not a sizing file. The job is unchanged.\n" + detail;
}

// Answers the file dialog that "Open..." shows with path.
void ChooseInOpenDialog(QObject* context, const QString& path) {
  QTimer::singleShot(0, context, [path] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

// A loader that fills the job as a sizing file would.
bool LoadSampleJob(const std::string&) {
  SizingState& job = Job();
  job.strEndUsr = "Loaded Utility";
  job.strTagNum = "FT-101";
  SetMaterial(cPipeMaterial::Othr2, "Monel 400");
  SetEndConnection(cEndConnections::pipeThread, "");
  SetMeter(cMeter{30});  // an ultrasonic model
  SetSchedule(cPipeSchedule::Sch160);
  job.crn = CRN::ASMEb313;
  job.Xray = true;
  return true;
}

}  // namespace

class StartPageTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  StartPageTest() : PageTestFixture(0) {}

private:
  Page* Start() { return OpenPage(); }

private slots:
  void initTestCase() { InitSizing(); }
  void init() {
    BeginCase();
    Job().crn = CRN::ASMEnone;
    Job().Mcerts = false;
  }
  void cleanup() { EndCase(); }

  void afterStartUpThePageShowsTheNewJob() {
    Page* page = Start();
    QCOMPARE(page->Text(kPipeMaterial), QString("Carbon steel (ultrasonic only)"));
    QCOMPARE(page->Selection(kPipeMaterial), 0);
    QCOMPARE(Job().material, cPipeMaterial::CbSteel);
    QCOMPARE(page->Text(kEndConnections), QString("Raised Face"));
    QCOMPARE(page->Text(kCrn), QString("None"));
    QCOMPARE(page->Text(kDeviceType), QString("Turbine meter"));
    QCOMPARE(page->Text(kFlangeClass), QString("ANSI 300"));
    QCOMPARE(page->Text(kPipeSchedule), QString("Sch 40/40s"));
    QCOMPARE(page->Text(kEndUser), QString("name of company"));
    QVERIFY(page->Checked(kHydro) && !page->Checked(kXray));
    QVERIFY(!page->IsEnabled(kPipeSchedule));  // a turbine meter
    QVERIFY(page->IsEnabled(kFlangeClass));
    QVERIFY(!page->IsEnabled(kBack));
    QVERIFY(messages_.empty());
  }

  void clientTextsCommitWhenLeftAndAreCutTo63Characters_data() {
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QString twoHundred = QString(150, 'c') + QString(50, 'd');
    QTest::newRow("end user") << uint(kEndUser) << "Acme Gas" << "Acme Gas";
    QTest::newRow("location, 50-character field") << uint(kLocation) << QString(60, 'L') << QString(50, 'L');
    QTest::newRow("tag number") << uint(kTagNumber) << "FT-1001" << "FT-1001";
    QTest::newRow("quotation number") << uint(kQuotation) << "Q-77" << "Q-77";
    QTest::newRow("200-character contact") << uint(kContact) << twoHundred << twoHundred.left(63);
    // Limits and cuts count characters, not bytes nor UTF-16 units.
    const QString accented = "Z" + QString(41, QChar(0xe9)) + "Z";
    QTest::newRow("43 characters in 85 bytes") << uint(kEndUser) << accented << accented;
    QTest::newRow("63 characters, the last of two bytes") << uint(kContact) << QString(62, 'a') + "\u00e9b"
                                                          << QString(62, 'a') + "\u00e9";
    QString clefs;
    for (int i = 0; i < 51; ++i) clefs += QString::fromUcs4(U"\U0001D11E");
    QTest::newRow("outside the basic plane, 50-character field") << uint(kEndUser) << clefs
                                                                 << clefs.left(100);
    QTest::newRow("empty") << uint(kEndUser) << "" << "";
  }
  void clientTextsCommitWhenLeftAndAreCutTo63Characters() {
    QFETCH(uint, id);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Page* page = Start();
    TypeAndLeave(page, id, typed);
    const std::map<uint, std::string SizingState::*> fields = {
        {kEndUser, &SizingState::strEndUsr}, {kLocation, &SizingState::strlocatn},
        {kTagNumber, &SizingState::strTagNum}, {kQuotation, &SizingState::strQuote},
        {kContact, &SizingState::strContact}};
    QCOMPARE(QString::fromStdString(Job().*fields.at(id)), stored);
    QCOMPARE(page->Text(id), stored);  // at once, what the job kept
    Reshow();
    QCOMPARE(page->Text(id), stored);
  }

  void longerStoredTextShowsWholeAndTheUserMayShortenIt() {
    // A sizing file may hold 63 characters where the field takes 50.
    Job().strEndUsr = std::string(63, 'e');
    Page* page = Start();
    QCOMPARE(page->Text(kEndUser), QString(63, 'e'));
    auto* line = qobject_cast<QLineEdit*>(page->Control(kEndUser));
    Focus(line);
    line->end(false);
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, 'x');  // beyond the limit: refused
    QTest::keyClick(line, Qt::Key_Tab);
    QCOMPARE(Job().strEndUsr, std::string(62, 'e'));
  }

  void testingCheckBoxesSetTheirFlags() {
    Page* page = Start();
    const std::pair<std::uint32_t, bool SizingState::*> boxes[] = {
        {kHydro, &SizingState::Hydro}, {kXray, &SizingState::Xray},       {kNace, &SizingState::NACE},
        {kHardness, &SizingState::HardTest}, {kPwht, &SizingState::PWHT}, {kFlowCal, &SizingState::Fcal},
        {kPmi, &SizingState::Mcerts}};
    for (const auto& [id, flag] : boxes) {
      const bool before = Job().*flag;
      Click(page, id);
      QCOMPARE(Job().*flag, !before);
      QCOMPARE(page->Checked(id), !before);
    }
  }

  void crnListStoresTheApproval() {
    Page* page = Start();
    Pick(page, kCrn, 1);
    QCOMPARE(Job().crn, CRN::ASMEb313);
    Pick(page, kCrn, 0);
    QCOMPARE(Job().crn, CRN::ASMEnone);
    Job().crn = CRN::ASMEb311;  // only a sizing file can set this one
    Reshow();
    QCOMPARE(page->Selection(kCrn), -1);
  }

  void deviceTypeChoosesTheFamilyPlaceholderAndEnablesTheSchedule() {
    Page* page = Start();
    Pick(page, kDeviceType, 1);
    QCOMPARE(GetMeter(), kNoSonic);
    QVERIFY(page->IsEnabled(kPipeSchedule));
    Pick(page, kDeviceType, 0);
    QCOMPARE(GetMeter(), kNoMeter);
    QVERIFY(!page->IsEnabled(kPipeSchedule));
  }

  void scheduleXxsStoresNothingAndTheListReturns() {
    Page* page = Start();
    Pick(page, kDeviceType, 1);
    Pick(page, kPipeSchedule, 3);
    QCOMPARE(GetSchedule(), cPipeSchedule::Sch80);
    Pick(page, kPipeSchedule, 9);  // "Sch XXS"
    QCOMPARE(GetSchedule(), cPipeSchedule::Sch80);
    QCOMPARE(page->Text(kPipeSchedule), QString("Sch 80/80s"));
    Pick(page, kPipeSchedule, 8);
    QCOMPARE(GetSchedule(), cPipeSchedule::Sch160);
  }

  void flangeClassStoresTheItemNumber() {
    Page* page = Start();
    Pick(page, kFlangeClass, 7);
    QCOMPARE(GetFlange(), FlangeRating::Api6B2000);
    QCOMPARE(page->Text(kFlangeClass), QString("API 6B 2000"));
    // The chosen meter's working pressure follows at once (a Korvel body holds 5000 psi).
    QCOMPARE(uDVgetMKS(Job().DV_Pwork), 2000 * 6894.757293168361);
    Pick(page, kFlangeClass, 0);
    QCOMPARE(GetFlange(), FlangeRating::None);
    QCOMPARE(uDVgetMKS(Job().DV_Pwork), 5000 * 6894.757293168361);
  }

  void endConnectionsStoreCodeAndTextAndRuleTheFlangeClass_data() {
    QTest::addColumn<int>("pick");  // -1: typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("selection");
    QTest::newRow("raised face") << 0 << "" << 1 << "Raised Face" << 0;
    QTest::newRow("ring-type joint") << 1 << "" << 2 << "Ring-Type Joint" << 1;
    QTest::newRow("pipe thread") << 2 << "" << 3 << "Pipe thread (turbine only)" << 2;
    QTest::newRow("other (specify)") << 3 << "" << 4 << "Other (specify)" << -1;
    QTest::newRow("typed free text") << -1 << "Grooved" << 4 << "Grooved" << -1;
    QTest::newRow("typed item text") << -1 << "Ring-Type Joint" << 2 << "Ring-Type Joint" << 1;
    QTest::newRow("typed pipe thread") << -1 << "Pipe thread (turbine only)" << 3
                                       << "Pipe thread (turbine only)" << 2;
  }
  void endConnectionsStoreCodeAndTextAndRuleTheFlangeClass() {
    QFETCH(int, pick);
    QFETCH(QString, typed);
    QFETCH(int, code);
    QFETCH(QString, shown);
    QFETCH(int, selection);
    Page* page = Start();
    if (pick >= 0) Pick(page, kEndConnections, pick); else TypeAndLeave(page, kEndConnections, typed);
    QCOMPARE(int(Job().endConnection), code);
    if (code == 4) QCOMPARE(QString::fromStdString(Job().cEndConnectionStr), shown);
    QCOMPARE(page->IsEnabled(kFlangeClass), code != 3);  // at once, before any refresh
    Reshow();
    QCOMPARE(page->Text(kEndConnections), shown);
    QCOMPARE(page->Selection(kEndConnections), selection);
    QCOMPARE(page->IsEnabled(kFlangeClass), code != 3);
  }

  void pipeMaterialStoresCodeAndText_data() {
    QTest::addColumn<int>("pick");  // -1: typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("selection");
    QTest::newRow("carbon steel") << 0 << "" << 12 << "Carbon steel" << "Carbon steel (ultrasonic only)" << 0;
    QTest::newRow("low temp") << 1 << "" << 20 << "Low temp carbon steel"
                              << "Low temp carbon steel (ultrasonic only)" << 1;
    QTest::newRow("316") << 2 << "" << 5 << "316 stainless steel" << "316 stainless steel" << 2;
    QTest::newRow("duplex") << 3 << "" << 21 << "Duplex stainless steel" << "Duplex stainless steel" << 3;
    QTest::newRow("other (specify)") << 4 << "" << 23 << "Other (specify)" << "Other (specify)" << -1;
    QTest::newRow("typed Monel") << -1 << "Monel" << 23 << "Monel" << "Monel" << -1;
    QTest::newRow("typed item text") << -1 << "Duplex stainless steel" << 21 << "Duplex stainless steel"
                                     << "Duplex stainless steel" << 3;
  }
  void pipeMaterialStoresCodeAndText() {
    QFETCH(int, pick);
    QFETCH(QString, typed);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, selection);
    Page* page = Start();
    if (pick != 0) Pick(page, kPipeMaterial, 2);  // start from another material
    if (pick >= 0) Pick(page, kPipeMaterial, pick); else TypeAndLeave(page, kPipeMaterial, typed);
    QCOMPARE(int(Job().material), code);
    QCOMPARE(QString::fromStdString(Job().cPipeMaterialStr), text);
    QCOMPARE(page->Text(kPipeMaterial), shown);  // the refresh that follows at once
    QCOMPARE(page->Selection(kPipeMaterial), selection);
  }

  void materialWithoutAnItemShowsOtherSpecify() {
    Page* page = Start();
    SetMaterial(cPipeMaterial::StSteel, "stainless");
    Reshow();
    QCOMPARE(page->Selection(kPipeMaterial), 4);
    QCOMPARE(page->Text(kPipeMaterial), QString("Other (specify)"));
  }

  void newResetsTheJobAndReadsThePreferencesAgain_data() {
    QTest::addColumn<bool>("prefsReadable");
    QTest::newRow("preferences readable") << true;
    QTest::newRow("no preferences") << false;
  }
  void newResetsTheJobAndReadsThePreferencesAgain() {
    QFETCH(bool, prefsReadable);
    store_.userPrefs = prefsReadable;
    Page* page = Start();
    TypeAndLeave(page, kEndUser, "Acme");
    Pick(page, kDeviceType, 1);
    Pick(page, kPipeMaterial, 3);
    Click(page, kXray);
    store_.window = WindowRecord{1, 2, 640, 480, 0, "/jobs/again"};
    const int prefsBefore = store_.userPrefsReads;
    const int windowBefore = store_.windowReads;
    Click(page, kNew);
    QCOMPARE(Job().strEndUsr, std::string("name of company"));
    QCOMPARE(GetMeter(), cMeter{8});
    QVERIFY(!Job().Xray);
    QCOMPARE(page->Text(kEndUser), QString("name of company"));
    QCOMPARE(page->Text(kPipeMaterial), QString("Carbon steel (ultrasonic only)"));
    QCOMPARE(page->Text(kDeviceType), QString("Turbine meter"));
    QVERIFY(!page->IsEnabled(kPipeSchedule));  // the new job's turbine meter
    QVERIFY(!page->Checked(kXray));
    QCOMPARE(store_.userPrefsReads, prefsBefore + 1);
    QCOMPARE(store_.windowReads, windowBefore + (prefsReadable ? 1 : 0));
    QCOMPARE(window_->windowRecord().lastFolder, std::string(prefsReadable ? "/jobs/again" : ""));
  }

  void openLoadsTheChosenFileOrWarns_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("loads");
    QTest::newRow("loaded") << true << true;
    QTest::newRow("load fails") << true << false;
    QTest::newRow("cancelled") << false << false;
  }
  void openLoadsTheChosenFileOrWarns() {
    QFETCH(bool, accept);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("job 7.QV4size");
    QFile(file).open(QIODevice::WriteOnly);
    store_.window = WindowRecord{0, 0, 640, 480, 0, dir.path().toStdString()};
    store_.loader = [loads](const std::string& path) { return loads ? LoadSampleJob(path) : false; };
    Page* page = Start();
    QString startFolder;
    QStringList filters;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      startFolder = dialog->directory().absolutePath();
      filters = dialog->nameFilters();
      QCOMPARE(dialog->windowTitle(), QString("Sizing file"));
      if (accept) {
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept");
      } else {
        dialog->reject();
      }
    });
    Click(page, kOpen);
    QCOMPARE(startFolder, QDir(dir.path()).absolutePath());
    QCOMPARE(filters, QStringList{"*.QV4size"});
    QCOMPARE(store_.loaded.size(), std::size_t(accept ? 1 : 0));
    if (accept) QCOMPARE(QString::fromStdString(store_.loaded[0]), file);
    if (accept && !loads) {
      QCOMPARE(messages_.size(), std::size_t(1));
      QCOMPARE(messages_[0].kind, MsgKind::Warning);
      QCOMPARE(messages_[0].text, DamagedFileWarning(file, kRefusedDetail));
    } else {
      QVERIFY(messages_.empty());
    }
    QCOMPARE(page->Text(kEndUser), QString(loads ? "Loaded Utility" : "name of company"));
    if (loads) {
      QCOMPARE(page->Text(kTagNumber), QString("FT-101"));
      QCOMPARE(page->Text(kPipeMaterial), QString("Monel 400"));
      QCOMPARE(page->Selection(kPipeMaterial), -1);
      QCOMPARE(page->Text(kEndConnections), QString("Pipe thread (turbine only)"));
      QCOMPARE(page->Text(kDeviceType), QString("Ultrasonic meter"));
      QCOMPARE(page->Text(kPipeSchedule), QString("Sch 160"));
      QCOMPARE(page->Text(kCrn), QString("ANSI B31.3"));
      QVERIFY(page->Checked(kXray));
      // The loaded job's meter and connection rule the fields.
      QVERIFY(page->IsEnabled(kPipeSchedule));
      QVERIFY(!page->IsEnabled(kFlangeClass));
    }
    QCOMPARE(window_->windowRecord().lastFolder, dir.path().toStdString());  // opening leaves it
  }

  void commandLineFileLoadsWhenTheStartPageIsFirstShown_data() {
    QTest::addColumn<QString>("argument");  // %1: a folder holding the files
    QTest::addColumn<QString>("loaded");    // empty: nothing loaded
    QTest::newRow("plain") << "%1/a.QV4size" << "%1/a.QV4size";
    QTest::newRow("quoted") << "\"%1/my jobs/a.QV4size\"" << "%1/my jobs/a.QV4size";
    QTest::newRow("other letter case") << "%1/a.qv4SIZE" << "%1/a.qv4SIZE";
    QTest::newRow("four characters") << "a.QV" << "";
  }
  void commandLineFileLoadsWhenTheStartPageIsFirstShown() {
    QFETCH(QString, argument);
    QFETCH(QString, loaded);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("my jobs"));
    for (const char* name : {"a.QV4size", "my jobs/a.QV4size", "a.qv4SIZE"})
      QVERIFY(QFile(QDir(dir.path()).filePath(name)).open(QIODevice::WriteOnly));
    argument = argument.arg(dir.path());
    loaded = loaded.arg(dir.path());
    KeepCommandLineArgument(argument.toStdString());
    store_.loader = LoadSampleJob;
    Page* page = Start();
    QCOMPARE(store_.loaded.size(), std::size_t(loaded.isEmpty() ? 0 : 1));
    if (!loaded.isEmpty()) {
      QCOMPARE(QString::fromStdString(store_.loaded[0]), loaded);
      QCOMPARE(page->Text(kEndUser), QString("Loaded Utility"));
    }
    Reshow();  // later showings load nothing
    QCOMPARE(store_.loaded.size(), std::size_t(loaded.isEmpty() ? 0 : 1));
    QVERIFY(messages_.empty());
  }

  // A damaged file is bad input: a warning that names it, the job in memory stays and
  // the page shows it, whether the file came from "Open..." or the command line.
  void damagedOrMissingFileIsReportedAndThePageShowsTheJob_data() {
    QTest::addColumn<QString>("content");  // "missing": no such file
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("random bytes, opened") << "random" << false;
    QTest::newRow("random bytes, command line") << "random" << true;
    QTest::newRow("format letter, then random bytes") << "letter" << false;
    QTest::newRow("truncated copy, opened") << "truncated" << false;
    QTest::newRow("truncated copy, command line") << "truncated" << true;
    QTest::newRow("missing, command line") << "missing" << true;
  }
  void damagedOrMissingFileIsReportedAndThePageShowsTheJob() {
    QFETCH(QString, content);
    QFETCH(bool, commandLine);
    QTemporaryDir dir;
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    const QString saved = QDir(dir.path()).filePath("saved.QV4size");
    QVERIFY(SaveSizingFile(saved.toStdString()));
    QFile savedFile(saved);
    QVERIFY(savedFile.open(QIODevice::ReadOnly));
    const QByteArray whole = savedFile.readAll();
    QByteArray bytes;
    QRandomGenerator random(14);
    for (int i = 0; i < 4096; ++i) bytes += char(random.bounded(256));
    if (content == "letter") bytes = "a\r\n" + bytes;
    if (content == "truncated") bytes = whole.left(whole.size() / 2);
    const QString path = QDir(dir.path()).filePath("site 4.QV4size");
    if (content != "missing") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }

    Job().strEndUsr = "Job in memory";
    Job().Xray = true;
    FilePreferenceStore files;
    if (commandLine) KeepCommandLineArgument(path.toStdString());
    window_ = OpenMainWindow(files, 0);
    Page* page = window_->PageAt(0);
    if (!commandLine) {
      ChooseInOpenDialog(this, path);
      Click(page, kOpen);
    }
    QTRY_COMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::Warning);
    const QStringList lines = messages_[0].text.split('\n');
    if (content == "missing") {
      QCOMPARE(messages_[0].text,
               "Warning\nThe sizing file \"" + QDir::toNativeSeparators(path) + "\" was not found, so no job was loaded.");
    } else {
      QCOMPARE(lines.size(), 3);
      QCOMPARE(messages_[0].text, DamagedFileWarning(path, lines[2]));
      QVERIFY(!lines[2].isEmpty());  // the technical detail
    }
    QCOMPARE(Job().strEndUsr, std::string("Job in memory"));
    QCOMPARE(page->Text(kEndUser), QString("Job in memory"));
    QVERIFY(page->Checked(kHydro) && page->Checked(kXray));
    QCOMPARE(page->Text(kPipeMaterial), QString("Carbon steel (ultrasonic only)"));
    QVERIFY(!page->IsEnabled(kPipeSchedule));  // the job's turbine meter
  }

  void filesModuleLoadsWhatTheProgramSaved() {
    QTemporaryDir dir;
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());  // no preference files of the user's
    Job().strEndUsr = "Saved Utility";
    SetMaterial(cPipeMaterial::Othr1, "Monel");
    const QString saved = QDir(dir.path()).filePath("saved job.QV4size");
    QVERIFY(SaveSizingFile(saved.toStdString()));
    NewJob();
    KeepCommandLineArgument(("\"" + saved + "\"").toStdString());
    FilePreferenceStore files;
    window_ = OpenMainWindow(files, 0);
    Page* page = window_->PageAt(0);
    QCOMPARE(page->Text(kEndUser), QString("Saved Utility"));
    QCOMPARE(page->Text(kPipeMaterial), QString("Monel"));
    // A file that is no sizing file: the warning, and the job stays as it was.
    const QString foreign = QDir(dir.path()).filePath("foreign.QV4size");
    QFile file(foreign);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("b\r\nnot a sizing file\r\n");
    file.close();
    ChooseInOpenDialog(this, foreign);
    Click(page, kOpen);
    QCOMPARE(messages_.size(), std::size_t(1));
    // The loader's own words: the file, the line, the field and what is wrong.
    QCOMPARE(messages_[0].text,
             DamagedFileWarning(foreign, "\"" + foreign +
                                             "\", line 1, format letter: the file has format letter \"b\"; this program "
                                             "reads format \"a\" (the file names another version: please check the "
                                             "software version)"));
    QCOMPARE(Job().strEndUsr, std::string("Saved Utility"));
    QCOMPARE(page->Text(kEndUser), QString("Saved Utility"));
  }

  void loadersInternalErrorIsReportedAsADamagedFile() {
    // A sizing file without one of its sections raises the loader's internal error.
    store_.loader = [](const std::string&) -> bool { throw InternalError("GAS1", 9, "missing section DVALS"); };
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("broken.QV4size");
    QFile(file).open(QIODevice::WriteOnly);
    Page* page = Start();
    ChooseInOpenDialog(this, file);
    Click(page, kOpen);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::Warning);
    QCOMPARE(messages_[0].text, DamagedFileWarning(file, "GAS1 error 9: missing section DVALS"));
    // The next events are handled as usual.
    Click(page, kNace);
    QVERIFY(Job().NACE);
    TypeAndLeave(page, kEndUser, "Still here");
    QCOMPARE(Job().strEndUsr, std::string("Still here"));
    QCOMPARE(messages_.size(), std::size_t(1));
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  StartPageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "start_page_test.moc"
