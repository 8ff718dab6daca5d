// The Prefs page driven as a user drives it: the meter boxes and the catalogue rows
// they stand for, "All on"/"All off", a box unchecked and the next automatic
// selection, the reference conditions with their follow-up and refusals, the
// preparer's 63 characters, the range alerts and "Save prefs".
#include "page_driver.h"

#include "files/prefs_files.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/prefs.h"
#include "sizing/selection.h"
#include "tests/sizing/meters.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

#include <bit>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t {
  kKorvelGroup = 285, kBallGroup = 287, kWaferGroup = 286, kUlmarGroup = 288,
  kAtmospheric = 250, kBasePressure = 251, kBaseTemperature = 252,
  kRangeAlerts = 260, kPaper = 261, kPreparedBy = 256, kSavePrefs = 257,
};

std::uint32_t IdOf(const QWidget* w) { return w->objectName().toUInt(); }

// The caption a meter's box must carry, made from the meter's catalogue row.
QString ExpectedCaption(int meter) {
  const MeterSpec spec = GetMeterSpec(cMeter(meter));
  const QString name = QString::fromUtf8(spec.name.data(), qsizetype(spec.name.size()));
  const QString size = QString::fromUtf8(spec.size.data(), qsizetype(spec.size.size())).trimmed();
  if (IsKorvel(cMeter(meter))) return name.section(' ', 1) + " " + size;  // "Korvel T10" -> "T10"
  if (IsUlmar(cMeter(meter))) return size;
  if (name.contains("ball bearing")) return "Ball bearing " + size;
  QString kind = name.section(' ', -1);  // "Trevo wafer low" -> "Low range"
  kind[0] = kind[0].toUpper();
  return kind + " range " + size;
}

// Sets the text of an edit at once (characters no test key has, surrogate pairs) and leaves it.
void SetAndLeave(Page* page, std::uint32_t id, const QString& text) {
  auto* line = qobject_cast<QLineEdit*>(page->Control(id));
  QVERIFY(line);
  Focus(line);
  line->setText(text);
  QTest::keyClick(line, Qt::Key_Tab);
}

}  // namespace

class PrefsPageTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  PrefsPageTest() : PageTestFixture(6) {}

