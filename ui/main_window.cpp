#include "ui/main_window.h"

#include "ui/compare_view.h"
#include "ui/dialogs.h"
#include "ui/graph_page.h"
#include "ui/help.h"
#include "ui/page.h"
#include "values/internal_error.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv4::ui {

namespace {

constexpr const char* kMainProc = "QVmainWndProc";
constexpr int kMeterTab = 2;
constexpr int kGraphTab = 3;

std::array<QWidget*, 7>& WizardTable() {
  static std::array<QWidget*, 7> table{};
  return table;
}

}  // namespace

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
  auto* main = dynamic_cast<MainWindow*>(WizardPage(0));
  QWidget* page = number > 0 ? WizardPage(number) : nullptr;
  if (!main || !page) throw qv4::InternalError("GoToPage() invalid page number");
  main->SelectPage(page);
}

void Quit() {
  if (QWidget* main = WizardPage(0)) main->close();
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

MainWindow* TheMainWindow() { return dynamic_cast<MainWindow*>(WizardPage(0)); }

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
  setWindowTitle(QStringLiteral("Qarvel 4"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(size);
  RegisterWizardPage(0, this);
  try {
    OnCreated();
  } catch (const qv4::InternalError& error) {
    ReportInternalError(error, kMainProc);
  }

  tabs_ = new QTabWidget(this);
  tabs_->setFont(PageFont());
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
}

MainWindow::~MainWindow() {
  for (QWidget*& entry : WizardTable()) entry = nullptr;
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
  return allWritten;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (Page* page = PageAt(tabs_->currentIndex())) page->DeliverShown();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  for (int i = 0; i < kPageCount; ++i) {
    if (Page* page = PageAt(i); page && !page->DeliverClose()) {
      event->ignore();
      return;
    }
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
