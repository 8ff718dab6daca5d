#include "ui/main_window.h"

#include "ui/batch_view.h"
#include "ui/compare_view.h"
#include "ui/dialogs.h"
#include "ui/graph_page.h"
#include "ui/help.h"
#include "ui/job_document.h"
#include "ui/page.h"
#include "ui/print_report.h"
#include "values/internal_error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qv4::ui {

namespace {

constexpr const char* kMainProc = "QVmainWndProc";

std::array<QWidget*, 7>& WizardTable() {
  static std::array<QWidget*, 7> table{};
  return table;
}

constexpr const char* kProgramTitle = "Qarvel 4";
// The help topics of the tabs, in tab order.
constexpr std::array<int, kPageCount> kTabHelpTopics = {kHelpStart,   kHelpFluids, kHelpMeter, kHelpGraph,
                                                        kHelpDetails, kHelpFinish, kHelpPrefs, kHelpUnits};
// How long a note stays in the status line.
constexpr int kStatusMs = 6000;

// The first sizing file among the files dragged over the window.
std::optional<QString> DraggedSizingFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return std::nullopt;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile() && IsSizingFileName(url.toLocalFile())) return url.toLocalFile();
  return std::nullopt;
}

}  // namespace

QString WindowTitleFor(const QString& path, bool changed) {
  QString title = QString::fromUtf8(kProgramTitle);
  if (!path.isEmpty()) title += " - " + QFileInfo(path).fileName();
  if (changed) title += " *";
  return title;
}

int HelpTopicOfTab(int index) {
  return index >= 0 && index < kPageCount ? kTabHelpTopics[std::size_t(index)] : kHelpFirstRun;
}

QSize MainWindowSize(int dx, int dy) {
  if (dx == 96) return {640, 480};
  double fw = 1.065;
  double fh = 1.0;
  if (dx <= 85) {
    fw = 1.1;
    fh = 0.9500000000000001;  // the double just above 0.95: 72 dpi gives 342, not 341
  } else if (dx <= 105) {
    fw = 1.03;
  }
  // Evaluated left to right as the rule is written; the products are truncated.
  return {int(std::trunc(dx / 96.0 * fw * 640)), int(std::trunc(dy / 96.0 * fh * 480))};
}

bool PlacementOnScreen(QPoint topLeft, QSize size, const QList<QRect>& screens) {
  // The strip along the top of the frame, where the title bar is.
  constexpr int kTitleStrip = 24;
  constexpr int kGripWidth = 48;
  constexpr int kGripHeight = 8;
  // Edges in 64 bits: a stored position near the largest integer must not wrap round
  // to a strip that seems to cover every screen.
  const qint64 left = topLeft.x(), top = topLeft.y();
  const qint64 right = left + size.width(), bottom = top + kTitleStrip;
  for (const QRect& screen : screens) {
    const qint64 seenWidth = std::min(right, qint64(screen.x()) + screen.width()) - std::max(left, qint64(screen.x()));
    const qint64 seenHeight = std::min(bottom, qint64(screen.y()) + screen.height()) - std::max(top, qint64(screen.y()));
    if (seenWidth >= kGripWidth && seenHeight >= kGripHeight) return true;
  }
  return false;
}

void RegisterWizardPage(int number, QWidget* window) {
  if (number < 0 || number >= int(WizardTable().size()))
    throw qv4::InternalError("RegisterWizardPage() invalid page number");
  WizardTable()[std::size_t(number)] = window;
}

QWidget* WizardPage(int number) {
  if (number < 0 || number >= int(WizardTable().size())) return nullptr;
  return WizardTable()[std::size_t(number)];
}

void GoToPage(int number) {
  auto* main = dynamic_cast<MainWindow*>(WizardPage(kMainWindowNumber));
  QWidget* page = number > 0 ? WizardPage(number) : nullptr;
  if (!main || !page) throw qv4::InternalError("GoToPage() invalid page number");
  main->SelectPage(page);
}

void Quit() {
  if (QWidget* main = WizardPage(kMainWindowNumber)) main->close();
}

bool WizardButtonEvent(const WizardButtons& buttons, std::uint32_t id, ControlEvent event) {
  if (id == kNoId || (id != buttons.help && id != buttons.back && id != buttons.next && id != buttons.quit))
    return false;
  if (event != ControlEvent::Clicked) return true;
  if (id == buttons.help) {
    ShowHelpTopic(buttons.helpTopic);
  } else if (id == buttons.back) {
    if (buttons.backPage > 0) GoToPage(buttons.backPage);
  } else if (id == buttons.next) {
    if (buttons.nextPage > 0) GoToPage(buttons.nextPage);
  } else {
    Quit();
  }
  return true;
}

