#include "ui/page.h"

#include "ui/dialogs.h"
#include "values/internal_error.h"
#include "values/text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QValidator>

#include <cmath>

namespace qv4::ui {

// ---- Layout units ----

LayoutUnits::LayoutUnits(const QFont& font) {
  // As dialog units are measured: the average width of the 52 letters, rounded to
  // whole pixels, and the full character height.
  const QFontMetrics metrics(font);
  const int letters =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = std::max(1, (letters / 26 + 1) / 2);
  baseY_ = std::max(1, metrics.height());
}

int LayoutUnits::ToPixelsX(int units) const { return int(std::lround(units * baseX_ / 4.0)); }
int LayoutUnits::ToPixelsY(int units) const { return int(std::lround(units * baseY_ / 8.0)); }
int LayoutUnits::ToUnitsX(int pixels) const { return int(std::lround(pixels * 4.0 / baseX_)); }
int LayoutUnits::ToUnitsY(int pixels) const { return int(std::lround(pixels * 8.0 / baseY_)); }

QRect LayoutUnits::ToPixels(int x, int y, int w, int h) const {
  return {ToPixelsX(x), ToPixelsY(y), ToPixelsX(w), ToPixelsY(h)};
}

namespace {

// Layout units of the classic dialog font at 96 pixels per inch, which the pages and
// the window size were drawn for.
constexpr int kDesignBaseX = 6;
constexpr int kDesignBaseY = 13;

// The desktop's font family (or its condensed form), at the largest size whose layout
// units are no larger than the design's, preferring the font that fills more height.
QFont ChoosePageFont() {
  const QFont desktop = QApplication::font();
  const double scale = QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 96.0
                           : 1.0;
  const double largest = desktop.pointSizeF() > 0 ? desktop.pointSizeF() : 9.0;
  const QString resolved = QFontInfo(desktop).family();  // "Sans Serif" names no font of its own
  QFont best = desktop;
  int bestX = 0, bestY = 0;
  for (const QString& family : {resolved, resolved + " Condensed"}) {
    if (!QFontDatabase::hasFamily(family)) continue;
    for (double points = largest; points >= 6.0; points -= 0.25) {
      QFont font(family);
      font.setPointSizeF(points);
      const LayoutUnits units(font);
      if (units.baseX() > kDesignBaseX * scale || units.baseY() > kDesignBaseY * scale) continue;
      if (units.baseY() > bestY || (units.baseY() == bestY && units.baseX() > bestX)) {
        best = font;
        bestX = units.baseX();
        bestY = units.baseY();
      }
      break;
    }
  }
  return best;
}

}  // namespace

QFont PageFont() {
  static const QFont font = ChoosePageFont();
  return font;
}

// ---- Texts ----

std::string ToJobText(const QString& text, std::size_t capacity) {
  const QByteArray utf8 = text.toUtf8();
  return qv4::CutText(std::string_view(utf8.constData(), std::size_t(utf8.size())), capacity);
}

QString FromJobText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

namespace {

// Whether the UTF-16 unit at i ends a pair that makes one character.
bool IsPairEnd(const QString& text, qsizetype i) {
  return i > 0 && i < text.size() && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
}

// The first n characters of text.
QString FirstCharacters(const QString& text, int n) {
  qsizetype end = 0;
  for (int k = 0; k < n && end < text.size(); ++k) end += IsPairEnd(text, end + 1) ? 2 : 1;
  return text.left(end);
}

// The text of a multi-line edit is kept with CR LF line breaks: a line break takes two
// of its characters there.
int KeptLength(const QString& text) { return CharacterCount(text) + int(text.count(QLatin1Char('\n'))); }
QString FirstKeptCharacters(const QString& text, int n) {
  qsizetype end = 0;
  for (int kept = 0; end < text.size();) {
    const int step = text[end] == QLatin1Char('\n') ? 2 : 1;
    if (kept + step > n) break;
    kept += step;
    end += IsPairEnd(text, end + 1) ? 2 : 1;
  }
  return text.left(end);
}

}  // namespace

int CharacterCount(const QString& text) {
  int count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) count += IsPairEnd(text, i) ? 0 : 1;
  return count;
}

// ---- Page ----