private:
  QTemporaryDir dir_;

  QString PrefsFile() const { return dir_.filePath("UPref.QV4config"); }

  UPrefsRecord SavedPrefs() {
    QFile file(PrefsFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    UPrefsBytes record{};
    if (bytes.size() != qsizetype(record.size())) return {};
    std::copy(bytes.begin(), bytes.end(), record.begin());
    return DecodeUPrefs(record);
  }

  // The page's meter boxes (every check box but "Range alerts").
  static QList<QCheckBox*> MeterBoxes(QWidget* within) {
    QList<QCheckBox*> boxes = within->findChildren<QCheckBox*>();
    boxes.removeIf([](QCheckBox* box) { return IdOf(box) == kRangeAlerts; });
    return boxes;
  }

private slots:
  void initTestCase() { InitSizing(); }
  void init() {
    // A new job keeps the reference conditions: put back those of the start-up.
    uDVsetValStrTempUnits("F", "60.0", Job().DV_Tbase);
    uDVsetValStrTempUnits("psi", "14.696", Job().DV_Pbase);
    uDVsetValStrTempUnits("psi", "14.696", Job().DV_Patm);
    SetDefaultPrefs();
    BeginCase();
    store_.userPrefsFile = PrefsFile().toStdString();
    QFile::remove(PrefsFile());
  }
  void cleanup() { EndCase(); }

  void everyMeterBoxStandsForItsCatalogueRow() {
    Page* page = OpenPage();
    const QList<QCheckBox*> boxes = MeterBoxes(page);
    QCOMPARE(boxes.size(), 37);
    std::uint64_t seen = 0;
    for (QCheckBox* box : boxes) {
      QVERIFY(box->isChecked());
      const std::uint64_t before = UPrefs().IncludeMeters;
      Click(page, IdOf(box));
      const std::uint64_t cleared = before & ~UPrefs().IncludeMeters;
      QCOMPARE(std::popcount(cleared), 1);
      const int meter = std::countr_zero(cleared);
      QCOMPARE(box->text().simplified(), ExpectedCaption(meter));
      seen |= cleared;
      Click(page, IdOf(box));
      QCOMPARE(UPrefs().IncludeMeters, before);
    }
    // Every row with a model, and neither "No meter" nor "No sonic".
    QCOMPARE(seen, UPrefsRecord::kAllMeters & ~((1ull << 0) | (1ull << 26)));
    // The boxes show the bits as they are when the page is shown.
    ExcludeMeter(MeterValue(qv4::meters::kT19));
    Reshow();
    for (QCheckBox* box : boxes) QCOMPARE(box->isChecked(), box->text().simplified() != ExpectedCaption(20));
  }

  void allOnAndAllOffActOnTheirGroupOnly_data() {
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("allOn");
    QTest::addColumn<uint>("allOff");
    QTest::addColumn<int>("count");
    QTest::newRow("Korvel turbines") << uint(kKorvelGroup) << 216u << 217u << 14;
    QTest::newRow("ball bearing turbines") << uint(kBallGroup) << 232u << 233u << 8;
    QTest::newRow("wafer turbines") << uint(kWaferGroup) << 222u << 223u << 3;
  }
  void allOnAndAllOffActOnTheirGroupOnly() {
    QFETCH(uint, group);
    QFETCH(uint, allOn);
    QFETCH(uint, allOff);
    QFETCH(int, count);
    Page* page = OpenPage();
    const QList<QCheckBox*> boxes = MeterBoxes(page->Control(group));
    QCOMPARE(boxes.size(), count);
    const std::uint64_t all = UPrefs().IncludeMeters;
    Click(page, allOff);
    const std::uint64_t groupBits = all & ~UPrefs().IncludeMeters;
    QCOMPARE(std::popcount(groupBits), count);
    for (QCheckBox* box : boxes) QVERIFY(!box->isChecked());
    for (QCheckBox* box : MeterBoxes(page)) QCOMPARE(box->isChecked(), !boxes.contains(box));

    // Saved even with the placeholder bits cleared, the file has them set.
    ExcludeMeter(0);
    ExcludeMeter(26);
    Click(page, kSavePrefs);
    QCOMPARE(store_.userPrefsWrites, 1);
    QCOMPARE(SavedPrefs().IncludeMeters, all & ~groupBits);

    Click(page, allOn);
    QCOMPARE(UPrefs().IncludeMeters, all);
    for (QCheckBox* box : boxes) QVERIFY(box->isChecked());
  }

  void anUncheckedMeterIsSkippedByTheNextAutomaticSelection() {
    Page* page = OpenPage();
    AutoSize(Job());
    const int first = int(GetMeter(Job()));
    QVERIFY(IsTurbine(cMeter(first)));
    QCheckBox* box = nullptr;
    for (QCheckBox* b : MeterBoxes(page))
      if (b->text().simplified() == ExpectedCaption(first)) box = b;
    QVERIFY(box);
    Click(page, IdOf(box));
    AutoSize(Job());
    const cMeter second = GetMeter(Job());
    QVERIFY(int(second) != first);
    QVERIFY(MeterIncluded(int(second)));
    QVERIFY(ExtActualFlow(second, Job().schedule, Job().material) >= WorstCaseActualFlow(Job()));
    QCOMPARE(Job().choice, cChoice::autoSelected);
  }

  void referenceConditionsCommitAndFollowUp_data() {
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("si");  // the value afterwards; 0: unchanged
    QTest::addColumn<QString>("warning");
    const auto row = [](const char* name, std::uint32_t id, const char* typed, double si, const char* warning) {
      QTest::newRow(name) << uint(id) << QString(typed) << si << QString(warning);
    };
    const double psi = 6894.757293168361;
    row("atmospheric pressure in bar", kAtmospheric, "1.01325 bar", 101325.0, "");
    row("atmospheric pressure in its unit", kAtmospheric, "14", 14 * psi, "");
    row("base temperature in C", kBaseTemperature, "15 C", 288.15, "");
    row("base pressure", kBasePressure, "14.73", 14.73 * psi, "");
    row("letters", kBaseTemperature, "warm", 0.0, "Base temp.: \"warm\" is not a number");
    row("decimal comma", kBasePressure, "14,7", 0.0, "Base pressure: \"14,7\" is not a number");
    row("beyond the limit", kBasePressure, "30", 0.0, "Base pressure: the value must be");
    row("unit of another kind", kAtmospheric, "5 F", 0.0, "Atmos. pressure: \"F\" is not a unit of pressure");
    row("empty", kAtmospheric, "", 0.0, "Atmos. pressure: the field is empty");
  }
  void referenceConditionsCommitAndFollowUp() {
    QFETCH(uint, id);
    QFETCH(QString, typed);
    QFETCH(double, si);
    QFETCH(QString, warning);
    Page* page = OpenPage();
    SizingState& s = Job();
    const DVal value = id == kAtmospheric ? s.DV_Patm : id == kBasePressure ? s.DV_Pbase : s.DV_Tbase;
    const double before = uDVgetMKS(value);
    const double baseDensity = BaseDensity(Job(), GetFluid(Job()));
    TypeAndLeave(page, id, typed);
    QCOMPARE(page->Text(id), QString::fromStdString(uDVgetValStr(value)));
    if (warning.isEmpty()) {
      QVERIFY(messages_.empty());
      QVERIFY(std::abs(uDVgetMKS(value) - si) <= 1e-9 * si);
    } else {
      QCOMPARE(messages_.size(), std::size_t(1));
      QVERIFY2(messages_[0].text.startsWith("Warning\n" + warning), qPrintable(messages_[0].text));
      QCOMPARE(uDVgetMKS(value), before);
    }
    // The absolute pressures and the gas's base state follow the reference values.
    QCOMPARE(uDVgetMKS(s.DV_Pfmin), uDVgetMKS(s.DV_PgMin) + uDVgetMKS(s.DV_Patm));
    QCOMPARE(uDVgetMKS(s.DV_Pfmax), uDVgetMKS(s.DV_PgMax) + uDVgetMKS(s.DV_Patm));
    const bool baseChanged = warning.isEmpty() && id != kAtmospheric;
    QCOMPARE(BaseDensity(Job(), GetFluid(Job())) != baseDensity, baseChanged);
  }

  void preparedByKeeps63Characters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QString accented = QString::fromUtf8("\xC3\xA9");        // one code point
    const QString combined = QString::fromUtf8("e\xCC\x81");       // e and a combining accent
    const QString astral = QString::fromUtf8("\xF0\x9D\x90\x80");  // outside the 16-bit plane
    const QString name = QString::fromUtf8("Jos\xC3\xA9 M\xC3\xBCller");
    QTest::newRow("short, with accents") << name << name;
    QTest::newRow("plain letters") << QString(70, 'x') << QString(63, 'x');
    QTest::newRow("accented letters") << accented.repeated(70) << accented.repeated(63);
    QTest::newRow("letters with combining accents") << combined.repeated(70) << combined.repeated(63);
    QTest::newRow("characters beyond 16 bits") << astral.repeated(70) << astral.repeated(63);
    QTest::newRow("exactly 63 after a space") << " " + QString(62, 'y') + "z" << " " + QString(62, 'y');
  }
  void preparedByKeeps63Characters() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Page* page = OpenPage();
    SetAndLeave(page, kPreparedBy, typed);
    QCOMPARE(QString::fromStdString(UPrefs().UserName), kept);
    QCOMPARE(page->Text(kPreparedBy), kept);
  }

  void savePrefsWritesTheChoicesWithTheReferenceValuesInKelvinAndPascal() {
    Page* page = OpenPage();
    TypeAndLeave(page, kBaseTemperature, "15 C");
    TypeAndLeave(page, kAtmospheric, "95 kpa");
    TypeAndLeave(page, kPreparedBy, "A. Engineer");
    Click(page, kRangeAlerts);
    QVERIFY(!UPrefs().RangeAlerts);
    QCOMPARE(page->Selection(kPaper), 0);  // the locale's paper
    Pick(page, kPaper, 2);
    QCOMPARE(UPrefs().paper, PaperSize::Letter);
    QCOMPARE(store_.userPrefsWrites, 0);  // nothing reaches the file before "Save prefs"
    Click(page, kSavePrefs);
    QVERIFY(messages_.empty());
    const UPrefsRecord saved = SavedPrefs();
    QCOMPARE(saved.formatMark, 'a');
    QCOMPARE(saved.baseTemperatureK, uDVgetMKS(Job().DV_Tbase));
    QVERIFY(std::abs(saved.baseTemperatureK - 288.15) < 1e-9);
    QCOMPARE(saved.atmosphericPressurePa, 95000.0);
    QCOMPARE(saved.basePressurePa, uDVgetMKS(Job().DV_Pbase));
    QCOMPARE(saved.UserName, std::string("A. Engineer"));
    QVERIFY(!saved.RangeAlerts);
    QCOMPARE(saved.paper, PaperSize::Letter);
    Click(page, kRangeAlerts);
    QVERIFY(UPrefs().RangeAlerts);
    Pick(page, kPaper, 0);
    QCOMPARE(UPrefs().paper, PaperSize::FromLocale);
  }

  void aFileThatCannotBeWrittenIsReported() {
    store_.userPrefsWritable = false;
    Page* page = OpenPage();
    Click(page, kSavePrefs);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::Warning);
    QVERIFY(messages_[0].text.contains("could not be saved"));
    // The store's reason (here a folder that is a file) is the message's second line.
    store_.userPrefsWritable = true;
    const QString blocker = dir_.filePath("blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    store_.userPrefsFile = (blocker + "/UPref.QV4config").toStdString();
    messages_.clear();
    Click(page, kSavePrefs);
    QCOMPARE(messages_.size(), std::size_t(1));
    QVERIFY2(messages_[0].text.endsWith("\n" + blocker + "/UPref.QV4config: Not a directory"), qPrintable(messages_[0].text));
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  PrefsPageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "prefs_page_test.moc"