MainWindow* TheMainWindow() { return dynamic_cast<MainWindow*>(WizardPage(kMainWindowNumber)); }

Page* MakeProgramPage(int index, QWidget* parent) {
  switch (index) {
    case 0: return MakeStartPage(parent);
    case 1: return MakeFluidsPage(parent);
    case 2: return MakeMeterPage(parent);
    case 3: return MakeGraphPage(parent);
    case 4: return MakeDetailsPage(parent);
    case 5: return MakeFinishPage(parent);
    case 6: return MakePrefsPage(parent);
    case 7: return MakeUnitsPage(parent);
    default: throw qv4::InternalError("MakeProgramPage() invalid page");
  }
}

MainWindow::MainWindow(QSize size, PreferenceStore& prefs, const PageFactory& pages)
    : prefs_(prefs) {
  setWindowTitle(QString::fromUtf8(kProgramTitle));
  setAttribute(Qt::WA_DeleteOnClose);
  setAcceptDrops(true);
  resize(size);
  RegisterWizardPage(kMainWindowNumber, this);
  try {
    OnCreated();
  } catch (const qv4::InternalError& error) {
    ReportInternalError(error, kMainProc);
  }

  tabs_ = new QTabWidget(this);
  tabs_->setFont(PageFont());
  // The status line sits beside the tabs, where it takes no room from the pages.
  status_ = new QLabel(tabs_);
  status_->setObjectName(QStringLiteral("StatusLine"));
  status_->setContentsMargins(0, 0, 6, 0);
  tabs_->setCornerWidget(status_, Qt::TopRightCorner);
  statusTimer_ = new QTimer(this);
  statusTimer_->setSingleShot(true);
  connect(statusTimer_, &QTimer::timeout, this, [this] {
    statusText_.clear();
    status_->clear();
    status_->setToolTip({});
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabs_);
  for (int i = 0; i < kPageCount; ++i) {
    Page* page = pages(i, tabs_);
    tabs_->addTab(page, QString::fromUtf8(kTabCaptions[std::size_t(i)]));
    page->Create();
  }
  tabs_->setCurrentIndex(0);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (Page* page = PageAt(index)) page->DeliverShown();
  });
  // The layout now knows the pages' layout area: the window is never smaller, and not
  // larger than the screen unless the area needs it.
  layout->activate();
  QSize fitted = size;
  if (QScreen* at = screen()) fitted = fitted.boundedTo(at->availableGeometry().size());
  resize(fitted.expandedTo(minimumSize()));

  MakeShortcuts();
  // A file dropped on any of the window's controls is the window's.
  qApp->installEventFilter(this);
  // The job as the pages made it is the new job, unchanged; the title follows every event.
  MarkJobUnchanged({});
  jobListener_ = AddJobListener([this] { UpdateTitle(); });
}

MainWindow::~MainWindow() {
  RemoveJobListener(jobListener_);
  for (QWidget*& entry : WizardTable()) entry = nullptr;
}

void MainWindow::MakeShortcuts() {
  const auto bind = [this](const QKeySequence& keys, const std::function<void()>& action) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, action] { RunAction(action); });
  };
  bind(QKeySequence(Qt::Key_F1), [this] { ShowHelpTopic(HelpTopicOfTab(tabs_->currentIndex())); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewJobAction(this); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenJobAction(this); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveJobAction(this); });
  bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveJobAsAction(this); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
    CommitFocusedEntry();
    PrintReport(this, tabs_->currentWidget()->size(), RenderReportPicture);
  });
  bind(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_PageUp),
       [this] { tabs_->setCurrentIndex((tabs_->currentIndex() + kPageCount - 1) % kPageCount); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_PageDown),
       [this] { tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % kPageCount); });
}

// A key or a drop acts as a user's event of the window: its internal errors are shown as
// a page's are, and the listeners follow the job afterwards.
void MainWindow::RunAction(const std::function<void()>& action) {
  RunJobEvent([&] {
    try {
      action();
    } catch (const qv4::InternalError& error) {
      ReportInternalError(error, kMainProc);
    }
  });
}

void MainWindow::UpdateTitle() { setWindowTitle(WindowTitleFor(JobFilePath(), JobHasUnsavedChanges())); }

