#include "ui/batch_view.h"

#include "ui/dialogs.h"
#include "ui/job_document.h"
#include "ui/main_window.h"
#include "ui/page.h"

#include "batch/request.h"
#include "sheet/data_sheet_pdf.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "values/internal_error.h"

#include <QCheckBox>
#include <QStyledItemDelegate>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace qv4::ui {

namespace {

enum Column { kTagColumn, kMeterColumn, kVerdictColumn, kFlowColumn, kVelocityColumn, kPressureColumn,
              kMinShareColumn, kMaxShareColumn, kFindingsColumn, kColumnCount };

QString Figure(double x, int places) {
  return std::isfinite(x) ? QString::number(x, 'f', places) : QStringLiteral("--");
}

// What a row's verdict and findings say, in words.
// An error without the request's name, which the window shows above: "row N (line L), ...".
QString ErrorOf(const batch::RowResult& row) {
  const std::size_t place = row.error.find(", row ");
  return FromJobText(place == std::string::npos ? row.error : row.error.substr(place + 2));
}

QString FindingsOf(const batch::RowResult& row) {
  if (row.verdict == batch::RowVerdict::Error) return ErrorOf(row);
  QString text = FromJobText(row.check.Words(true));
  const QString cautions = FromJobText(row.check.Words(false));
  if (!cautions.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("caution: ") + cautions;
  return text;
}

QString TipOf(const batch::RowResult& row) {
  if (row.verdict == batch::RowVerdict::Error) return FromJobText(row.error);
  std::string tip;
  for (const RangeFinding& f : row.check.findings) tip += (tip.empty() ? "" : "\n") + f.text;
  return FromJobText(tip).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The job a request's rows start from: a new job, as "New" starts one. It keeps the
// window's reference values and display units (those of the preferences in force), and
// they reach the gases and the absolute pressures.
SizingState RequestStartJob() {
  SizingState start = Job();
  NewJob(start);
  BaseUpdate(start);
  GaugeToAbsolute(start);
  PointCalc(start);
  return start;
}

QString ChooseFolder(QWidget* parent, const QString& from) {
  QFileDialog dialog(parent, QStringLiteral("Folder for the sized rows"), from);
  dialog.setObjectName(QStringLiteral("FileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

CompareTexts BatchTableTexts(const std::vector<batch::RowResult>& rows) {
  CompareTexts texts;
  texts.headings = {QStringLiteral("Tag"),
                    QStringLiteral("Meter"),
                    QStringLiteral("Verdict"),
                    QStringLiteral("Worst-case flow (m3/hr)"),
                    QStringLiteral("Velocity (m/s)"),
                    QStringLiteral("Working pressure (bar g)"),
                    QStringLiteral("Share at minimum (%)"),
                    QStringLiteral("Share at maximum (%)"),
                    QStringLiteral("Findings")};
  for (const batch::RowResult& row : rows) {
    const bool sized = row.meter >= 0;
    texts.rows.push_back({FromJobText(row.tag),
                          sized ? FromJobText(row.meterName).simplified() : QStringLiteral("--"),
                          QString::fromLatin1(batch::VerdictName(row.verdict)),
                          sized ? Figure(row.worstFlow, 1) : QStringLiteral("--"),
                          sized ? Figure(row.velocity, 2) : QStringLiteral("--"),
                          sized ? Figure(row.workingPressure, 1) : QStringLiteral("--"),
                          sized ? Figure(row.minShare, 0) : QStringLiteral("--"),
                          sized ? Figure(row.maxShare, 0) : QStringLiteral("--"),
                          FindingsOf(row)});
  }
  return texts;
}

BatchView::BatchView(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QString::fromLatin1(kBatchViewName));
  setWindowTitle(QStringLiteral("Size a request"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(PageFont());

  auto* intro = new QLabel(
      QStringLiteral("A request lists one metering point per row: its tag, gas, ranges and meter family "
                     "(qv4cli batch --template prints the columns). Each row is sized as a job of its own; "
                     "its sizing file, and its data sheet when asked for, go into the folder with the summary."),
      this);
  intro->setWordWrap(true);

  request_ = new QLineEdit(this);
  request_->setObjectName(QStringLiteral("Request"));
  request_->setPlaceholderText(QStringLiteral("a CSV file, one row per tag"));
  folder_ = new QLineEdit(this);
  folder_->setObjectName(QStringLiteral("Folder"));
  folder_->setPlaceholderText(QStringLiteral("where the rows' files and the summary go"));
  connect(folder_, &QLineEdit::textEdited, this, [this] { folderChosen_ = true; });
  connect(request_, &QLineEdit::textEdited, this, [this](const QString& text) { SetRequest(text); });
  auto* browseRequest = new QPushButton(QStringLiteral("Browse\u2026"), this);
  auto* browseFolder = new QPushButton(QStringLiteral("Browse\u2026"), this);
  connect(browseRequest, &QPushButton::clicked, this, &BatchView::BrowseRequest);
  connect(browseFolder, &QPushButton::clicked, this, &BatchView::BrowseFolder);
  sheets_ = new QCheckBox(QStringLiteral("Data sheets too (PDF, on the paper of the preferences)"), this);
  sheets_->setObjectName(QStringLiteral("DataSheets"));

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("Request"), this), 0, 0);
  fields->addWidget(request_, 0, 1);
  fields->addWidget(browseRequest, 0, 2);
  fields->addWidget(new QLabel(QStringLiteral("Folder"), this), 1, 0);
  fields->addWidget(folder_, 1, 1);
  fields->addWidget(browseFolder, 1, 2);
  fields->addWidget(sheets_, 2, 1, 1, 2);
  fields->setColumnStretch(1, 1);

  start_ = new QPushButton(QStringLiteral("Size"), this);
  start_->setObjectName(QStringLiteral("Size"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("Cancel"));
  cancel_->setToolTip(QStringLiteral("Stop after the rows being sized; the summary lists the rows done"));
  cancel_->setEnabled(false);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progress_->setTextVisible(false);  // until a run starts
  progress_->setFormat(QStringLiteral("%v of %m rows"));
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  // Enter in either field sizes, as the default button of a dialog would.
  for (QLineEdit* field : {request_, folder_}) connect(field, &QLineEdit::returnPressed, this, [this] { Start(); });
  connect(cancel_, &QPushButton::clicked, this, &BatchView::Cancel);
  auto* run = new QHBoxLayout;
  run->addWidget(progress_, 1);
  run->addWidget(start_);
  run->addWidget(cancel_);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Status"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  view_ = NewRowTable(this, kColumnCount);
  view_->horizontalHeader()->setSectionResizeMode(kFindingsColumn, QHeaderView::Stretch);
  view_->setWordWrap(false);
  view_->setItemDelegateForColumn(kMaxShareColumn, NewShareBarDelegate(view_));
  connect(view_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OpenRow(row); });
  QStringList headings = BatchTableTexts({}).headings;
  for (QString& heading : headings) heading.replace(QStringLiteral(" ("), QStringLiteral("\n("));
  view_->setHorizontalHeaderLabels(headings);

  QHBoxLayout* buttons = CopyCloseButtons(this, QStringLiteral("Put the summary on the clipboard as CSV"), [this] { CopyRows(); });
  copy_ = findChild<QPushButton*>(QStringLiteral("Copy"));
  ShowRows();  // the columns as wide as their headings

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(fields);
  layout->addLayout(run);
  layout->addWidget(status_);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);

  poll_ = new QTimer(this);
  poll_->setInterval(100);
  connect(poll_, &QTimer::timeout, this, &BatchView::Poll);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  const int width = fontMetrics().horizontalAdvance(QLatin1Char('x')) * 130;
  resize(QSize(width, width * 5 / 8).boundedTo(ScreenRoom(*this).size()));
}

BatchView::~BatchView() {
  if (!worker_.joinable()) return;
  cancelled_ = true;
  worker_.join();
  SetRunning(false);
}

void BatchView::SetRequest(const QString& path) {
  if (request_->text() != path) request_->setText(path);
  if (folderChosen_ || path.isEmpty()) return;
  const QFileInfo file(path);
  folder_->setText(QDir(file.absolutePath()).filePath(file.completeBaseName() + QStringLiteral(" sized")));
}

void BatchView::SetFolder(const QString& path) {
  folder_->setText(path);
  folderChosen_ = true;
}

void BatchView::SetDataSheets(bool on) { sheets_->setChecked(on); }

void BatchView::BrowseRequest() {
  const FileDialogSpec spec{"Request", "Request (CSV)", "*.csv *.CSV *.txt", "", LastFolder(), ""};
  if (const std::optional<QString> path = AskOpenFile(this, spec)) {
    SetLastFolder(QFileInfo(*path).absolutePath());
    SetRequest(*path);
  }
}

void BatchView::BrowseFolder() {
  const QString from = folder_->text().isEmpty() ? LastFolder() : folder_->text();
  const QString chosen = ChooseFolder(this, QFileInfo::exists(from) ? from : QFileInfo(from).absolutePath());
  if (!chosen.isEmpty()) SetFolder(chosen);
}

bool BatchView::Start() {
  if (Running()) return false;
  const QString requestPath = request_->text().trimmed();
  const QString folder = folder_->text().trimmed();
  if (requestPath.isEmpty()) {
    MessageBox(MsgKind::Error, QStringLiteral("Choose the request to size: a CSV file, one row per tag."));
    return false;
  }
  if (folder.isEmpty()) {
    MessageBox(MsgKind::Error, QStringLiteral("Choose the folder the rows' files go into."));
    return false;
  }
  batch::RequestRead read = batch::LoadRequest(QFile::encodeName(requestPath).toStdString());
  if (!read.request) {
    MessageBox(MsgKind::Error, FromJobText(read.problem));
    return false;
  }
  std::error_code error;
  const std::string folderName = QFile::encodeName(folder).toStdString();
  std::filesystem::create_directories(folderName, error);
  if (error || !std::filesystem::is_directory(folderName)) {
    MessageBox(MsgKind::Error, QStringLiteral("Cannot make the folder \"%1\"%2")
                                   .arg(folder, error ? QStringLiteral(": ") + QString::fromStdString(error.message())
                                                      : QString()));
    return false;
  }
  CommitFocusedEntry();
  try {
    startJob_ = RequestStartJob();
  } catch (const InternalError& failure) {
    ReportInternalError(failure, "BatchView");
    return false;
  }
  runRequest_ = std::move(read.request);
  runFolder_ = folder;
  total_ = static_cast<int>(runRequest_->rows.size());
  done_ = 0;
  failed_ = 0;
  cancelled_ = false;
  finished_ = false;
  results_.clear();
  workerResults_.clear();
  ShowRows();
  progress_->setRange(0, std::max(1, total_));
  progress_->setTextVisible(true);
  progress_->setValue(0);
  status_->setText(QStringLiteral("Sizing %1 rows\u2026").arg(total_));
  started_ = std::chrono::steady_clock::now();
  SetRunning(true);

  batch::BatchOptions options;
  options.folder = folderName;
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (sheets_->isChecked()) options.sheet = sheet::RowSheetWriter(UPrefs().paper);
  options.progress = [this](int done, int failed) {
    done_ = done;
    failed_ = failed;
  };
  options.cancel = &cancelled_;
  worker_ = std::thread([this, options = std::move(options)] {
    try {
      workerResults_ = batch::RunBatch(*runRequest_, *startJob_, options);
    } catch (const std::exception& failure) {
      // A fault of the program: every row not sized says so, and the summary shows it.
      workerResults_.clear();
      batch::RowResult row;
      row.error = std::string("Internal Error: ") + failure.what();
      workerResults_.push_back(row);
    }
    finished_ = true;
  });
  poll_->start();
  return true;
}

void BatchView::Cancel() {
  if (!Running()) return;
  cancelled_ = true;
  cancel_->setEnabled(false);
  status_->setText(QStringLiteral("Cancelling: the rows being sized finish first\u2026"));
}

void BatchView::WaitForEnd() {
  while (Running()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (finished_) Poll();
  }
}

QString BatchView::status() const { return status_->text(); }

void BatchView::SetRunning(bool running) {
  start_->setEnabled(!running);
  cancel_->setEnabled(running);
  request_->setEnabled(!running);
  folder_->setEnabled(!running);
  sheets_->setEnabled(!running);
  // The pages wait while the rows are sized: the preferences and units they read stay put.
  if (MainWindow* main = TheMainWindow(); main && main->tabs()) main->tabs()->setEnabled(!running);
}

void BatchView::Poll() {
  if (!Running()) return;  // the run has ended already (the timer and a wait may both poll)
  if (finished_) {
    Finish();
    return;
  }
  const int done = done_, failed = failed_;
  progress_->setValue(done);
  if (cancelled_) return;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  QString text = QStringLiteral("%1 of %2 rows sized").arg(done).arg(total_);
  if (failed > 0) text += QStringLiteral(", %1 not sized").arg(failed);
  if (done > 0 && done < total_)
    text += QStringLiteral(", about %1 s left").arg(std::ceil(elapsed / done * (total_ - done)), 0, 'f', 0);
  status_->setText(text);
}

void BatchView::Finish() {
  poll_->stop();
  worker_.join();
  SetRunning(false);
  results_ = std::move(workerResults_);
  const bool cancelled = cancelled_;
  ShowRows();
  progress_->setValue(static_cast<int>(results_.size()));
  int count[4] = {};
  for (const batch::RowResult& row : results_) ++count[static_cast<int>(row.verdict)];
  QString text = cancelled ? QStringLiteral("Cancelled: %1 of %2 rows done").arg(results_.size()).arg(total_)
                           : QStringLiteral("%1 rows").arg(results_.size());
  text += QStringLiteral(": %1 passed, %2 with caution, %3 failed the range check, %4 not sized.")
              .arg(count[0]).arg(count[1]).arg(count[2]).arg(count[3]);
  const batch::SummaryWritten written =
      batch::WriteSummaryFiles(results_, QFile::encodeName(runFolder_).toStdString());
  if (written) {
    text += QStringLiteral(" The summary is in %1. Double-click a row to open its job.")
                .arg(QDir::toNativeSeparators(QDir(runFolder_).filePath(QStringLiteral("summary.csv"))));
  } else {
    text += QStringLiteral(" The summary could not be written: \"%1\": %2")
                .arg(QFile::decodeName(written.path.c_str()), FromJobText(written.result.reason));
  }
  status_->setText(text);
  runRequest_.reset();
  startJob_.reset();
  if (!written) MessageBox(MsgKind::Error, status_->text());
}

void BatchView::ShowRows() {
  const CompareTexts texts = BatchTableTexts(results_);
  view_->setRowCount(static_cast<int>(texts.rows.size()));
  for (int r = 0; r < view_->rowCount(); ++r) {
    const batch::RowResult& row = results_[static_cast<std::size_t>(r)];
    const bool passes = row.verdict == batch::RowVerdict::Passed || row.verdict == batch::RowVerdict::Caution;
    for (int c = 0; c < kColumnCount; ++c) {
      QString text = texts.rows[static_cast<std::size_t>(r)][c];
      if ((c == kMinShareColumn || c == kMaxShareColumn) && text != QStringLiteral("--")) text += QStringLiteral(" %");
      auto* item = new QTableWidgetItem(text);
      const bool words = c == kTagColumn || c == kMeterColumn || c == kVerdictColumn || c == kFindingsColumn;
      item->setTextAlignment(words ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
      if (c == kVerdictColumn || c == kFindingsColumn) item->setToolTip(TipOf(row));
      if (c == kMaxShareColumn && row.meter >= 0 && std::isfinite(row.maxShare)) {
        const double share = row.maxShare / 100.0;
        item->setData(kShareRole, share);
        // A row that passes with more than the maximum flow is in the extended range.
        item->setData(kExtendedRole, passes ? std::max(1.0, share) : 1.0);
      }
      if (!passes && (c == kVerdictColumn || c == kFindingsColumn)) item->setForeground(QColor(170, 40, 30));
      view_->setItem(r, c, item);
    }
  }
  for (int c = 0; c < kFindingsColumn; ++c) view_->resizeColumnToContents(c);
  const int most = fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60;
  for (int c = 0; c < kFindingsColumn; ++c) view_->setColumnWidth(c, std::min(view_->columnWidth(c), most));
  view_->setColumnWidth(kMaxShareColumn,
                        std::max(view_->columnWidth(kMaxShareColumn), fontMetrics().horizontalAdvance(QStringLiteral("100000 %")) + 16));
  copy_->setEnabled(!results_.empty());
}

void BatchView::OpenRow(int row) {
  if (row < 0 || row >= static_cast<int>(results_.size()) || Running()) return;
  const batch::RowResult& result = results_[static_cast<std::size_t>(row)];
  if (result.file.empty()) {
    MessageBox(MsgKind::Warning, QStringLiteral("This row has no job to open: %1").arg(FromJobText(result.error)));
    return;
  }
  const QString path = QDir(runFolder_).filePath(QFile::decodeName(result.file.c_str()));
  if (!OpenJobFileAction(this, path)) return;
  if (MainWindow* main = TheMainWindow()) {
    main->raise();
    main->activateWindow();
  }
}

void BatchView::CopyRows() { QGuiApplication::clipboard()->setText(CompareCsv(BatchTableTexts(results_))); }

void BatchView::closeEvent(QCloseEvent* event) {
  // Closing stops the run: the rows being sized finish, and the summary of those done is kept.
  if (Running()) {
    Cancel();
    WaitForEnd();
  }
  QWidget::closeEvent(event);
}

bool BatchView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && IsEnterPress(event)) {
    OpenRow(view_->currentRow());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

BatchView* OpenBatchView(QWidget* from) {
  QWidget* owner = TheMainWindow() ? static_cast<QWidget*>(TheMainWindow()) : from->window();
  auto* view = owner->findChild<BatchView*>(QString::fromLatin1(kBatchViewName), Qt::FindDirectChildrenOnly);
  if (!view) view = new BatchView(owner);
  view->show();
  KeepOnScreen(*view);
  view->raise();
  view->activateWindow();
  return view;
}

bool SaveBatchScreenshot(QWidget* from, const QString& request, const QString& path) {
  BatchView* view = OpenBatchView(from);
  view->SetRequest(request);
  view->SetFolder(QDir(QDir::tempPath()).filePath(QStringLiteral("qv4-request-picture")));
  if (!view->Start()) return false;
  view->WaitForEnd();
  if (view->table()->rowCount() > 0) view->table()->setCurrentCell(0, 0);
  QCoreApplication::processEvents();
  const bool written = view->grab().save(path, "PNG");
  view->close();
  return written;
}

}  // namespace qv4::ui