namespace {

// Height of the closed field of a combo box and of an edit line, in layout units.
constexpr int kFieldHeight = 12;
// Height of one item of a dropped list, in layout units.
constexpr int kItemHeight = 8;

Qt::Alignment AlignmentOf(int extra) {
  switch (extra & 3) {
    case kAlignCentre: return Qt::AlignHCenter;
    case kAlignRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

// A caption that does not fit its control: a check box or radio button first widens to
// the right within its parent; then the caption's font steps down, by at most 1.5
// points, until the caption fits.
void FitCaption(QWidget* w, ControlKind kind) {
  if (kind != ControlKind::CheckBox && kind != ControlKind::Radio && kind != ControlKind::Label) return;
  if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap()) return;
  if (kind != ControlKind::Label && w->sizeHint().width() > w->width()) {
    const int room = w->parentWidget()->width() - w->x() - w->parentWidget()->width() / 60 - 2;
    w->resize(std::max(w->width(), std::min(w->sizeHint().width(), room)), w->height());
  }
  QFont font = w->font();
  const double smallest = font.pointSizeF() - 1.5;
  while (w->sizeHint().width() > w->width() && font.pointSizeF() - 0.25 >= smallest) {
    font.setPointSizeF(font.pointSizeF() - 0.25);
    w->setFont(font);
  }
}

// A group box drawn as in a dialog: a plain frame with the caption on its top line.
class DialogGroupBox : public QGroupBox {
public:
  using QGroupBox::QGroupBox;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    painter.setPen(QPen(palette().color(QPalette::Mid), 1.0));
    // Half a pixel in from the edges: at a fractional scale (125 %, 150 %) a line on the
    // very edge may fall outside the pixels the box covers.
    painter.drawRect(QRectF(rect()).adjusted(0.5, top + 0.5, -0.5, -0.5));
    if (title().isEmpty()) return;
    const QRect caption(metrics.averageCharWidth(), 0, metrics.horizontalAdvance(title()) + 2, metrics.height());
    painter.fillRect(caption, palette().color(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
  }
};

// A line edit that holds what the user types or pastes to a number of characters. As in
// a dialog, only the user's own changes are held to it: a longer text the page writes,
// or a longer item chosen from a combo's list, shows whole, and the user may shorten it.
class LimitedLineEdit : public QLineEdit {
public:
  LimitedLineEdit(int limit, QWidget* parent) : QLineEdit(parent) { setValidator(new Limit(limit, this)); }

protected:
  bool event(QEvent* event) override {
    const bool user = IsUserEdit(event->type());
    if (user) ++userEditing_;
    const bool done = QLineEdit::event(event);
    if (user) --userEditing_;
    return done;
  }

private:
  static bool IsUserEdit(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::InputMethod || type == QEvent::Drop ||
           type == QEvent::MouseButtonRelease || type == QEvent::ContextMenu;
  }

  class Limit : public QValidator {
  public:
    Limit(int limit, LimitedLineEdit* edit) : QValidator(edit), limit_(limit), edit_(edit) {}
    State validate(QString& input, int& pos) const override {
      if (edit_->userEditing_ > 0) HoldToLimit(input, pos);
      accepted_ = input;
      return Acceptable;
    }

  private:
    // The user's change is what lies between the start and the end the text shares with
    // the text accepted before; of it, only what fits beside the kept characters stays.
    void HoldToLimit(QString& input, int& pos) const {
      qsizetype start = 0;
      while (start < input.size() && start < accepted_.size() && input[start] == accepted_[start]) ++start;
      if (start > 0 && IsPairEnd(input, start)) --start;
      qsizetype end = 0;
      while (end < input.size() - start && end < accepted_.size() - start &&
             input[input.size() - 1 - end] == accepted_[accepted_.size() - 1 - end])
        ++end;
      if (end > 0 && IsPairEnd(input, input.size() - end)) --end;
      const QString inserted = input.mid(start, input.size() - start - end);
      const int room = std::max(0, limit_ - (CharacterCount(input) - CharacterCount(inserted)));
      if (CharacterCount(inserted) <= room) return;
      const QString fits = FirstCharacters(inserted, room);
      input = input.left(start) + fits + input.right(end);
      pos = int(start + fits.size());
    }

    int limit_;
    LimitedLineEdit* edit_;
    mutable QString accepted_;  // the text last accepted
  };

  int userEditing_ = 0;
};

bool TakesFocusEvents(ControlKind kind) {
  return kind == ControlKind::Edit || kind == ControlKind::NumericEdit || kind == ControlKind::EditCombo;
}

}  // namespace

Page::Page(std::string procName, std::span<const ControlDesc> table, QWidget* parent)
    : QWidget(parent), procName_(std::move(procName)), table_(table), units_(PageFont()) {
  setFont(PageFont());
  setAutoFillBackground(true);
  // A page with controls is never smaller than its layout area, so no control is cut off.
  if (!table_.empty()) setMinimumSize(units_.PageSize());
}

Page::~Page() {
  // The controls die after this part of the page: they must not reach it any more.
  for (QObject* child : findChildren<QObject*>()) {
    child->removeEventFilter(this);
    disconnect(child, nullptr, this, nullptr);
  }
}

void Page::Create() {
  if (created_) return;
  created_ = true;
  Deliver([this] {
    QList<QWidget*> chain;
    MakeControls(table_, this, origin_, chain);
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    OnCreated();
  });
}

namespace {

std::map<int, std::function<void()>>& JobListeners() {
  static std::map<int, std::function<void()>> listeners;
  return listeners;
}

// Tells the listeners once the outermost event is handled (a handler may deliver
// another page's event, and a listener may act on the job through a page).
class JobEventScope {
public:
  JobEventScope() { ++depth_; }
  ~JobEventScope() {
    if (--depth_ > 0) return;
    const auto listeners = JobListeners();  // a listener may remove itself
    for (const auto& [id, listener] : listeners) {
      if (JobListeners().count(id)) listener();
    }
  }
  JobEventScope(const JobEventScope&) = delete;
  JobEventScope& operator=(const JobEventScope&) = delete;

private:
  static inline int depth_ = 0;
};

}  // namespace

int AddJobListener(std::function<void()> listener) {
  static int next = 0;
  JobListeners()[++next] = std::move(listener);
  return next;
}

void RemoveJobListener(int id) { JobListeners().erase(id); }

void RunJobEvent(const std::function<void()>& fn) {
  JobEventScope scope;
  fn();
}

void CommitFocusedEntry() {
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* w = focus; w; w = w->parentWidget())
    if (auto* page = dynamic_cast<Page*>(w)) {
      page->CommitField(focus);
      return;
    }
}

bool Page::CommitField(QWidget* focusWidget) {
  for (QObject* o = focusWidget; o && o != this; o = o->parent()) {
    const auto found = focusIds_.find(o);
    if (found == focusIds_.end()) continue;
    SendControl(found->second, ControlEvent::LostFocus);
    return true;
  }
  return false;
}

void Page::DeliverShown() {
  JobEventScope scope;
  Deliver([this] { OnShown(); });
}

bool Page::DeliverClose() {
  bool agreed = true;
  Deliver([&] { agreed = OnClose(); });
  return agreed;
}

void Page::Deliver(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const qv4::InternalError& error) {
    ReportInternalError(error, procName_);
  }
}

