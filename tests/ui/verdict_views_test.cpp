// One verdict everywhere: for the same job, the Meter page, the Compare window's row of
// the job's meter, the Details and Finish pages and the printed report say the same,
// whether the meter passes, passes with a caution or fails.
#include "page_driver.h"

#include "report/report.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "ui/compare_view.h"

#include <QTableWidget>

#include <sstream>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t { kCompare = 695, kMeterVerdict = 660, kDetailsVerdict = 741, kFinishVerdict = 407 };

// The report's "Range check" line, without its caption.
QString ReportVerdict() {
  std::ostringstream out;
  WriteReport(Job(), ReportMode::Text, "", out);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("Range check ");
    if (at != std::string::npos) return QString::fromStdString(line.substr(at + 12)).trimmed();
  }
  return {};
}

void SetRanges(const char* qbMin, const char* qbMax, const char* pgMax) {
  SizingState& s = Job();
  QVERIFY(uDVsetValStrTempUnits("ft3/min", qbMin, s.DV_Qbmin));
  QVERIFY(uDVsetValStrTempUnits("ft3/min", qbMax, s.DV_Qbmax));
  QVERIFY(uDVsetValStrTempUnits("psi", pgMax, s.DV_PgMax));
  GaugeToAbsolute(Job());
}

}  // namespace

class VerdictViewsTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  VerdictViewsTest() : PageTestFixture(2) {}

private slots:
  void initTestCase() { InitSizing(); }
  void init() { BeginCase(); }
  void cleanup() { EndCase(); }

  void everyViewShowsTheSameVerdict_data() {
    QTest::addColumn<QString>("qbMin");
    QTest::addColumn<QString>("qbMax");
    QTest::addColumn<QString>("pgMax");
    QTest::addColumn<int>("meter");
    QTest::addColumn<QString>("summary");
    QTest::newRow("passed") << "60" << "400" << "340" << 8 << "passed";
    QTest::newRow("extended range") << "60" << "516" << "340" << 8 << "passed, with caution: extended range";
    QTest::newRow("too big") << "200" << "1200" << "340" << 25 << "failed: too slow";
    QTest::newRow("too small") << "60" << "400" << "340" << 1 << "failed: too much velocity";
    QTest::newRow("flanges") << "150" << "400" << "900" << 8 << "failed: pressure rating";
  }
  void everyViewShowsTheSameVerdict() {
    QFETCH(QString, qbMin);
    QFETCH(QString, qbMax);
    QFETCH(QString, pgMax);
    QFETCH(int, meter);
    QFETCH(QString, summary);
    SetRanges(qPrintable(qbMin), qPrintable(qbMax), qPrintable(pgMax));
    UpdateFluidProperties(Job());
    SelectMeter(Job(), static_cast<cMeter>(meter));
    QCOMPARE(QString::fromStdString(JobVerdict(Job()).Summary()), summary);

    Page* page = OpenPage();
    QString capitalised = summary;
    capitalised[0] = capitalised[0].toUpper();
    QCOMPARE(page->Text(kMeterVerdict), capitalised);

    Click(page, kCompare);
    auto* view = dynamic_cast<CompareView*>(page->findChild<QWidget*>(kCompareViewName));
    QVERIFY(view);
    const int row = view->RowOfMeter(Job().meter);
    QVERIFY(row >= 0);
    // The Compare window also marks the smallest passing meter.
    const QString compared = view->table()->item(row, 1)->text().remove(", smallest");
    const RangeVerdict verdict = JobVerdict(Job());
    const QString cautions = QString::fromStdString(verdict.Words(false));
    const QString expected = !verdict.Passed()   ? QString::fromStdString(verdict.Words(true))
                             : cautions.isEmpty() ? QString("passes")
                                                  : "passes (" + cautions + ")";
    QCOMPARE(compared, expected);
    view->close();

    window_->tabs()->setCurrentIndex(kDetailsTab);
    QCOMPARE(window_->PageAt(kDetailsTab)->Text(kDetailsVerdict), capitalised);
    window_->tabs()->setCurrentIndex(kFinishTab);
    QCOMPARE(window_->PageAt(kFinishTab)->Text(kFinishVerdict), capitalised);
    QCOMPARE(ReportVerdict(), summary);
  }
};

QTEST_MAIN(VerdictViewsTest)
#include "verdict_views_test.moc"
