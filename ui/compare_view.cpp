#include "ui/compare_view.h"

#include "ui/dialogs.h"
#include "ui/page.h"

#include "sizing/catalogue.h"
#include "values/internal_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv4::ui {

namespace {

enum Column { kMeterColumn, kVerdictColumn, kMinColumn, kMaxColumn, kExtColumn, kVelocityColumn,
              kFourthColumn, kPressureColumn, kShareColumn, kColumnCount };

// A value in SI shown in the display unit of a job value, or "--" when not a number.
QString InUnitOf(double si, DVal dv, int places) { return FromJobText(uDVshowMKS(si, dv, places)); }

QString Heading(const char* title, DVal dv) {
  return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(title), FromJobText(uDVgetUnits(dv)));
}

QString CsvField(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
    return text;
  QString quoted = text;
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The share column: a bar filled to the share of the maximum flow, amber in the
// extended range and red beyond it, with the percentage over it.
class ShareBarDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!index.data(kShareRole).isValid()) {  // no share to draw: the text alone
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const double share = index.data(kShareRole).toDouble();
    const double extended = index.data(kExtendedRole).toDouble();
    const int margin = std::max(2, option.rect.height() / 6);
    const QRect track = option.rect.adjusted(margin, margin, -margin, -margin);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->setBrush(option.palette.color(QPalette::Base));
    painter->drawRect(track.adjusted(0, 0, -1, -1));
    if (std::isfinite(share) && share > 0.0) {
      const QColor colour = share <= 1.0 ? QColor(110, 180, 120) : share <= extended ? QColor(235, 180, 60)
                                                                                     : QColor(220, 90, 80);
      QRect fill = track.adjusted(1, 1, -1, -1);
      fill.setWidth(static_cast<int>(std::lround(fill.width() * std::min(share, 1.0))));
      painter->fillRect(fill, colour);
    }
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(track, Qt::AlignCenter, text);
    painter->restore();
  }
};

}  // namespace

QStyledItemDelegate* NewShareBarDelegate(QObject* parent) { return new ShareBarDelegate(parent); }

// The room a window has on its screen (the screen of its parent until it is shown): the
// screen's free area less an allowance for the frame the window manager adds.
QRect ScreenRoom(const QWidget& window) {
  constexpr int kFrameWidth = 16, kFrameHeight = 48;
  const QWidget* on = window.isVisible() || !window.parentWidget() ? &window : window.parentWidget();
  const QScreen* screen = on->screen() ? on->screen() : QGuiApplication::primaryScreen();
  if (!screen) return QRect(QPoint(0, 0), window.size());
  const QRect free = screen->availableGeometry();
  return {free.topLeft(), QSize(std::max(1, free.width() - kFrameWidth), std::max(1, free.height() - kFrameHeight))};
}


CompareTexts CompareTableTexts(const CandidateTable& table, const SizingState& job) {
  const bool sonic = GetMeterSpec(job.meter).IsSonic != 0;
  CompareTexts texts;
  texts.headings = {QStringLiteral("Meter"),
                    QStringLiteral("Verdict"),
                    Heading("Minimum flow", job.DV_qv),
                    Heading("Maximum flow", job.DV_qv),
                    Heading("Extended flow", job.DV_qv),
                    Heading("Velocity at maximum flow", job.DV_Vop),
                    sonic ? Heading("Velocity at minimum flow", job.DV_Vop)
                          : Heading("Pressure drop at maximum flow", job.DV_ppl),
                    Heading("Working pressure", job.DV_Pwork),
                    QStringLiteral("Share of range (%)")};
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const CandidateRow& row = table.rows[i];
    QString verdict = FromJobText(row.Verdict());
    if (row.Passes()) {
      verdict = static_cast<int>(i) == table.smallestPassing ? QStringLiteral("passes, smallest")
                                                             : QStringLiteral("passes");
      const std::string cautions = row.check.Words(false);
      if (!cautions.empty()) verdict += QStringLiteral(" (") + FromJobText(cautions) + QLatin1Char(')');
    }
    texts.rows.push_back({FromJobText(row.name + row.size).simplified(),
                          verdict,
                          InUnitOf(row.minFlow, job.DV_qv, 2),
                          InUnitOf(row.maxFlow, job.DV_qv, 2),
                          InUnitOf(row.extFlow, job.DV_qv, 2),
                          InUnitOf(row.velocity, job.DV_Vop, 2),
                          sonic ? InUnitOf(row.minFlowVelocity, job.DV_Vop, 2) : InUnitOf(row.pressureDrop, job.DV_ppl, 2),
                          row.workingPressureValid ? InUnitOf(row.workingPressure, job.DV_Pwork, 1)
                                                   : QStringLiteral("--"),
                          std::isfinite(row.share) ? QString::number(std::lround(row.share * 100.0))
                                                   : QStringLiteral("--")});
  }
  return texts;
}