void MainWindow::ShowStatus(const QString& text) {
  // The note takes only the room the tabs leave, so that no tab scrolls out of sight: a
  // long note is shortened in the middle and shown whole as its tip.
  statusText_ = text;
  const int room = std::max(0, tabs_->width() - tabs_->tabBar()->sizeHint().width() - 16);
  const QMargins margins = status_->contentsMargins();
  status_->setMaximumWidth(room);
  status_->setText(status_->fontMetrics().elidedText(text, Qt::ElideMiddle,
                                                     std::max(0, room - margins.left() - margins.right())));
  status_->setToolTip(status_->text() == text ? QString() : text);
  statusTimer_->start(kStatusMs);
}

QString MainWindow::StatusText() const { return statusText_; }

void MainWindow::RefreshCurrentPage() {
  if (Page* page = PageAt(tabs_->currentIndex())) page->DeliverShown();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  auto* drop = static_cast<QDropEvent*>(event);
  const std::optional<QString> file = DraggedSizingFile(drop->mimeData());
  if (!widget || widget->window() != this || !file) return QWidget::eventFilter(watched, event);
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  // Opened once the drop is over: the question about unsaved changes must not keep the
  // program the file came from waiting.
  if (type == QEvent::Drop)
    QTimer::singleShot(0, this, [this, path = *file] { RunAction([&] { OpenJobFileAction(this, path); }); });
  return true;
}

void MainWindow::OnCreated() {
  if (prefs_.LoadUserPrefs()) {
    if (prefs_.LoadWindowFile(record_)) {
      if (record_.height < 300) MessageBox(MsgKind::Information, QStringLiteral("Reverting to default settings."));
      // A position on a screen that is no longer there would put the window out of sight.
      QList<QRect> screens;
      for (const QScreen* s : QGuiApplication::screens()) screens << s->geometry();
      if (PlacementOnScreen({record_.left, record_.top}, size(), screens)) move(record_.left, record_.top);
    }
  } else {
    ShowHelpTopic(kHelpFirstRun);
  }
}

Page* MainWindow::PageAt(int index) const {
  return tabs_ ? dynamic_cast<Page*>(tabs_->widget(index)) : nullptr;
}

void MainWindow::SelectPage(QWidget* page) {
  if (tabs_->currentWidget() == page) {
    // Already selected: a repeated "go to" still refreshes it.
    if (auto* p = dynamic_cast<Page*>(page)) p->DeliverShown();
    return;
  }
  tabs_->setCurrentWidget(page);
}

bool MainWindow::SaveScreenshots(const QString& dir) {
  QDir().mkpath(dir);
  bool allWritten = true;
  for (int i = 0; i < kPageCount; ++i) {
    tabs_->setCurrentIndex(i);
    QCoreApplication::processEvents();
    if (i == kGraphTab) {  // the Graph page has three pictures: its title, the job's graph, the fractal
      allWritten = SaveGraphScreenshots(*this, dir) && allWritten;
      continue;
    }
    const QString path = QDir(dir).filePath(QString::fromUtf8(kTabCaptions[std::size_t(i)]) + ".png");
    allWritten = grab().save(path, "PNG") && allWritten;
    if (i == kMeterTab) allWritten = SaveCompareScreenshot(*PageAt(i), QDir(dir).filePath("Compare.png")) && allWritten;
  }
  if (const QString request = qEnvironmentVariable("QV4_SCREENSHOT_REQUEST"); !request.isEmpty()) {
    tabs_->setCurrentIndex(kStartTab);
    allWritten = SaveBatchScreenshot(this, request, QDir(dir).filePath("Batch.png")) && allWritten;
  }
  return allWritten;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (Page* page = PageAt(tabs_->currentIndex())) page->DeliverShown();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  CommitFocusedEntry();
  for (int i = 0; i < kPageCount; ++i) {
    if (Page* page = PageAt(i); page && !page->DeliverClose()) {
      event->ignore();
      return;
    }
  }
  bool goOn = false;
  RunAction([&] { goOn = SettleUnsavedChanges(this); });
  if (!goOn) {
    event->ignore();
    return;
  }
  const QRect frame = frameGeometry();
  record_.left = frame.left();
  record_.top = frame.top();
  record_.width = frame.width();
  record_.height = frame.height();
  record_.showState = isMinimized() ? 3 : isMaximized() ? 4 : 0;
  try {
    prefs_.SaveWindowFile(record_);
  } catch (const qv4::InternalError& error) {
    ReportInternalError(error, kMainProc);
  }
  event->accept();
}

}  // namespace qv4::ui
