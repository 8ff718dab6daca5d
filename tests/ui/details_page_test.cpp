// The Details page driven as a user drives it: the crosshair typed in any unit and
// refused when it is not a value, the results and texts that follow, what a typed
// value changes on the Graph page (a temperature the map, a flow or pressure only the
// crosshair), the meter-info rows of each device type, "--" with no meter, and alert
// texts that fit their boxes.
#include "graph_jobs.h"
#include "page_driver.h"

#include "ui/graph_page.h"

#include "sizing/catalogue.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

#include <QLabel>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t {
  kFlow = 703, kFlowUnit = 707, kPressure = 702, kPressureUnit = 706, kTemperature = 700, kTemperatureUnit = 705,
  kActualFlow = 712, kMassFlow = 713, kPositionAlert = 735, kRegimeAlert = 711, kFlowingDensity = 714,
  kCompressibility = 718, kRelativeDensity = 719, kModel = 710,
  kMaxGaugeCaption = 821, kBaseCaption = 823, kActualCaption = 825,
};
constexpr std::uint32_t kResults[] = {712, 713, 714, 715, 716, 717, 718, 719};
constexpr std::uint32_t kInfoLabels[] = {736, 737, 738, 739};
constexpr std::uint32_t kInfoValues[] = {722, 723, 724, 725};
constexpr std::uint32_t kInfoUnits[] = {730, 731, 732, 733};
constexpr std::uint32_t kCells[4][3] = {{800, 801, 802}, {803, 804, 805}, {806, 807, 808}, {810, 811, 812}};

constexpr double kPsi = 6894.757293168361;  // Pa

QString Shown(DVal dv) { return QString::fromStdString(uDVgetValStr(dv)).trimmed(); }
QString Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed(); }

QStringList Texts(Page* page, std::span<const std::uint32_t> ids) {
  QStringList texts;
  for (std::uint32_t id : ids) texts << page->Text(id);
  return texts;
}

}  // namespace

class DetailsPageTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  DetailsPageTest() : PageTestFixture(4) {}

private:
  Page* Details() { return OpenPage(); }

