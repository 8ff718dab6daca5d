// The "Size a request" window of the Start page: its rows are those `qv4cli batch` sizes
// from the same request, the pages wait while it runs, Cancel keeps the rows done, a
// double-click opens a row's job, and a request it cannot read is refused with the reason.
#include "page_driver.h"

#include "../cli/run_cli.h"

#include "batch/batch.h"
#include "files/sizing_file.h"
#include "sizing/sizing_state.h"
#include "ui/batch_view.h"
#include "ui/job_document.h"
#include "ui/main_window.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The example request with a row naming an unknown family and a tag used twice.
std::string ExampleRequest() {
  std::string text = ReadText(std::string(QV4_SOURCE_DIR) + "/docs/examples/request.csv");
  const std::string first = text.substr(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n') - 1);
  std::string badFamily = first;
  badFamily.replace(0, 6, "FT-901");
  badFamily.replace(badFamily.find(",turbine,"), 9, ",bellows,");
  return text + badFamily + "\n" + first + "\n";
}

}  // namespace

class BatchViewTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  BatchViewTest() : PageTestFixture(0) {}

private:
  QString folder_;

  // A scratch folder of the case's own, with the request written into it.
  QString WriteRequest(const std::string& text) {
    folder_ = QDir(QString::fromUtf8(QV4_BINARY_DIR)).filePath(QStringLiteral("batch-view-test/") +
                                                                 QString::fromLatin1(QTest::currentTestFunction()));
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
    const QString path = QDir(folder_).filePath(QStringLiteral("request.csv"));
    std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << text;
    return path;
  }

  BatchView* OpenView() {
    store_.loader = [](const std::string& path) { return bool(LoadQV4file(Job(), path)); };
    Page* page = OpenPage();
    Click(page, kBatchButtonId);
    auto* view = window_->findChild<BatchView*>(kBatchViewName);
    if (view && !QTest::qWaitForWindowExposed(view)) return nullptr;
    return view;
  }

  // The window, running the example request; none when it cannot start.
  BatchView* RunningExample() {
    const QString request = WriteRequest(ExampleRequest());
    BatchView* view = OpenView();
    if (!view) return nullptr;
    view->SetRequest(request);
    return view->Start() ? view : nullptr;
  }