QString CompareCsv(const CompareTexts& texts) {
  auto line = [](const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields) quoted << CsvField(field);
    return quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
  };
  QString csv = line(texts.headings);
  for (const QStringList& row : texts.rows) csv += line(row);
  return csv;
}

CompareView::CompareView(QWidget* parent, Chooser choose) : QWidget(parent, Qt::Window), choose_(std::move(choose)) {
  setObjectName(QString::fromLatin1(kCompareViewName));
  setWindowTitle(QStringLiteral("Compare sizes"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(PageFont());

  caption_ = new QLabel(this);
  caption_->setWordWrap(true);
  view_ = NewRowTable(this, kColumnCount);
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->setItemDelegateForColumn(kShareColumn, NewShareBarDelegate(view_));
  connect(view_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ChooseRow(row); });

  QHBoxLayout* buttons = CopyCloseButtons(this, QStringLiteral("Put the rows on the clipboard as CSV"), [this] { CopyRows(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption_);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);

  listener_ = AddJobListener([this] { ScheduleRefresh(); });
  Refresh();

  // Wide enough for every column, tall enough for the family's rows; then within the
  // screen's free area, at any desktop scale, the table scrolling inside.
  const QHeaderView* header = view_->horizontalHeader();
  int width = view_->frameWidth() * 2 + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int c = 0; c < kColumnCount; ++c) width += header->sectionSize(c);
  int height = header->sizeHint().height() + view_->frameWidth() * 2 + 4;
  for (int r = 0; r < view_->rowCount(); ++r) height += view_->rowHeight(r);
  view_->setMinimumSize(width, height);
  adjustSize();
  view_->setMinimumSize(0, 0);
  layout->activate();  // the window's least size no longer holds the whole table
  resize(size().boundedTo(ScreenRoom(*this).size()));

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void KeepOnScreen(QWidget& window) {
  const QRect room = ScreenRoom(window);
  QRect frame = window.frameGeometry();
  frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
  frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
  if (frame.topLeft() != window.frameGeometry().topLeft()) window.move(frame.topLeft());
}

void CompareView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  KeepOnScreen(*this);  // wholly on the screen, title bar and buttons too
}

CompareView::~CompareView() { RemoveJobListener(listener_); }

void CompareView::ScheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshPending_ = false;
    Refresh();
  });
}

void CompareView::Refresh() {
  try {
    table_ = EvaluateCandidates(Job(), UPrefs());
  } catch (const InternalError& error) {
    table_ = {};
    Show({});
    ReportInternalError(error, "CompareView");
    return;
  }
  Show(CompareTableTexts(table_, Job()));
}

