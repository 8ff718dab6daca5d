// The Units page driven as a user drives it: a unit typed or picked for a group and
// the refusal of a unit of another kind, the unit systems and how other pages follow
// them, the converter with its expressions and its two kinds of error, the unit list
// and its find box.
#include "page_driver.h"

#include "files/prefs_files.h"
#include "sizing/prefs.h"
#include "sizing/job_values.h"
#include "sizing/unit_groups.h"
#include "values/evaluator.h"
#include "values/units.h"

#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <map>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t {
  kUnitSystem = 107, kPressure = 108, kTemperature = 109, kDensity = 110, kVolumeFlow = 111,
  kMassFlow = 112, kVelocity = 113, kPressureLoss = 114,
  kValue1 = 101, kValue2 = 102, kUnit1 = 103, kUnit2 = 104, kForward = 105, kBack = 106,
  kUnitList = 115, kSavePrefs = 116, kFind = 117,
};

const std::map<std::uint32_t, UnitGroup> kComboGroups = {
    {kPressure, UnitGroup::StaticPressure}, {kTemperature, UnitGroup::Temperature},
    {kDensity, UnitGroup::Density},         {kVolumeFlow, UnitGroup::VolumeFlow},
    {kMassFlow, UnitGroup::MassFlow},       {kVelocity, UnitGroup::Velocity},
    {kPressureLoss, UnitGroup::PressureLoss}};

QStringList UnitsOf(UnitGroup group) {
  QStringList units;
  for (const JobDVal value : UnitGroupOf(group).members) units << QString::fromStdString(uDVgetUnits(Job().*value));
  return units;
}

}  // namespace

class UnitsPageTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  UnitsPageTest() : PageTestFixture(7) {}

private:
  QTemporaryDir dir_;
  std::map<std::string, std::string> units_;  // the job's display units before each case

  QTableWidget* List(Page* page) { return qobject_cast<QTableWidget*>(page->Control(kUnitList)); }

  QStringList VisibleSymbols(Page* page) {
    QTableWidget* list = List(page);
    QStringList shown;
    for (int row = 0; row < list->rowCount(); ++row)
      if (!list->isRowHidden(row)) shown << list->item(row, 0)->text();
    return shown;
  }