void Page::MakeControls(std::span<const ControlDesc> table, QWidget* parent, QPoint origin,
                        QList<QWidget*>& focusChain) {
  QWidget* caption = nullptr;
  for (const ControlDesc& d : table) {
    QWidget* w = MakeControl(d, parent, origin);
    if (d.kind == ControlKind::Label && d.id == kNoId) {
      caption = w;
    } else {
      if (caption && d.id != kNoId) captions_[d.id] = caption;
      caption = nullptr;
    }
    if (d.kind != ControlKind::Label && d.kind != ControlKind::Group) focusChain.append(w);
    if (d.kind == ControlKind::Group)
      MakeControls(d.children, w, QPoint(units_.ToPixelsX(kGroupInteriorX), units_.ToPixelsY(kGroupInteriorY)),
                   focusChain);
  }
}

QWidget* Page::MakeControl(const ControlDesc& d, QWidget* parent, QPoint origin) {
  const QString label = d.label ? QString::fromUtf8(d.label) : QString();
  QRect area = units_.ToPixels(d.x, d.y, d.w, d.h).translated(origin);
  QWidget* w = nullptr;
  switch (d.kind) {
    case ControlKind::CheckBox: w = new QCheckBox(label, parent); break;
    case ControlKind::Radio: w = new QRadioButton(label, parent); break;
    case ControlKind::Push: w = new QPushButton(label, parent); break;
    case ControlKind::Toggle: {
      auto* button = new QPushButton(label, parent);
      button->setCheckable(true);
      w = button;
      break;
    }
    case ControlKind::NumericEdit: {
      auto* spin = new QSpinBox(parent);
      spin->setRange(0, d.extra > 0 ? d.extra : 999999);
      w = spin;
      break;
    }
    case ControlKind::ListView: {
      auto* list = new QTableWidget(parent);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      list->setSelectionBehavior(QAbstractItemView::SelectRows);
      list->setEditTriggers(QAbstractItemView::NoEditTriggers);
      list->setShowGrid(true);
      list->setSortingEnabled(false);
      list->verticalHeader()->hide();
      list->setTabKeyNavigation(false);
      list->horizontalHeader()->setSectionsClickable(false);
      list->horizontalHeader()->setHighlightSections(false);
      list->verticalHeader()->setDefaultSectionSize(units_.ToPixelsY(10));
      w = list;
      break;
    }
    case ControlKind::DropList:
    case ControlKind::EditCombo: {
      auto* combo = new QComboBox(parent);
      if (d.kind == ControlKind::EditCombo) {
        combo->setLineEdit(d.limit > 0 ? new LimitedLineEdit(d.limit, combo) : new QLineEdit(combo));
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
      }
      combo->setMaxVisibleItems(std::max(5, (d.h - kFieldHeight) / kItemHeight));
      area.setHeight(std::max(units_.ToPixelsY(kFieldHeight), std::min(area.height(), combo->sizeHint().height())));
      combo->installEventFilter(this);
      w = combo;
      break;
    }
    case ControlKind::Label: {
      auto* text = new QLabel(label, parent);
      const bool oneLine = d.h <= kFieldHeight + 2;
      text->setAlignment(AlignmentOf(d.extra) | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
      text->setWordWrap(!oneLine);
      w = text;
      break;
    }
    case ControlKind::Edit: {
      if (d.extra & kMultiLine) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);  // as in a dialog: Tab moves on
        if (d.limit > 0) {
          const int limit = d.limit;
          connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit] {
            const QString text = memo->toPlainText();
            if (KeptLength(text) <= limit) return;
            const QSignalBlocker quiet(memo);
            memo->setPlainText(FirstKeptCharacters(text, limit));
            memo->moveCursor(QTextCursor::End);
          });
        }
        w = memo;
      } else {
        auto* line = d.limit > 0 ? new LimitedLineEdit(d.limit, parent) : new QLineEdit(parent);
        line->setAlignment(AlignmentOf(d.extra) | Qt::AlignVCenter);
        w = line;
      }
      break;
    }
    case ControlKind::Group: w = new DialogGroupBox(label, parent); break;
    case ControlKind::Tab: w = new QTabWidget(parent); break;
  }
  w->setGeometry(area);
  FitCaption(w, d.kind);
  if (d.tooltip) w->setToolTip(QString::fromUtf8(d.tooltip));
  w->setEnabled(d.enabled);
  w->setVisible(d.visible);
  w->setObjectName(QString::number(d.id));
  if (d.id != kNoId) {
    const auto [it, fresh] = controls_.try_emplace(d.id, Entry{w, d.kind});
    if (!fresh && (it->second.kind != ControlKind::Group || d.kind != ControlKind::Group))
      throw qv4::InternalError(procName_ + "() duplicate ctrlId");
    if (fresh) Connect(d, w);
  }
  return w;
}