private slots:
  void initTestCase() { InitSizing(); }
  void init() { BeginCase(); }
  void cleanup() { EndCase(); }

  void RowsAreThoseOfTheCommandLine() {
    const QString request = WriteRequest(ExampleRequest());
    BatchView* view = OpenView();
    QVERIFY(view);
    view->SetRequest(request);
    view->SetDataSheets(true);
    QVERIFY(view->Start());
    QVERIFY(!window_->tabs()->isEnabled());  // the pages wait
    view->WaitForEnd();
    QVERIFY(window_->tabs()->isEnabled());

    const std::string cliFolder = QFile::encodeName(QDir(folder_).filePath(QStringLiteral("cli"))).toStdString();
    const auto run = qv4::testing::RunCli({"batch", QFile::encodeName(request).toStdString(), "--out", cliFolder, "--jobs", "1"});
    QCOMPARE(run.status, 1);  // two rows are not sized
    const nlohmann::json cli = nlohmann::json::parse(ReadText(cliFolder + "/summary.json"));
    const std::string windowFolder = QFile::encodeName(QDir(folder_).filePath(QStringLiteral("request sized"))).toStdString();
    const nlohmann::json shown = nlohmann::json::parse(ReadText(windowFolder + "/summary.json"));
    QCOMPARE(shown.dump(), cli.dump());

    // The table a row per tag, as the summary has them.
    QTableWidget* table = view->table();
    QCOMPARE(table->rowCount(), static_cast<int>(cli.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
      QCOMPARE(table->item(r, 0)->text().toStdString(), cli[r]["tag"].get<std::string>());
      QCOMPARE(table->item(r, 2)->text().toStdString(), cli[r]["verdict"].get<std::string>());
    }
    QCOMPARE(table->item(4, 2)->text(), QStringLiteral("error"));
    QVERIFY(table->item(4, 8)->text().contains(QStringLiteral("column \"family\"")));
    QVERIFY(table->item(5, 8)->text().contains(QStringLiteral("already uses")));
    QVERIFY(view->status().startsWith(QStringLiteral("6 rows: ")));
    QVERIFY(view->status().contains(QStringLiteral("2 not sized")));
    // The sizing files are those of the command line, byte for byte.
    QCOMPARE(ReadText(windowFolder + "/FT-201.QV4size"), ReadText(cliFolder + "/FT-201.QV4size"));
    // With a data sheet for each row sized, and none for the rows that were not.
    QVERIFY(ReadText(windowFolder + "/FT-202.pdf").starts_with("%PDF-"));
    QVERIFY(!std::filesystem::exists(windowFolder + "/FT-901.pdf"));
  }

  void DoubleClickOpensTheRowsJob() {
    BatchView* view = RunningExample();
    QVERIFY(view);
    view->WaitForEnd();
    QTableWidget* table = view->table();
    table->scrollToItem(table->item(2, 0));
    const QPoint at = table->visualRect(table->model()->index(2, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(QFileInfo(JobFilePath()).fileName(), QStringLiteral("FT-201.QV4size"));
    QCOMPARE(QString::fromStdString(Job().strEndUsr), QStringLiteral("Northgas"));
    // A row that was not sized has no job: it says why, and the job stays.
    messages_.clear();
    view->OpenRow(4);
    QCOMPARE(messages_.size(), std::size_t{1});
    QVERIFY(messages_[0].text.contains(QStringLiteral("bellows")));
    QCOMPARE(QFileInfo(JobFilePath()).fileName(), QStringLiteral("FT-201.QV4size"));
  }

  void CancelKeepsTheRowsDone() {
    std::string text = ReadText(std::string(QV4_SOURCE_DIR) + "/docs/examples/request.csv");
    const std::string header = text.substr(0, text.find('\n') + 1);
    const std::string first = text.substr(header.size(), text.find('\n', header.size()) + 1 - header.size());
    std::string many = header;
    for (int i = 0; i < 3000; ++i) many += "T" + std::to_string(i) + first.substr(first.find(','));
    const QString request = WriteRequest(many);
    BatchView* view = OpenView();
    QVERIFY(view);
    view->SetRequest(request);
    QVERIFY(view->Start());
    view->Cancel();
    view->WaitForEnd();
    QVERIFY(window_->tabs()->isEnabled());
    QVERIFY(view->status().startsWith(QStringLiteral("Cancelled: ")));
    const auto rows = static_cast<int>(view->results().size());
    QVERIFY(rows < 3000);
    QCOMPARE(view->table()->rowCount(), rows);
    // The summary lists exactly the rows sized, and each has its file.
    const std::string folder = QFile::encodeName(QDir(folder_).filePath(QStringLiteral("request sized"))).toStdString();
    QCOMPARE(static_cast<int>(nlohmann::json::parse(ReadText(folder + "/summary.json")).size()), rows);
    for (const batch::RowResult& row : view->results()) QVERIFY(std::filesystem::exists(folder + "/" + row.file));
  }

  // Waiting for a run whose rows are all done, when the poll finishes it first (closing
  // the window does this), ends it once.
  void WaitingForARunThatHasEndedEndsItOnce() {
    BatchView* view = RunningExample();
    QVERIFY(view);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the rows end; no event is handled
    view->WaitForEnd();
    QVERIFY(view->status().startsWith(QStringLiteral("6 rows: ")));
    QVERIFY(window_->tabs()->isEnabled());
  }

  void UnreadableRequestIsRefusedWithItsReason() {
    const QString request = WriteRequest("meter,family\n15,turbine\n");
    BatchView* view = OpenView();
    QVERIFY(view);
    view->SetRequest(request);
    QVERIFY(!view->Start());
    QCOMPARE(messages_.size(), std::size_t{1});
    QVERIFY(messages_[0].text.contains(QStringLiteral("tag")));
    QVERIFY(window_->tabs()->isEnabled());
    view->SetRequest(QDir(folder_).filePath(QStringLiteral("missing.csv")));
    QVERIFY(!view->Start());
    QCOMPARE(messages_.size(), std::size_t{2});
    QVERIFY(messages_[1].text.contains(QStringLiteral("missing.csv")));
    QCOMPARE(view->table()->rowCount(), 0);
  }
};

QTEST_MAIN(BatchViewTest)
#include "batch_view_test.moc"
