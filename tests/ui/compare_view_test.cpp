// The Compare window of the Meter page: its rows are those of `qv4cli candidates`, a
// double-click or Enter chooses a meter exactly as "Bigger" would, building the table
// leaves the job as it was, and the table follows the job and the included meters.
#include "page_driver.h"

#include "../cli/run_cli.h"

#include "files/sizing_file.h"
#include "sizing/candidates.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "ui/compare_view.h"
#include "ui/job_document.h"

#include <QClipboard>
#include <QHeaderView>
#include <QTableWidget>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t { kPgMax = 512, kQbMax = 511, kBigger = 531, kCompare = 695, kMeterName = 534 };

bool Near(double a, double b) { return std::isfinite(a) ? std::fabs(a - b) <= 1e-9 * std::fabs(b) : !std::isfinite(b); }

double Number(const nlohmann::json& value) { return value.is_null() ? NAN : value.get<double>(); }

}  // namespace

class CompareViewTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  CompareViewTest() : PageTestFixture(2) {}

private:
  // The Meter page (opened unless page is given) with its Compare window open.
  CompareView* OpenCompare(Page*& page) {
    if (!page) page = OpenPage();
    Click(page, kCompare);
    auto* view = dynamic_cast<CompareView*>(page->findChild<QWidget*>(kCompareViewName));
    if (view && !QTest::qWaitForWindowExposed(view)) return nullptr;
    return view;
  }

  void DoubleClick(CompareView* view, int row) {
    QTableWidget* table = view->table();
    table->scrollToItem(table->item(row, 0));
    const QPoint at = table->visualRect(table->model()->index(row, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
  }

private slots:
  void initTestCase() { InitSizing(); }
  void init() { BeginCase(); }
  void cleanup() { EndCase(); }

  void rowsAreThoseOfTheCommandLine_data() {
    QTest::addColumn<bool>("ultrasonic");
    QTest::addColumn<int>("smallest");  // the smallest passing meter, -1 for none
    QTest::newRow("default job") << false << 8;
    QTest::newRow("ultrasonic job: the gas is too thin for every size") << true << -1;
  }
  void rowsAreThoseOfTheCommandLine() {
    QFETCH(bool, ultrasonic);
    QFETCH(int, smallest);
    if (ultrasonic) SetMeterFamily(true);
    Page* page = nullptr;
    CompareView* view = OpenCompare(page);
    QVERIFY(view);
    const auto run = qv4::testing::RunCli(ultrasonic ? std::initializer_list<std::string>{"candidates", "--family", "ultrasonic", "--json"}
                                                     : std::initializer_list<std::string>{"candidates", "--json"});
    QCOMPARE(run.status, 0);
    const auto rows = nlohmann::json::parse(run.out);
    const CandidateTable& table = view->candidates();
    QCOMPARE(table.rows.size(), rows.size());
    QCOMPARE(view->table()->rowCount(), int(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const CandidateRow& row = table.rows[i];
      const auto& cli = rows[i];
      const QByteArray where = QByteArray("row ") + QByteArray::number(int(i));
      QVERIFY2(int(row.meter) == cli["meter"].get<int>(), where);
      QVERIFY2(row.Passes() == cli["range_ok"].get<bool>(), where);
      std::vector<std::string> words;
      for (const RangeFinding& f : row.check.findings) words.push_back(f.word);
      QVERIFY2(words == cli["checks"].get<std::vector<std::string>>(), where);
      for (const auto& [mine, key] : {std::pair{row.minFlow, "min_flow"}, {row.maxFlow, "max_flow"},
                                      {row.extFlow, "ext_flow"}, {row.velocity, "velocity"}, {row.share, "share"}})
        QVERIFY2(Near(mine, Number(cli[key])), where + " " + key);
      QVERIFY2(Near(row.workingPressureValid ? row.workingPressure : NAN, Number(cli["working_pressure"])), where);
      // The window shows the row's meter and verdict.
      QVERIFY2(view->table()->item(int(i), 0)->text().startsWith(QString::fromStdString(cli["name"].get<std::string>())), where);
      QVERIFY2(view->table()->item(int(i), 1)->text().startsWith(row.Passes() ? "passes" : QString::fromStdString(words[0])), where);
    }
    // The current meter is highlighted (a placeholder is not listed) and the smallest
    // passing one marked.
    const int current = view->RowOfMeter(Job().meter);
    QCOMPARE(current >= 0, !ultrasonic);
    for (int r = 0; r < view->table()->rowCount(); ++r)
      QCOMPARE(view->table()->item(r, 0)->background().style() != Qt::NoBrush, r == current);
    QCOMPARE(table.smallestPassing < 0 ? -1 : int(table.rows[std::size_t(table.smallestPassing)].meter), smallest);
    QCOMPARE(view->table()->findItems("passes, smallest", Qt::MatchExactly).size(), smallest < 0 ? 0 : 1);
  }

  void choosingARowIsAChoiceByHandCheckedAsBiggerIs() {
    Page* page = OpenPage();
    TypeAndLeave(page, kPgMax, "2500");  // above every rating: every choice has findings
    const cMeter start = Job().meter;
    Click(page, kBigger);
    QCOMPARE(messages_.size(), std::size_t(1));
    const MessageRecord bigger = messages_[0];
    const cMeter next = Job().meter;
    QVERIFY(next != start);

    SelectMeter(start);
    Job().choice = cChoice::autoSelected;
    Job().GraphStale = false;
    messages_.clear();
    CompareView* view = OpenCompare(page);
    QVERIFY(view);
    DoubleClick(view, view->RowOfMeter(next));
    QCOMPARE(Job().meter, next);
    QCOMPARE(Job().choice, cChoice::manualSelected);
    QVERIFY(Job().GraphStale);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, bigger.kind);
    QCOMPARE(messages_[0].text, bigger.text);
    QCOMPARE(page->Text(kMeterName), QString::fromStdString(std::string(GetMeterSpec(next).name) + std::string(GetMeterSpec(next).size)));
    QCOMPARE(view->table()->currentRow(), view->RowOfMeter(next));

    // Enter on a row chooses it too.
    messages_.clear();
    view->table()->setCurrentCell(view->RowOfMeter(start), 0);
    QTest::keyClick(view->table(), Qt::Key_Return);
    QCOMPARE(Job().meter, start);
    QCOMPARE(messages_.size(), std::size_t(1));
  }

  void buildingTheTableLeavesTheJobAsItWas() {
    UpdateFluidProperties();
    const std::string before = JobSavedForm();
    Page* page = nullptr;
    CompareView* view = OpenCompare(page);
    QVERIFY(view);
    view->Refresh();
    QVERIFY(!view->candidates().rows.empty());
    QCOMPARE(JobSavedForm(), before);
  }

  void followsTheJobAndLeavesOutExcludedMeters() {
    ExcludeMeter(9);
    Page* page = nullptr;
    CompareView* view = OpenCompare(page);
    QVERIFY(view);
    QCOMPARE(view->RowOfMeter(cMeter{9}), -1);
    QCOMPARE(view->table()->rowCount(), 24);
    const double worst = view->candidates().worstFlow;
    TypeAndLeave(page, kQbMax, "800");
    QTRY_VERIFY(view->candidates().worstFlow > 1.5 * worst);
    IncludeMeter(9);
    page->DeliverShown();  // a page event: the window looks at the job again
    QTRY_COMPARE(view->table()->rowCount(), 25);
    QVERIFY(view->RowOfMeter(cMeter{9}) >= 0);

    // "Copy": the same rows as CSV.
    view->CopyRows();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 26);
    QVERIFY(lines[0].startsWith("Meter,Verdict,Minimum flow (ft3/min)"));
    QVERIFY(lines[1].startsWith(QString::fromStdString(view->candidates().rows[0].name)));
    QCOMPARE(lines[1].count(','), lines[0].count(','));
  }
};

QTEST_MAIN(CompareViewTest)
#include "compare_view_test.moc"