void CompareView::Show(const CompareTexts& texts) {
  const SizingState& s = Job();
  caption_->setText(
      QStringLiteral("Every included %1 meter checked against the whole job: its actual flow runs from %2 to %3 %4. "
                     "Double-click a meter or press Enter to choose it.")
          .arg(GetMeterSpec(s.meter).IsSonic ? QStringLiteral("ultrasonic") : QStringLiteral("turbine"),
               InUnitOf(table_.leastFlow, s.DV_qv, 2), InUnitOf(table_.worstFlow, s.DV_qv, 2),
               FromJobText(uDVgetUnits(s.DV_qv))));

  // The row the user is on stays current; at first the job's meter is.
  const cMeter keep = view_->currentRow() >= 0 ? MeterOfRow(view_->currentRow()) : s.meter;
  QStringList headings = texts.headings;
  for (QString& heading : headings) heading.replace(QStringLiteral(" ("), QStringLiteral("\n("));
  view_->setHorizontalHeaderLabels(headings);
  view_->setRowCount(static_cast<int>(texts.rows.size()));
  const QColor current(255, 236, 150);
  for (int r = 0; r < view_->rowCount(); ++r) {
    const CandidateRow& row = table_.rows[static_cast<std::size_t>(r)];
    const bool isCurrent = row.meter == s.meter;
    for (int c = 0; c < kColumnCount; ++c) {
      QString text = texts.rows[static_cast<std::size_t>(r)][c];
      if (c == kShareColumn && text != QStringLiteral("--")) text += QStringLiteral(" %");
      auto* item = new QTableWidgetItem(text);
      item->setTextAlignment(c <= kVerdictColumn ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
      if (c == kVerdictColumn) item->setToolTip(FromJobText([&row] {
        std::string tip;
        for (const RangeFinding& f : row.check.findings) tip += (tip.empty() ? "" : "\n") + f.text;
        return tip;
      }()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      if (c == kShareColumn) {
        item->setData(kShareRole, row.share);
        item->setData(kExtendedRole, row.maxFlow > 0.0 ? row.extFlow / row.maxFlow : 1.0);
      }
      if (isCurrent) item->setBackground(current);
      if (r == table_.smallestPassing && c <= kVerdictColumn) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      if (!row.Passes() && c == kVerdictColumn) item->setForeground(QColor(170, 40, 30));
      view_->setItem(r, c, item);
    }
  }
  view_->resizeColumnsToContents();
  view_->resizeRowsToContents();
  view_->horizontalHeader()->setMinimumSectionSize(view_->fontMetrics().horizontalAdvance(QStringLiteral("100000 %")));
  view_->setColumnWidth(kShareColumn, std::max(view_->columnWidth(kShareColumn),
                                               view_->fontMetrics().horizontalAdvance(QStringLiteral("Share of range")) + 16));
  const int row = RowOfMeter(keep);
  if (row >= 0) view_->setCurrentCell(row, kMeterColumn);
}

cMeter CompareView::MeterOfRow(int row) const {
  if (row < 0 || row >= static_cast<int>(table_.rows.size())) return kNoMeter;
  return table_.rows[static_cast<std::size_t>(row)].meter;
}

int CompareView::RowOfMeter(cMeter meter) const {
  for (std::size_t i = 0; i < table_.rows.size(); ++i) {
    if (table_.rows[i].meter == meter) return static_cast<int>(i);
  }
  return -1;
}

void CompareView::ChooseRow(int row) {
  if (row < 0 || row >= static_cast<int>(table_.rows.size())) return;
  choose_(table_.rows[static_cast<std::size_t>(row)].meter);
  Refresh();
}

void CompareView::CopyRows() { QGuiApplication::clipboard()->setText(CompareCsv(CompareTableTexts(table_, Job()))); }

bool CompareView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && IsEnterPress(event)) {
    ChooseRow(view_->currentRow());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

QTableWidget* NewRowTable(QWidget* owner, int columns) {
  auto* table = new QTableWidget(0, columns, owner);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  table->installEventFilter(owner);  // Return and Enter act on the current row
  return table;
}

QHBoxLayout* CopyCloseButtons(QWidget* window, const QString& copyTip, const std::function<void()>& copy) {
  auto* copyButton = new QPushButton(QStringLiteral("Copy"), window);
  copyButton->setObjectName(QStringLiteral("Copy"));
  copyButton->setToolTip(copyTip);
  auto* close = new QPushButton(QStringLiteral("Close"), window);
  QObject::connect(copyButton, &QPushButton::clicked, window, copy);
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(copyButton);
  buttons->addWidget(close);
  return buttons;
}

bool IsEnterPress(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool SaveCompareScreenshot(Page& meterPage, const QString& path) {
  auto* button = qobject_cast<QAbstractButton*>(meterPage.Control(kCompareButtonId));
  if (!button) return false;
  if (!button->isEnabled()) return true;  // a job that cannot be sized: no window to picture
  button->click();
  auto* view = meterPage.findChild<QWidget*>(kCompareViewName);
  if (!view) return false;
  QCoreApplication::processEvents();
  const bool written = view->grab().save(path, "PNG");
  view->close();
  return written;
}

}  // namespace qv4::ui