private slots:
  void initTestCase() { InitSizing(); }
  void init() { BeginCase(); }
  void cleanup() { EndCase(); }

  void showsThePointItsResultsAndTheMeter() {
    WideJob(13);  // a Korvel T16
    Page* page = Details();
    const SizingState& s = Job();
    QCOMPARE(page->Text(kFlow), Shown(s.DV_Qb));
    QCOMPARE(page->Text(kPressure), Shown(s.DV_Pf));
    QCOMPARE(page->Text(kTemperature), Shown(s.DV_Tf));
    QCOMPARE(Texts(page, std::array<std::uint32_t, 3>{kFlowUnit, kPressureUnit, kTemperatureUnit}), QStringList({"ft3/min", "psi", "F"}));
    QCOMPARE(page->Text(kActualFlow), Shown(s.DV_qv));
    QCOMPARE(page->Text(kMassFlow), Shown(s.DV_qm));
    QCOMPARE(page->Text(kFlowingDensity), Shown(s.DV_Rhof));
    QCOMPARE(page->Text(kCompressibility), Trimmed(RVgetValStr(s.RV_Zf)));
    QCOMPARE(page->Text(kRelativeDensity), Trimmed(RVgetValStr(s.RV_Gr)));
    QCOMPARE(page->Text(kModel), QString("Korvel T16"));
    QCOMPARE(Texts(page, kInfoLabels), QStringList({"Pressure drop", "Frequency", "Entrance velocity", "Rotor speed"}));
    QCOMPARE(Texts(page, kInfoValues),
             QStringList({Shown(s.DV_ppl), Trimmed(s.FreqStr), Shown(s.DV_Vop), Trimmed(s.RPMstr)}));
    QCOMPARE(Texts(page, kInfoUnits), QStringList({"inwc", "Hz", "ft/s", "RPM"}));
    std::string regime, position;
    PointTexts(regime, position);
    QCOMPARE(page->Text(kPositionAlert), Trimmed(position));
    QCOMPARE(page->Text(kRegimeAlert), Trimmed(regime));
    const CapacityTable cells = CapacityCells();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) QCOMPARE(page->Text(kCells[r][c]), Trimmed(cells[r][c]));
    QCOMPARE(page->Text(kMaxGaugeCaption), QString("std ft3/min at 300.0 psi gauge,"));
    QCOMPARE(page->Text(kBaseCaption), QString("std ft3/min at 14.7 psi absolute"));
    QCOMPARE(page->Text(kActualCaption), QString("actual ft3/min"));
    QVERIFY(messages_.empty());
  }

  void crosshairEntries_data() {
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("mks");  // the value stored when accepted
    QTest::addColumn<QString>("shown");
    QTest::newRow("pressure in bar while psi is shown") << uint(kPressure) << "10 bar" << true << 1e6 << "145.04";
    QTest::newRow("a plain number is in the shown unit") << uint(kPressure) << "200" << true << 200 * kPsi << "200.0";
    QTest::newRow("flow in m3/h") << uint(kFlow) << "360 m3/hr" << true << 0.1 << "211.89";
    QTest::newRow("temperature in C") << uint(kTemperature) << "20 C" << true << 293.15 << "68.0";
    QTest::newRow("letters") << uint(kFlow) << "lots" << false << 0.0 << "";
    QTest::newRow("a comma as decimal point") << uint(kPressure) << "1,5" << false << 0.0 << "";
    QTest::newRow("a temperature unit for a pressure") << uint(kPressure) << "20 C" << false << 0.0 << "";
    QTest::newRow("below absolute zero") << uint(kTemperature) << "-500 F" << false << 0.0 << "";
    QTest::newRow("empty") << uint(kTemperature) << "" << false << 0.0 << "";
  }
  void crosshairEntries() {
    QFETCH(uint, id);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, mks);
    QFETCH(QString, shown);
    Page* page = Details();
    SizingState& s = Job();
    const DVal dv = id == kPressure ? s.DV_Pf : id == kFlow ? s.DV_Qb : s.DV_Tf;
    const double before = uDVgetMKS(dv);
    TypeAndLeave(page, id, typed);
    if (accepted) {
      QVERIFY(messages_.empty());
      QVERIFY(qAbs(uDVgetMKS(dv) - mks) <= 1e-9 * mks);
      QCOMPARE(page->Text(id), shown);
    } else {
      QCOMPARE(messages_.size(), std::size_t(1));
      QCOMPARE(messages_[0].kind, MsgKind::Warning);
      QVERIFY2(messages_[0].text.contains(page->FieldName(id) + ": "), qPrintable(messages_[0].text));
      QCOMPARE(uDVgetMKS(dv), before);
    }
    // The edit shows the value in use and the results are those of the point.
    QCOMPARE(page->Text(id), Shown(dv));
    const double qv = uDVgetMKS(s.DV_qv);
    PointCalc();
    QCOMPARE(uDVgetMKS(s.DV_qv), qv);
    QCOMPARE(page->Text(kActualFlow), Shown(s.DV_qv));
  }

  // A temperature redraws the Graph page's map at its next painting, at that
  // temperature even after "Cold"; a pressure or a flow only moves its crosshair.
  void temperatureRedrawsTheMapWhilePressureAndFlowMoveTheCrosshair() {
    WideJob();
    Page* page = Details();
    GraphPage* graph = TheGraphPage();
    window_->tabs()->setCurrentIndex(3);
    graph->grab();  // the title
    QTest::mouseClick(graph, Qt::LeftButton, {}, GraphZoneRect(GraphZone::Cold, graph->size()).center());
    graph->grab();
    QCOMPARE(graph->selector(), TemperatureChoice::Cold);
    window_->tabs()->setCurrentIndex(4);

    int renders = graph->mapRenders();
    const QPoint before = graph->crosshair();
    TypeAndLeave(page, kPressure, "100");
    TypeAndLeave(page, kFlow, "1000");
    graph->grab();
    QCOMPARE(graph->mapRenders(), renders);
    const SizingState& s = Job();
    QCOMPARE(graph->crosshair(), ValueToPixel(graph->envelopeView(), graph->size(), uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf)));
    QVERIFY(graph->crosshair() != before);

    TypeAndLeave(page, kTemperature, "80");
    QVERIFY(s.GraphStale);
    QCOMPARE(graph->mapRenders(), renders);  // not before its next painting
    window_->tabs()->setCurrentIndex(3);
    graph->grab();
    QCOMPARE(graph->mapRenders(), renders + 1);
    QCOMPARE(graph->selector(), TemperatureChoice::Crosshair);
    QImage expected(graph->mapPicture().size(), QImage::Format_RGB32);
    PlotEnvelope(expected, graph->envelopeView(), JobEnvelopeScene(TemperatureChoice::Crosshair));
    QCOMPARE(graph->mapPicture(), expected);
    QVERIFY(messages_.empty());
  }

  void meterInfoRowsFollowTheDeviceType_data() {
    QTest::addColumn<int>("meter");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("results");
    const QStringList turbine = {"Pressure drop", "Frequency", "Entrance velocity", "Rotor speed"};
    const QStringList ultrasonic = {"Velocity at cross hair", "at min range", "at max range", "at ext'd range"};
    QTest::newRow("Korvel turbine") << 13 << turbine << true;
    QTest::newRow("Ulmar ultrasonic") << 27 << ultrasonic << true;
    QTest::newRow("no turbine chosen") << int(kNoMeter) << turbine << false;
    QTest::newRow("no ultrasonic meter chosen") << int(kNoSonic) << ultrasonic << false;
  }
  void meterInfoRowsFollowTheDeviceType() {
    QFETCH(int, meter);
    QFETCH(QStringList, labels);
    QFETCH(bool, results);
    SelectMeter(cMeter(meter));
    Page* page = Details();
    QCOMPARE(Texts(page, kInfoLabels), labels);
    QCOMPARE(Texts(page, kInfoUnits)[0], labels[0] == "Pressure drop" ? QString("inwc") : QString("ft/s"));
    QCOMPARE(page->Text(kModel), QString::fromUtf8(GetMeterSpec(cMeter(meter)).name));
    // With no meter every result, meter value and capacity reads "--".
    QCOMPARE(Texts(page, kResults) == QStringList(8, "--"), !results);
    QCOMPARE(Texts(page, kInfoValues) == QStringList(4, "--"), !results);
    QCOMPARE(Texts(page, kCells[3]) == QStringList(3, "--"), !results);
    QVERIFY(messages_.empty());
  }

  void ultrasonicMeterShowsItsVelocityLimits() {
    SelectMeter(cMeter(30));
    Page* page = Details();
    // The family's limits in ft/s, whatever the spool.
    QCOMPARE(Texts(page, kInfoValues), QStringList({Shown(Job().DV_Vop), "2.5", "100.0", "120.0"}));
  }

  // The longest texts (a turbine in its extended range, and beyond) wrap within their boxes.
  void alertTextsFitTheirBoxes_data() {
    QTest::addColumn<double>("flow");  // std ft3/min at 20 psig
    QTest::addColumn<QString>("regime");
    QTest::newRow("extended range") << 500.0 << "extended range";
    QTest::newRow("too high") << 900.0 << "too high";
    QTest::newRow("too low") << 1.0 << "too low";
  }
  void alertTextsFitTheirBoxes() {
    QFETCH(double, flow);
    QFETCH(QString, regime);
    WideJob(13);
    uDVsetValStrTempUnits("psi", "34.696", Job().DV_Pf);
    uDVsetMKS(flow * kAcfm, Job().DV_Qb);
    Page* page = Details();
    QVERIFY2(page->Text(kRegimeAlert).contains(regime), qPrintable(page->Text(kRegimeAlert)));
    for (std::uint32_t id : {kPositionAlert, kRegimeAlert}) {
      auto* label = static_cast<QLabel*>(page->Control(id));
      QVERIFY(label->wordWrap());
      QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
               qPrintable(QString("%1 needs %2 of %3").arg(label->text()).arg(label->heightForWidth(label->width()))
                              .arg(label->height())));
    }
  }
};

QTEST_MAIN(DetailsPageTest)
#include "details_page_test.moc"