void Page::Connect(const ControlDesc& d, QWidget* w) {
  const std::uint32_t id = d.id;
  switch (d.kind) {
    case ControlKind::CheckBox:
    case ControlKind::Radio:
    case ControlKind::Push:
    case ControlKind::Toggle:
      connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this,
              [this, id] { SendControl(id, ControlEvent::Clicked); });
      break;
    case ControlKind::ListView:
      connect(static_cast<QTableWidget*>(w), &QTableWidget::itemSelectionChanged, this,
              [this, id] { SendControl(id, ControlEvent::SelectionChanged); });
      break;
    case ControlKind::DropList:
      connect(static_cast<QComboBox*>(w), &QComboBox::activated, this,
              [this, id] { SendControl(id, ControlEvent::SelectionChanged); });
      break;
    case ControlKind::EditCombo: {
      auto* combo = static_cast<QComboBox*>(w);
      // The chosen item's text is in the edit field before the page hears of the change.
      connect(combo, &QComboBox::activated, this, [this, id, combo](int index) {
        if (index >= 0) combo->setEditText(combo->itemText(index));
        SendControl(id, ControlEvent::SelectionChanged);
      });
      break;
    }
    case ControlKind::Tab:
      connect(static_cast<QTabWidget*>(w), &QTabWidget::currentChanged, this,
              [this, id] { SendControl(id, ControlEvent::SelectionChanged); });
      break;
    case ControlKind::Edit:
    case ControlKind::NumericEdit:
    case ControlKind::Label:
    case ControlKind::Group:
      break;
  }
  if (TakesFocusEvents(d.kind)) {
    focusIds_[w] = id;
    w->installEventFilter(this);
  }
}