private slots:
  void initTestCase() { InitSizing(); }
  void init() {
    for (const JobValueRow& v : kJobDValRows) units_[std::string(v.symbol)] = uDVgetUnits(Job().*v.dval);
    SetDefaultPrefs();
    BeginCase();
    store_.userPrefsFile = dir_.filePath("UPref.QV4config").toStdString();
  }
  void cleanup() {
    EndCase();
    for (const JobValueRow& v : kJobDValRows) uDVsetUnits(units_[std::string(v.symbol)], Job().*v.dval);
  }

  void unitTypedForAGroup_data() {
    QTest::addColumn<uint>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");  // empty: accepted
    const auto row = [](const char* name, std::uint32_t combo, const char* typed, const char* warning) {
      QTest::newRow(name) << uint(combo) << QString(typed) << QString(warning);
    };
    row("mass flow in kg/hr", kMassFlow, "kg/hr", "");
    row("mass flow in psi", kMassFlow, "psi", "Mass flow units only, eg lbm/min (pounds-mass per minute)");
    row("temperature in C", kTemperature, "C", "");
    row("temperature in kg", kTemperature, "kg", "Temperature units only, eg F (Farenheit)");
    row("pressure with blanks around", kPressure, " bar ", "");
    row("pressure in ft", kPressure, "ft", "Pressure units only, eg psi (pounds per square inch)");
    row("density typed freely", kDensity, "kg/ft3", "");
    row("volume flow in kg", kVolumeFlow, "kg", "Flow units only, eg ft3/sec (feet per second)");
    row("velocity in letters", kVelocity, "fast", "Velocity units only, eg ft/sec (feet per second)");
    row("pressure loss emptied", kPressureLoss, "", "Pressure units only, eg inwc (inches water column)");
  }
  void unitTypedForAGroup() {
    QFETCH(uint, combo);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    const UnitGroup group = kComboGroups.at(combo);
    Page* page = OpenPage();
    const QStringList before = UnitsOf(group);
    const std::string keptInPrefs = UPrefs().*UnitGroupOf(group).prefsUnit;
    TypeAndLeave(page, combo, typed);
    const bool accepted = warning.isEmpty();
    QCOMPARE(messages_.size(), std::size_t(accepted ? 0 : 1));
    QCOMPARE(accepted ? QString() : messages_[0].text, accepted ? QString() : "Warning\n" + warning);
    QCOMPARE(UnitsOf(group), accepted ? QStringList(before.size(), typed.trimmed()) : before);
    QCOMPARE(UPrefs().*UnitGroupOf(group).prefsUnit, accepted ? typed.trimmed().toStdString() : keptInPrefs);
    QCOMPARE(page->Text(combo), UnitsOf(group)[0]);
  }

  void unitPickedFromTheList() {
    Page* page = OpenPage();
    QCOMPARE(qobject_cast<QComboBox*>(page->Control(kMassFlow))->count(), 6);
    Pick(page, kMassFlow, 2);  // kg/hr
    QCOMPARE(UnitsOf(UnitGroup::MassFlow), QStringList(3, "kg/hr"));
    QCOMPARE(page->Text(kMassFlow), QString("kg/hr"));
  }

  void unitSystemSetsEveryComboAndOtherPagesFollow() {
    Page* page = OpenPage();
    Pick(page, kUnitSystem, 2);
    QCOMPARE(UPrefs().unitSystem, 2u);
    const QStringList shown = {page->Text(kPressure), page->Text(kTemperature), page->Text(kDensity),
                               page->Text(kVolumeFlow), page->Text(kMassFlow), page->Text(kVelocity),
                               page->Text(kPressureLoss)};
    QCOMPARE(shown, QStringList({"bar", "C", "kg/m3", "m3/hr", "kg/hr", "m/sec", "mbar"}));
    QCOMPARE(uDVgetUnits(Job().DV_Pwork), std::string("bar"));
    Reshow();
    QCOMPARE(page->Text(kPressure), QString("bar"));
    QCOMPARE(page->Selection(kUnitSystem), 2);

    // The Prefs page shows its reference values in the new units, the Fluids page the
    // critical pressure in the system's unit.
    window_->tabs()->setCurrentIndex(kPrefsTab);
    Page* prefs = window_->PageAt(kPrefsTab);
    QCOMPARE(prefs->Text(253), QString("bar"));
    QCOMPARE(prefs->Text(250), QString::fromStdString(uDVgetValStr(Job().DV_Patm)));
    QCOMPARE(prefs->Text(255), QString("C"));
    window_->tabs()->setCurrentIndex(kFluidsTab);
    QCOMPARE(window_->PageAt(kFluidsTab)->Text(327), QString("kpa"));

    window_->tabs()->setCurrentIndex(kUnitsTab);
    Click(page, kSavePrefs);
    QFile file(dir_.filePath("UPref.QV4config"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    UPrefsBytes bytes{};
    const QByteArray read = file.readAll();
    QCOMPARE(read.size(), qsizetype(bytes.size()));
    std::copy(read.begin(), read.end(), bytes.begin());
    const UPrefsRecord saved = DecodeUPrefs(bytes);
    QCOMPARE(saved.unitSystem, 2u);
    QCOMPARE(saved.pressureUnit, std::string("bar"));
    QCOMPARE(saved.pressureLossUnit, std::string("mbar"));
  }

  void converterConvertsBothWays() {
    Page* page = OpenPage();
    TypeAndLeave(page, kValue1, "14.696");
    TypeAndLeave(page, kUnit1, "psi");
    TypeAndLeave(page, kUnit2, "kpa");
    Click(page, kForward);
    QCOMPARE(page->Text(kValue2), QString("101.325353"));
    QCOMPARE(UPrefs().convValue2, std::string("101.325353"));
    // An expression in the second value, a unit typed with blanks, then back.
    TypeAndLeave(page, kValue2, "2*(14.7+3)^2/SQRT(4)+ 86.71");
    TypeAndLeave(page, kUnit2, "b ar");
    QCOMPARE(page->Text(kUnit2), QString("bar"));
    QCOMPARE(page->Text(kValue2), QString("2*(14.7+3)^2/SQRT(4)+ 86.71"));  // kept as typed
    Click(page, kBack);
    QCOMPARE(page->Text(kValue1), QString("5801.509509"));  // 400 bar
    QVERIFY(messages_.empty());
    QCOMPARE(UPrefs().convUnit2, std::string("bar"));
    // The preferences file keeps 31 characters of a value: a longer expression is kept
    // there as the number it gives, the edit keeps it as typed.
    const QString sum = QString("1+").repeated(19) + "1";
    TypeAndLeave(page, kValue1, sum);
    QCOMPARE(page->Text(kValue1), sum);
    QCOMPARE(UPrefs().convValue1, std::string("20.0"));
  }

  void converterErrorsKeepTheTarget_data() {
    QTest::addColumn<uint>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("first");   // the first value shown after " > "
    QTest::addColumn<QString>("second");  // the second value shown after " > "
    const auto row = [](const char* name, std::uint32_t field, const char* typed, const char* message,
                        const char* first, const char* second) {
      QTest::newRow(name) << uint(field) << QString(typed) << QString(message) << QString(first) << QString(second);
    };
    // A refused expression gives way to the value in use, which then converts.
    const char* syntax = "Syntax error in expression or number.";
    row("expression syntax", kValue1, "2**3", syntax, "14.696", "101.325353");
    row("unbalanced parentheses", kValue1, "((2)", "Parentheses do not ballance.", "14.696", "101.325353");
    row("division by zero", kValue1, "1/0", "Division by zero.", "14.696", "101.325353");
    row("lower-case function", kValue1, "sqrt(4)", "Unknown function.", "14.696", "101.325353");
    row("too large", kValue1, "1e300*1e300", "The value is too large.", "14.696", "101.325353");
    row("decimal comma", kValue1, "1,5", syntax, "14.696", "101.325353");
    row("thousands separator", kValue1, "12,500", syntax, "14.696", "101.325353");
    // A conversion that fails keeps its target.
    row("units of another kind", kUnit2, "ft", "dimension error", "14.696", "7");
    row("unknown unit", kUnit1, "PSI", "undefined unit", "14.696", "7");
    row("two slashes", kUnit1, "m/s/s", "syntax error", "14.696", "7");
    row("no unit", kUnit1, "", "syntax error", "14.696", "7");
    row("result too large", kValue1, "1e305", "The result is too large.", "1e305", "7");
  }
  void converterErrorsKeepTheTarget() {
    QFETCH(uint, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Page* page = OpenPage();
    QCOMPARE(page->Text(kValue1), QString("14.696"));  // the stored converter entries
    QCOMPARE(page->Text(kUnit2), QString("kpa"));
    TypeAndLeave(page, kValue2, "7");
    TypeAndLeave(page, field, typed);
    Click(page, kForward);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::Warning);
    QCOMPARE(messages_[0].text, "Warning\n" + message);
    QCOMPARE(page->Text(kValue1), first);
    QCOMPARE(page->Text(kValue2), second);
  }

  void unitListShowsEveryGroupThenTheExpressions() {
    Page* page = OpenPage();
    QTableWidget* list = List(page);
    QCOMPARE(list->horizontalHeaderItem(0)->text(), QString("Unit"));
    QCOMPARE(list->horizontalHeaderItem(1)->text(), QString("Description"));
    QStringList headings;
    QStringList symbols;
    for (int row = 0; row < list->rowCount(); ++row) {
      const QString symbol = list->item(row, 0)->text();
      symbols << symbol;
      if (list->columnSpan(row, 0) == 2) {
        headings << symbol;
        QVERIFY(list->item(row, 0)->font().bold());
      }
    }
    QStringList expected;
    for (const UnitHelpGroup& group : UnitHelpGroups()) expected << group.heading;
    expected << QString::fromUtf8(EvalHelpHeading().data(), qsizetype(EvalHelpHeading().size()));
    QCOMPARE(headings, expected);
    QCOMPARE(headings.size(), 21);
    QCOMPARE(symbols.first(), QString("------Mass -----------------"));
    QCOMPARE(symbols[symbols.indexOf("------Mass density ---------") + 1], QString("api   [Formulaic]"));
    QCOMPARE(symbols[symbols.indexOf("------Length ---------------") + 1], QString("awg   [formulaic: length]"));
    QVERIFY(!symbols.filter("lphk").size());
    QVERIFY(symbols.contains("psi") && symbols.contains("kpa"));
    // 23 expression rows after their heading, then the five closing rows.
    const int expressions = int(symbols.indexOf("------ Expressions ---------"));
    QCOMPARE(symbols[expressions + 1], QString("+"));
    QCOMPARE(symbols[expressions + 23], QString("PI()"));
    QCOMPARE(list->rowCount(), expressions + 1 + 23 + 5);
    // Columns as wide as their contents.
    const QFontMetrics metrics(list->font());
    QVERIFY(list->columnWidth(0) >= metrics.horizontalAdvance("awg   [formulaic: length]"));
    QVERIFY(list->columnWidth(1) >= metrics.horizontalAdvance("Thousand British Thermal Unit (IT)"));
  }

  void findNarrowsTheList_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("a unit symbol") << "psi" << QStringList{"------Pressure -------------", "psi"}
                                   << QStringList{"------Mass -----------------", "kpa", "bar"};
    QTest::newRow("a group heading") << "flow" << QStringList{"------Volume flowrate ------", "cfm", "bpd"}
                                     << QStringList{"psi", "------Velocity -------------"};
    QTest::newRow("a description") << "kilogram" << QStringList{"------Mass -----------------", "kg"}
                                   << QStringList{"lbm", "------Length ---------------"};
    QTest::newRow("an expression") << "SQRT" << QStringList{"------ Expressions ---------", "SQRT()"}
                                   << QStringList{"ABS()", "------Mass -----------------"};
    QTest::newRow("nothing") << "zzz" << QStringList{} << QStringList{"psi", "------Mass -----------------"};
  }
  void findNarrowsTheList() {
    QFETCH(QString, find);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    Page* page = OpenPage();
    const int all = List(page)->rowCount();
    auto* line = qobject_cast<QLineEdit*>(page->Control(kFind));
    Focus(line);
    QTest::keyClicks(line, find);
    const QStringList visible = VisibleSymbols(page);
    for (const QString& symbol : shown) QVERIFY2(visible.contains(symbol), qPrintable(symbol));
    for (const QString& symbol : hidden) QVERIFY2(!visible.contains(symbol), qPrintable(symbol));
    QCOMPARE(visible.isEmpty(), shown.isEmpty());
    line->clear();
    QCOMPARE(VisibleSymbols(page).size(), all);
    QVERIFY(messages_.empty());
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  UnitsPageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "units_page_test.moc"
