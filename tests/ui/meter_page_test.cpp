// The Meter page driven as a user drives it: range entries with and without units,
// refused entries, the absolute pressures that follow the gauge ones, the selection
// buttons and their enabling by the ranges, the rows that follow the meter type, and
// the range check's findings in one warning.
#include "page_driver.h"

#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "tests/sizing/meters.h"

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t {
  kQbMin = 501, kQbMax = 511, kPgMin = 502, kPgMax = 512, kTfMin = 503, kTfMax = 513,
  kRateUnit = 518, kPressureUnit = 519, kTemperatureUnit = 520,
  kAuto = 533, kSmaller = 532, kBigger = 531, kCompare = 695, kMeterName = 534,
  kMaxRate = 546, kKFactor = 548, kBlades = 549, kSchedule = 544, kWorkPressure = 554, kWorkPressureUnit = 555,
  kKFactorLabel = 561, kBladesLabel = 562, kScheduleLabel = 563, kVerdict = 660,
};

constexpr double kPsi = 6894.757293168361;  // psi in Pa

QString Shown(DVal dv) { return QString::fromStdString(uDVgetValStr(dv)); }

}  // namespace

class MeterPageTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  MeterPageTest() : PageTestFixture(2) {}

private:
  Page* Meter() { return OpenPage(); }