void Page::SendControl(std::uint32_t id, ControlEvent event) {
  JobEventScope scope;
  Deliver([this, id, event] { OnControl(id, event); });
}

bool Page::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Extended keyboard interface of the lists: arrow-down opens the list.
    auto* combo = qobject_cast<QComboBox*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (combo && key->key() == Qt::Key_Down && !(key->modifiers() & Qt::AltModifier)) {
      combo->showPopup();
      return true;
    }
  } else if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
    const auto found = focusIds_.find(watched);
    // A combo's own list (or an edit's context menu) taking the focus, and the focus
    // coming back from it, are no change of focus.
    const bool popup = static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
                       QApplication::activePopupWidget() != nullptr;
    if (found != focusIds_.end() && !popup)
      SendControl(found->second,
                  event->type() == QEvent::FocusOut ? ControlEvent::LostFocus : ControlEvent::GotFocus);
  }
  return QWidget::eventFilter(watched, event);
}

void Page::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.translate(origin_);
  Deliver([&] { OnPaint(painter); });
}

void Page::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (table_.empty()) return;
  const QSize area = units_.PageSize();
  const QPoint centred(std::max(0, (width() - area.width()) / 2), std::max(0, (height() - area.height()) / 2));
  const QPoint shift = centred - origin_;
  if (shift.isNull()) return;
  origin_ = centred;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isWindow()) child->move(child->pos() + shift);
}

void Page::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint() - origin_;
  const Qt::MouseButton button = event->button();
  const Qt::KeyboardModifiers keys = event->modifiers();
  JobEventScope scope;
  Deliver([&] { OnMouseUp(at, button, keys); });
}

void Page::keyPressEvent(QKeyEvent* event) {
  if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
    const QString text = event->text();
    const Qt::KeyboardModifiers keys = event->modifiers();
    JobEventScope scope;
    Deliver([&] { OnChar(text, keys); });
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- Control access ----

void Page::InvalidControl() const { throw qv4::InternalError(procName_ + "() invalid ctrlId"); }

namespace {

const ControlDesc* LabelBefore(std::span<const ControlDesc> table, std::uint32_t id) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].id == id && table[i].kind != ControlKind::Group)
      return i > 0 && table[i - 1].kind == ControlKind::Label ? &table[i - 1] : nullptr;
    if (const ControlDesc* found = LabelBefore(table[i].children, id)) return found;
  }
  return nullptr;
}

}  // namespace

QString Page::FieldName(std::uint32_t id) const {
  const ControlDesc* label = LabelBefore(table_, id);
  return label && label->label ? QString::fromUtf8(label->label) : QString();
}

const Page::Entry& Page::Find(std::uint32_t id) const {
  const auto found = controls_.find(id);
  if (found == controls_.end()) InvalidControl();
  return found->second;
}

QWidget* Page::Control(std::uint32_t id) const { return Find(id).widget; }
ControlKind Page::KindOf(std::uint32_t id) const { return Find(id).kind; }

QString Page::Text(std::uint32_t id) const {
  const Entry& e = Find(id);
  QWidget* w = e.widget;
  switch (e.kind) {
    case ControlKind::CheckBox:
    case ControlKind::Radio:
    case ControlKind::Push:
    case ControlKind::Toggle: return static_cast<QAbstractButton*>(w)->text();
    case ControlKind::NumericEdit: return static_cast<QSpinBox*>(w)->cleanText();
    case ControlKind::DropList:
    case ControlKind::EditCombo: return static_cast<QComboBox*>(w)->currentText();
    case ControlKind::Label: return static_cast<QLabel*>(w)->text();
    case ControlKind::Edit:
      if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
      return static_cast<QLineEdit*>(w)->text();
    case ControlKind::Group: return static_cast<QGroupBox*>(w)->title();
    case ControlKind::ListView: {
      auto* list = static_cast<QTableWidget*>(w);
      const QTableWidgetItem* item = list->currentRow() >= 0 ? list->item(list->currentRow(), 0) : nullptr;
      return item ? item->text() : QString();
    }
    case ControlKind::Tab: {
      auto* tabs = static_cast<QTabWidget*>(w);
      return tabs->tabText(tabs->currentIndex());
    }
  }
  return {};
}

