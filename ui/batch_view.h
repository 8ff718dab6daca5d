// The "Size a request" window of the Start page: a request for quotation (a CSV file, one
// row per tag) sized row by row into a folder as `qv4cli batch` sizes it, on every core,
// while a progress bar and a Cancel button show; then its summary as a table like the
// Compare window's, a row per tag. A double-click or Enter on a row opens that tag's job.
// The rows start as a new job of the window would (the preferences in force); while they
// are sized the pages wait, so that nothing the rows read changes under them.
#pragma once

#include "batch/batch.h"
#include "sizing/sizing_state.h"
#include "ui/compare_view.h"

#include <QString>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qv4::ui {

// The object name of the window and the identifier of the Start page's button.
inline constexpr const char* kBatchViewName = "BatchView";
inline constexpr std::uint32_t kBatchButtonId = 157;

// The summary table's texts: the column headings (with their units) and a row per tag.
CompareTexts BatchTableTexts(const std::vector<batch::RowResult>& rows);

class BatchView : public QWidget {
public:
  explicit BatchView(QWidget* parent);
  ~BatchView() override;
  BatchView(const BatchView&) = delete;
  BatchView& operator=(const BatchView&) = delete;

  // The request's file; a folder beside it is proposed while none was chosen.
  void SetRequest(const QString& path);
  void SetFolder(const QString& path);
  void SetDataSheets(bool on);
  // Reads the request and starts sizing its rows; false, with a message, when the
  // request cannot be read or the folder cannot be made.
  bool Start();
  // Rows not yet started are left out; the summary lists the rows sized.
  void Cancel();
  bool Running() const { return worker_.joinable(); }
  // Waits, handling events, until the run has ended and its summary is shown.
  void WaitForEnd();

  const std::vector<batch::RowResult>& results() const { return results_; }
  QTableWidget* table() const { return view_; }
  QString status() const;
  // Opens the job of a row (its sizing file), as a double-click on it does.
  void OpenRow(int row);
  // Puts the summary on the clipboard as CSV.
  void CopyRows();

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BrowseRequest();
  void BrowseFolder();
  void Poll();
  void Finish();
  void ShowRows();
  void SetRunning(bool running);

  QLineEdit* request_ = nullptr;
  QLineEdit* folder_ = nullptr;
  QCheckBox* sheets_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* copy_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QTableWidget* view_ = nullptr;
  QTimer* poll_ = nullptr;
  bool folderChosen_ = false;

  // The run: what the worker reads, and what it reports.
  std::optional<batch::Request> runRequest_;
  std::optional<SizingState> startJob_;
  QString runFolder_;
  std::thread worker_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int> done_{0};
  std::atomic<int> failed_{0};
  int total_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::vector<batch::RowResult> workerResults_;
  std::vector<batch::RowResult> results_;
};

// Opens the window (one at a time, brought to the front when it is open), a window of
// the main window so that it stays usable while the pages wait.
BatchView* OpenBatchView(QWidget* from);
// Opens the window on a request sized into a scratch folder, saves its picture to path
// and closes it; false when the picture could not be written.
bool SaveBatchScreenshot(QWidget* from, const QString& request, const QString& path);

}  // namespace qv4::ui