private slots:
  void initTestCase() { InitSizing(); }
  void init() { BeginCase(); }
  void cleanup() { EndCase(); }

  void showsTheRangesTheirUnitsAndTheMeter() {
    Page* page = Meter();
    const SizingState& s = Job();
    QCOMPARE(page->Text(kQbMax), Shown(s.DV_Qbmax));
    QCOMPARE(page->Text(kPgMin), Shown(s.DV_PgMin));
    QCOMPARE(page->Text(kTfMax), Shown(s.DV_Tfmax));
    QCOMPARE(page->Text(kRateUnit), QString("ft3/min"));
    QCOMPARE(page->Text(kPressureUnit), QString("psi"));
    QCOMPARE(page->Text(kTemperatureUnit), QString("F"));
    QCOMPARE(page->Text(kMeterName), QString("Korvel T13 1 inch"));  // a new job's meter
    QVERIFY(page->Text(kMaxRate).startsWith("50.0") && page->Text(kMaxRate).endsWith("ft3/min"));
    QCOMPARE(page->Text(kBlades), QString("6"));
    QCOMPARE(page->Text(kWorkPressure), Shown(s.DV_Pwork));
    QCOMPARE(page->Text(kWorkPressureUnit), QString("psi"));
  }

  void rangeEntries_data() {
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("mks");  // the value stored when accepted
    QTest::newRow("50 bar as gauge maximum") << uint(kPgMax) << "50 bar" << true << 50e5;
    QTest::newRow("a plain number is in the shown unit") << uint(kPgMin) << "100" << true << 100 * kPsi;
    QTest::newRow("150 C as temperature maximum") << uint(kTfMax) << "150 C" << true << 423.15;
    QTest::newRow("flow with thousands") << uint(kQbMax) << "1,200" << true << 1200 * 0.00047194744326444047;
    QTest::newRow("letters") << uint(kQbMax) << "abc" << false << 0.0;
    QTest::newRow("negative gauge pressure") << uint(kPgMin) << "-5" << false << 0.0;
    QTest::newRow("a unit of mass") << uint(kTfMin) << "20 kg" << false << 0.0;
    QTest::newRow("empty") << uint(kTfMin) << "" << false << 0.0;
  }
  void rangeEntries() {
    QFETCH(uint, id);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, mks);
    Page* page = Meter();
    SizingState& s = Job();
    const DVal dv = id == kPgMax ? s.DV_PgMax : id == kPgMin ? s.DV_PgMin : id == kTfMax ? s.DV_Tfmax
                  : id == kTfMin ? s.DV_Tfmin : s.DV_Qbmax;
    const double before = uDVgetMKS(dv);
    s.GraphStale = false;
    TypeAndLeave(page, id, typed);
    if (accepted) {
      QVERIFY(messages_.empty());
      QVERIFY(qAbs(uDVgetMKS(dv) - mks) <= 1e-9 * mks);
      QVERIFY(s.GraphStale);
    } else {
      QCOMPARE(messages_.size(), std::size_t(1));
      QCOMPARE(messages_[0].kind, MsgKind::Warning);
      QCOMPARE(uDVgetMKS(dv), before);
    }
    // The edit shows the value in use, in the value's display unit.
    QCOMPARE(page->Text(id), Shown(dv));
    // The absolute pressures follow the gauge ones.
    QCOMPARE(uDVgetMKS(s.DV_Pfmax), uDVgetMKS(s.DV_PgMax) + uDVgetMKS(s.DV_Patm));
    QCOMPARE(uDVgetMKS(s.DV_Pfmin), uDVgetMKS(s.DV_PgMin) + uDVgetMKS(s.DV_Patm));
  }

  void selectionButtonsFollowTheRanges() {
    Page* page = Meter();
    for (std::uint32_t id : {kAuto, kSmaller, kBigger, kCompare}) QVERIFY(page->IsEnabled(id));
    TypeAndLeave(page, kQbMin, "500");  // above the maximum of 400: nothing to size
    QVERIFY(!SizeEnabled(Job()));
    for (std::uint32_t id : {kAuto, kSmaller, kBigger, kCompare}) QVERIFY(!page->IsEnabled(id));
    TypeAndLeave(page, kQbMax, "900");
    for (std::uint32_t id : {kAuto, kSmaller, kBigger, kCompare}) QVERIFY(page->IsEnabled(id));
    // A job that cannot be sized, shown afresh.
    uDVsetValStrTempUnits("F", "20", Job().DV_Tfmax);
    Reshow();
    for (std::uint32_t id : {kAuto, kSmaller, kBigger, kCompare}) QVERIFY(!page->IsEnabled(id));
    QVERIFY(messages_.empty());
  }

  void rowsFollowTheMeterType() {
    SelectMeter(Job(), qv4::meters::kT16);
    Page* page = Meter();
    for (std::uint32_t id : {kKFactorLabel, kKFactor, kBladesLabel, kBlades}) QVERIFY(page->IsEnabled(id));
    for (std::uint32_t id : {kScheduleLabel, kSchedule}) QVERIFY(!page->IsEnabled(id));
    // The device type becomes ultrasonic elsewhere; "Bigger" moves to the first size.
    SetMeterFamily(Job(), true);
    Click(page, kBigger);
    QCOMPARE(int(Job().meter), 27);
    QCOMPARE(page->Text(kMeterName), QString("Ulmar-6 6 inch"));
    for (std::uint32_t id : {kKFactorLabel, kKFactor, kBladesLabel, kBlades}) QVERIFY(!page->IsEnabled(id));
    for (std::uint32_t id : {kScheduleLabel, kSchedule}) QVERIFY(page->IsEnabled(id));
    QCOMPARE(page->Text(kKFactor), QString("--"));
  }

  void findingsShowInOneWarningInTheirOrder() {
    Page* page = Meter();
    TypeAndLeave(page, kQbMin, "0");           // nothing measures zero flow
    TypeAndLeave(page, kPgMax, "6000");        // above every turbine body rating
    TypeAndLeave(page, kTfMax, "500");         // above the turbines' temperature limit
    QVERIFY(messages_.empty());
    Click(page, kAuto);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::Warning);
    const QString text = messages_[0].text;
    const qsizetype zero = text.indexOf(QString(kMsgZeroFlow).trimmed()),
                    pressure = text.indexOf(QString(kMsgPressure).trimmed()),
                    hot = text.indexOf(QString(kMsgHighTemperature).trimmed());
    QVERIFY2(zero >= 0 && pressure > zero && hot > pressure, qPrintable(text));
    QVERIFY(page->Text(kVerdict).startsWith("Failed: zero flow, pressure rating, temperature"));
    QVERIFY(!text.contains('\r'));
    // A selection without findings shows nothing.
    messages_.clear();
    TypeAndLeave(page, kQbMin, "60");
    TypeAndLeave(page, kPgMax, "340");
    TypeAndLeave(page, kTfMax, "100");
    Click(page, kAuto);
    QVERIFY(messages_.empty());
    QCOMPARE(page->Text(kMeterName), QString("Korvel T13 1 inch"));
    QCOMPARE(page->Text(kVerdict), QString("Passed"));
  }
};

QTEST_MAIN(MeterPageTest)
#include "meter_page_test.moc"
