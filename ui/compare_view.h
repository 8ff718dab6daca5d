// The Compare window of the Meter page: every included meter of the job's family
// checked against the job, side by side, smallest first. The smallest passing meter
// is marked and the job's meter highlighted; a double-click or Enter on a row chooses
// that meter; "Copy" puts the rows on the clipboard as CSV; Escape closes it. It fits
// its screen at any desktop scale. The window follows the
// job while it is open and never changes it by itself.
#pragma once

#include "sizing/candidates.h"
#include "sizing/sizing_state.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QEvent;
class QHBoxLayout;
class QLabel;
class QObject;
class QStyledItemDelegate;
class QTableWidget;

namespace qv4::ui {

// The table's texts in the job's display units, shared by the window and its CSV:
// the column headings (with their units) and the cells of each row. The share of the
// range is a whole percentage.
struct CompareTexts {
  QStringList headings;
  std::vector<QStringList> rows;
};
CompareTexts CompareTableTexts(const CandidateTable& table, const SizingState& job);
// The texts as CSV, one line per row after the headings, fields quoted where needed.
QString CompareCsv(const CompareTexts& texts);

// The share-of-range cell: a bar filled to the share of the maximum flow (kShareRole,
// 1 = the maximum flow), amber up to the extended flow (kExtendedRole, over the maximum
// flow) and red beyond it, with the cell's text over it.
inline constexpr int kShareRole = Qt::UserRole;
inline constexpr int kExtendedRole = Qt::UserRole + 1;
QStyledItemDelegate* NewShareBarDelegate(QObject* parent);

// The room a window has on its screen (the screen of its parent until it is shown): the
// screen's free area less an allowance for the frame the window manager adds.
QRect ScreenRoom(const QWidget& window);
// Moves a shown window wholly onto its screen, title bar and buttons too.
void KeepOnScreen(QWidget& window);

// A read-only table of whole rows, one current at a time, its key presses watched by
// owner (see IsEnterPress); and the Copy and Close buttons at the foot of its window.
QTableWidget* NewRowTable(QWidget* owner, int columns);
QHBoxLayout* CopyCloseButtons(QWidget* window, const QString& copyTip, const std::function<void()>& copy);

// Whether an event is a press of Return or Enter (the keypad's): a table's rows act on it.
bool IsEnterPress(const QEvent* event);

// The object name of the window (a child of the Meter page) and the identifier of the
// Meter page's button that opens it.
inline constexpr const char* kCompareViewName = "CompareView";
inline constexpr std::uint32_t kCompareButtonId = 695;

class Page;
// Opens the Compare window of the Meter page as its button does, saves its picture to
// path and closes it; false when the picture could not be written. Nothing is written
// while the button is disabled.
bool SaveCompareScreenshot(Page& meterPage, const QString& path);

class CompareView : public QWidget {
public:
  // choose is called with the meter of the row the user chose.
  using Chooser = std::function<void(cMeter)>;
  CompareView(QWidget* parent, Chooser choose);
  ~CompareView() override;
  CompareView(const CompareView&) = delete;
  CompareView& operator=(const CompareView&) = delete;

  // Computes the table from the job and shows it.
  void Refresh();
  // The meter of a table row, and the row of a meter (-1 when it is not listed).
  cMeter MeterOfRow(int row) const;
  int RowOfMeter(cMeter meter) const;
  const CandidateTable& candidates() const { return table_; }
  QTableWidget* table() const { return view_; }
  // Chooses the meter of a row, as a double-click on it does.
  void ChooseRow(int row);
  // Puts the rows on the clipboard as CSV.
  void CopyRows();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void ScheduleRefresh();
  void Show(const CompareTexts& texts);

  Chooser choose_;
  CandidateTable table_;
  QLabel* caption_ = nullptr;
  QTableWidget* view_ = nullptr;
  int listener_ = 0;
  bool refreshPending_ = false;
};

}  // namespace qv4::ui
