// The page framework: a page is built from a static table of control descriptors
// (one row per control, created in table order, which is also the tab order),
// laid out in layout units (dialog units of the page font), and receives its
// events through one place that traps the program's internal error.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

class QPainter;

namespace qv4::ui {

enum class ControlKind {
  CheckBox,
  Radio,
  Push,
  Toggle,       // a push button that stays down
  NumericEdit,  // an edit with spin buttons
  ListView,     // report style: single selection, full-row select, grid lines, no sorting
  DropList,     // drop-down list, not editable
  EditCombo,    // editable combo box
  Label,
  Edit,
  Group,        // group box; its children are placed relative to its interior
  Tab,          // a tab control
};

// Label alignment (the extra value of a label; also the alignment of an edit).
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignRight = 2;
// Extra-value flag of an edit: a multi-line edit. Its limit counts a line break as two
// characters, as the job keeps it (CR LF).
inline constexpr int kMultiLine = 0x10;

// Identifier 0 marks a static control that is never looked up and raises no events.
inline constexpr std::uint32_t kNoId = 0;

// One control of a page. Rows are built with the helpers below, e.g.
//   Edit(111, 85, 0, 165, 12, 50)   Push(155, "Open...", 345, 5, 60, 18).Disabled()
struct ControlDesc {
  std::uint32_t id = kNoId;
  int x = 0, y = 0, w = 0, h = 0;      // layout units
  const char* tooltip = nullptr;        // none when null
  bool visible = true;
  bool enabled = true;
  ControlKind kind = ControlKind::Label;
  const char* label = nullptr;          // caption of buttons, labels and groups
  int limit = 0;                        // edits and editable combos: most characters, 0 = no limit
  int extra = 0;                        // label/edit: alignment (| kMultiLine); group: child count;
                                        // numeric edit: largest value
  std::span<const ControlDesc> children;  // group only: positions relative to the interior

  constexpr ControlDesc Disabled() const { ControlDesc d = *this; d.enabled = false; return d; }
  constexpr ControlDesc Tip(const char* text) const { ControlDesc d = *this; d.tooltip = text; return d; }
};

constexpr ControlDesc Make(ControlKind kind, std::uint32_t id, const char* label, int x, int y, int w,
                           int h, int limit = 0, int extra = 0) {
  ControlDesc d;
  d.id = id; d.kind = kind; d.label = label;
  d.x = x; d.y = y; d.w = w; d.h = h; d.limit = limit; d.extra = extra;
  return d;
}
constexpr ControlDesc CheckBox(std::uint32_t id, const char* label, int x, int y, int w, int h) {
  return Make(ControlKind::CheckBox, id, label, x, y, w, h);
}
constexpr ControlDesc Radio(std::uint32_t id, const char* label, int x, int y, int w, int h) {
  return Make(ControlKind::Radio, id, label, x, y, w, h);
}
constexpr ControlDesc Push(std::uint32_t id, const char* label, int x, int y, int w, int h) {
  return Make(ControlKind::Push, id, label, x, y, w, h);
}
constexpr ControlDesc Toggle(std::uint32_t id, const char* label, int x, int y, int w, int h) {
  return Make(ControlKind::Toggle, id, label, x, y, w, h);
}
constexpr ControlDesc NumericEdit(std::uint32_t id, int x, int y, int w, int h, int largest) {
  return Make(ControlKind::NumericEdit, id, nullptr, x, y, w, h, 0, largest);
}
constexpr ControlDesc ListView(std::uint32_t id, int x, int y, int w, int h) {
  return Make(ControlKind::ListView, id, nullptr, x, y, w, h);
}
// h is the height with the list dropped, as in a dialog template.
constexpr ControlDesc DropList(std::uint32_t id, int x, int y, int w, int h) {
  return Make(ControlKind::DropList, id, nullptr, x, y, w, h);
}
constexpr ControlDesc EditCombo(std::uint32_t id, int x, int y, int w, int h, int limit) {
  return Make(ControlKind::EditCombo, id, nullptr, x, y, w, h, limit);
}
constexpr ControlDesc Label(std::uint32_t id, const char* text, int x, int y, int w, int h,
                            int align = kAlignLeft) {
  return Make(ControlKind::Label, id, text, x, y, w, h, 0, align);
}
constexpr ControlDesc Edit(std::uint32_t id, int x, int y, int w, int h, int limit, int style = 0) {
  return Make(ControlKind::Edit, id, nullptr, x, y, w, h, limit, style);
}
constexpr ControlDesc Group(std::uint32_t id, const char* caption, int x, int y, int w, int h,
                            std::span<const ControlDesc> children = {}) {
  ControlDesc d = Make(ControlKind::Group, id, caption, x, y, w, h, 0, int(children.size()));
  d.children = children;
  return d;
}
constexpr ControlDesc TabControl(std::uint32_t id, int x, int y, int w, int h) {
  return Make(ControlKind::Tab, id, nullptr, x, y, w, h);
}

// The area every page is laid out on, in layout units.
inline constexpr int kPageWidthUnits = 415;
inline constexpr int kPageHeightUnits = 260;
// Offset of a group's interior from the group's top-left corner, in layout units
// (below the caption, inside the frame).
inline constexpr int kGroupInteriorX = 4;
inline constexpr int kGroupInteriorY = 9;

// Layout units of a font: x is a quarter of the average character width, y an
// eighth of the character height.
class LayoutUnits {
public:
  explicit LayoutUnits(const QFont& font);
  LayoutUnits(int averageCharWidth, int charHeight) : baseX_(averageCharWidth), baseY_(charHeight) {}