void Page::SetText(std::uint32_t id, const QString& text) {
  const Entry& e = Find(id);
  QWidget* w = e.widget;
  const QSignalBlocker quiet(w);
  switch (e.kind) {
    case ControlKind::CheckBox:
    case ControlKind::Radio:
    case ControlKind::Push:
    case ControlKind::Toggle: static_cast<QAbstractButton*>(w)->setText(text); break;
    case ControlKind::NumericEdit: static_cast<QSpinBox*>(w)->setValue(text.trimmed().toInt()); break;
    case ControlKind::EditCombo: static_cast<QComboBox*>(w)->setEditText(text); break;
    case ControlKind::DropList: {
      auto* combo = static_cast<QComboBox*>(w);
      combo->setCurrentIndex(combo->findText(text));
      break;
    }
    case ControlKind::Label: static_cast<QLabel*>(w)->setText(text); break;
    case ControlKind::Edit:
      if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setPlainText(text);
      } else {
        static_cast<QLineEdit*>(w)->setText(text);
        static_cast<QLineEdit*>(w)->setCursorPosition(0);
      }
      break;
    case ControlKind::Group: static_cast<QGroupBox*>(w)->setTitle(text); break;
    case ControlKind::ListView:
    case ControlKind::Tab: InvalidControl();
  }
}

bool Page::Checked(std::uint32_t id) const {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  if (!button) InvalidControl();
  return button->isChecked();
}

void Page::SetChecked(std::uint32_t id, bool on) {
  auto* button = qobject_cast<QAbstractButton*>(Control(id));
  if (!button) InvalidControl();
  const QSignalBlocker quiet(button);
  button->setChecked(on);
}

int Page::Selection(std::uint32_t id) const {
  QWidget* w = Control(id);
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
  if (auto* list = qobject_cast<QTableWidget*>(w))
    return list->selectionModel()->hasSelection() ? list->currentRow() : -1;
  if (auto* tabs = qobject_cast<QTabWidget*>(w)) return tabs->currentIndex();
  InvalidControl();
}

void Page::SetSelection(std::uint32_t id, int index) {
  QWidget* w = Control(id);
  const QSignalBlocker quiet(w);
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const bool inRange = index >= 0 && index < combo->count();
    combo->setCurrentIndex(inRange ? index : -1);
  } else if (auto* list = qobject_cast<QTableWidget*>(w)) {
    const QSignalBlocker quietSelection(list->selectionModel());
    list->clearSelection();
    if (index >= 0 && index < list->rowCount()) list->selectRow(index);
    list->viewport()->update();
  } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
    tabs->setCurrentIndex(index);
  } else {
    InvalidControl();
  }
}

void Page::SetItems(std::uint32_t id, const QStringList& items) {
  QWidget* w = Control(id);
  const QSignalBlocker quiet(w);
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const QString kept = combo->isEditable() ? combo->currentText() : QString();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(kept);
  } else if (auto* list = qobject_cast<QTableWidget*>(w)) {
    const QSignalBlocker quietSelection(list->selectionModel());
    list->setRowCount(0);
    for (const QString& item : items) AddRow(id, {item});
  } else {
    InvalidControl();
  }
}

void Page::SetColumns(std::uint32_t id, const QStringList& headings) {
  auto* list = qobject_cast<QTableWidget*>(Control(id));
  if (!list) InvalidControl();
  list->setColumnCount(int(headings.size()));
  list->setHorizontalHeaderLabels(headings);
  list->resizeColumnsToContents();
}

void Page::AddRow(std::uint32_t id, const QStringList& cells) {
  auto* list = qobject_cast<QTableWidget*>(Control(id));
  if (!list) InvalidControl();
  const QSignalBlocker quiet(list);
  const int row = list->rowCount();
  list->insertRow(row);
  if (list->columnCount() < cells.size()) list->setColumnCount(int(cells.size()));
  for (int c = 0; c < cells.size(); ++c) list->setItem(row, c, new QTableWidgetItem(cells[c]));
  list->resizeColumnsToContents();
}

void Page::Enable(std::uint32_t id, bool on) { Control(id)->setEnabled(on); }
void Page::SetTip(std::uint32_t id, const QString& text) {
  Control(id)->setToolTip(text);
  if (const auto caption = captions_.find(id); caption != captions_.end()) caption->second->setToolTip(text);
}
bool Page::IsEnabled(std::uint32_t id) const { return Control(id)->isEnabled(); }

}  // namespace qv4::ui