  int baseX() const { return baseX_; }
  int baseY() const { return baseY_; }
  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  int ToUnitsX(int pixels) const;  // rounds to the nearest unit
  int ToUnitsY(int pixels) const;
  QRect ToPixels(int x, int y, int w, int h) const;
  QSize PageSize() const { return {ToPixelsX(kPageWidthUnits), ToPixelsY(kPageHeightUnits)}; }

private:
  int baseX_;
  int baseY_;
};

// The font every page is laid out in.
QFont PageFont();

// Texts between the controls and the job. The job holds UTF-8; an entry longer than a
// job field is cut to its first capacity characters.
std::string ToJobText(const QString& text, std::size_t capacity);
QString FromJobText(std::string_view text);
// The number of characters of a text (a character outside the basic plane is one, not
// two UTF-16 units).
int CharacterCount(const QString& text);

enum class PageEvent { Created, Shown, Close, Control };
// "Changed" exists for completeness; the framework never delivers it since pages ignore it.
enum class ControlEvent { Clicked, SelectionChanged, LostFocus, GotFocus, Changed };

// Listeners told after a page has handled a user's event (a control event, a click or a
// key on a drawn page, a showing): the event may have changed the job or the
// preferences. A window that shows something computed from the job listens to follow
// it. AddJobListener returns the id that removes the listener.
int AddJobListener(std::function<void()> listener);
void RemoveJobListener(int id);
// Runs fn as a user's event that is no page's own (a shortcut of the main window, a
// choice in another window): the listeners are told once it is done.
void RunJobEvent(const std::function<void()>& fn);
// Commits the entry the user is typing, as leaving its field does: before the job is
// saved, replaced or closed by a key or a click that takes no focus.
void CommitFocusedEntry();

// A page of the main window. A page class passes its table and the name of its
// page procedure (used in internal-error boxes and in "<name>() invalid ctrlId"),
// and overrides the handlers it needs.
class Page : public QWidget {
public:
  Page(std::string procName, std::span<const ControlDesc> table, QWidget* parent = nullptr);
  ~Page() override;

  const std::string& procName() const { return procName_; }
  const LayoutUnits& units() const { return units_; }
  // Where the layout area's top-left corner lies in the page: a page with controls
  // keeps its layout area centred when it is larger than the area.
  QPoint origin() const { return origin_; }

  // The caption of field id: the text of the label row just before it in its table
  // ("Gravity" for the gravity edit); empty when there is none.
  QString FieldName(std::uint32_t id) const;

  // Makes the controls from the table and delivers "created". Called once.
  void Create();
  // Delivers "shown" (the main window calls it each time the page's tab is selected).
  void DeliverShown();
  // Delivers "close"; returns whether the page agrees.
  bool DeliverClose();
  // Runs fn as an event of this page: an internal error raised in it is shown in the
  // "Internal Error" box naming this page's procedure and the rest of fn is abandoned.
  void Deliver(const std::function<void()>& fn);

  // Access to controls by identifier; an unknown identifier raises the page's internal error.
  QWidget* Control(std::uint32_t id) const;
  ControlKind KindOf(std::uint32_t id) const;
  bool Has(std::uint32_t id) const { return controls_.count(id) != 0; }
  QString Text(std::uint32_t id) const;
  void SetText(std::uint32_t id, const QString& text);
  bool Checked(std::uint32_t id) const;
  void SetChecked(std::uint32_t id, bool on);
  int Selection(std::uint32_t id) const;        // -1 when nothing is selected
  void SetSelection(std::uint32_t id, int index);  // -1 clears the selection
  void SetItems(std::uint32_t id, const QStringList& items);  // lists and combos
  void SetColumns(std::uint32_t id, const QStringList& headings);  // list view
  void AddRow(std::uint32_t id, const QStringList& cells);         // list view
  void Enable(std::uint32_t id, bool on);
  bool IsEnabled(std::uint32_t id) const;
  // Sets the tooltip of control id, and of its caption: a label without identifier
  // just before it in its table.
  void SetTip(std::uint32_t id, const QString& text);
  // Delivers "lost focus" to the field that holds focusWidget (or is it); false when
  // it is none of this page's fields.
  bool CommitField(QWidget* focusWidget);

  // Raises "<procName>() invalid ctrlId": the answer of a handler to an identifier it does not know.
  [[noreturn]] void InvalidControl() const;

protected:
  virtual void OnCreated() {}
  virtual void OnShown() {}
  virtual bool OnClose() { return true; }
  virtual void OnControl(std::uint32_t id, ControlEvent event) {
    (void)event;
    (void)id;
    InvalidControl();
  }
  // Drawn pages (no table) may use these; they arrive through the same trap.
  virtual void OnPaint(QPainter& painter) { (void)painter; }
  virtual void OnMouseUp(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    (void)at; (void)button; (void)keys;
  }
  virtual void OnChar(const QString& text, Qt::KeyboardModifiers keys) { (void)text; (void)keys; }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Entry {
    QWidget* widget;
    ControlKind kind;
  };
  void MakeControls(std::span<const ControlDesc> table, QWidget* parent, QPoint origin,
                    QList<QWidget*>& focusChain);
  QWidget* MakeControl(const ControlDesc& d, QWidget* parent, QPoint origin);
  void Connect(const ControlDesc& d, QWidget* w);
  void SendControl(std::uint32_t id, ControlEvent event);
  const Entry& Find(std::uint32_t id) const;

  std::string procName_;
  std::span<const ControlDesc> table_;
  LayoutUnits units_;
  QPoint origin_;
  std::map<std::uint32_t, Entry> controls_;
  std::map<std::uint32_t, QWidget*> captions_;  // the caption label of a control, where it has one
  std::map<QObject*, std::uint32_t> focusIds_;  // widgets whose focus changes are control events
  bool created_ = false;
};

}  // namespace qv4::ui
