// The Units page (QVunitsWndProc): the display units, chosen as one of four unit
// systems or group by group; a two-way unit converter whose values may be arithmetic
// expressions; and the list of every unit the program knows, with the expression
// syntax, which a find box narrows. Unit choices take effect at once in the job and
// in UPrefs; only "Save prefs" writes the preferences file.
#include "ui/dialogs.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"

#include "sizing/prefs.h"
#include "sizing/sizing_state.h"
#include "sizing/unit_groups.h"
#include "values/evaluator.h"
#include "values/numtext.h"
#include "values/units.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace qv4::ui {

namespace {

enum : std::uint32_t {
  kUnitSystemLabel = 131, kUnitSystem = 107,
  kVariablesGroup = 132,
  kPressure = 108, kTemperature = 109, kDensity = 110, kVolumeFlow = 111, kMassFlow = 112,
  kVelocity = 113, kPressureLoss = 114,
  kConvertGroup = 133, kValue1 = 101, kUnit1 = 103, kValue2 = 102, kUnit2 = 104,
  kConvertBack = 106, kConvertForward = 105,
  kUnitList = 115, kFind = 117,
  kHelp = 100, kSavePrefs = 116,
};

constexpr ControlDesc VariableRow(std::uint32_t id, int row) { return EditCombo(id, 75, 2 + 15 * row, 80, 110, 20); }
constexpr ControlDesc VariableLabel(const char* text, int row) {
  return Label(kNoId, text, 0, 2 + 15 * row, 72, 12, kAlignRight);
}

constexpr ControlDesc kVariablesControls[] = {
    VariableLabel("Static pressure", 0), VariableRow(kPressure, 0),
    VariableLabel("Temperature", 1),     VariableRow(kTemperature, 1),
    VariableLabel("Density", 2),         VariableRow(kDensity, 2),
    VariableLabel("Volume Flowrate", 3), VariableRow(kVolumeFlow, 3),
    VariableLabel("Mass Flowrate", 4),   VariableRow(kMassFlow, 4),
    VariableLabel("Velocity", 5),        VariableRow(kVelocity, 5),
    VariableLabel("Pressure loss", 6),   VariableRow(kPressureLoss, 6),
};

constexpr int kConverterChars = 60;

constexpr ControlDesc kConvertControls[] = {
    Edit(kValue1, 2, 1, 90, 12, kConverterChars),
    Edit(kUnit1, 2, 15, 90, 12, kConverterChars),
    Push(kConvertBack, " < ", 95, 0, 14, 29),
    Push(kConvertForward, " > ", 114, 0, 14, 29),
    Edit(kValue2, 132, 1, 90, 12, kConverterChars),
    Edit(kUnit2, 132, 15, 90, 12, kConverterChars),
};

constexpr ControlDesc kUnitsTable[] = {
    Label(kUnitSystemLabel, "Unit system", 1, 16, 60, 12),
    DropList(kUnitSystem, 65, 15, 90, 60),
    Group(kVariablesGroup, " Variables ", 3, 44, 168, 118, kVariablesControls),
    Label(kNoId, "Find in unit list", 3, 170, 72, 12, kAlignRight),
    Edit(kFind, 82, 170, 80, 12, 20).Tip("Shows only the units whose symbol, description or group contains "
                                         "this text, e.g. psi or flow"),
    Group(kConvertGroup, " Unit convert ", 175, 2, 234, 40, kConvertControls),
    ListView(kUnitList, 175, 45, 235, 180),
    Push(kHelp, "Help", 15, 235, 50, 20),
    Push(kSavePrefs, "Save prefs", 210, 235, 50, 20),
};

constexpr PrefsButtons kButtons{kHelp, kSavePrefs, kHelpUnits};

// The Variables combos, in the order of the unit groups' list.
constexpr std::array<std::uint32_t, kUnitGroupCount> kGroupCombos = {
    kPressure, kTemperature, kDensity, kVolumeFlow, kMassFlow, kVelocity, kPressureLoss};

// One side of the converter: its two edits and where UPrefs keeps its texts.
struct ConverterSide {
  std::uint32_t valueEdit;
  std::uint32_t unitEdit;
  std::string UPrefsRecord::*valueText;
  std::string UPrefsRecord::*unitText;
};
constexpr ConverterSide kFirst{kValue1, kUnit1, &UPrefsRecord::convValue1, &UPrefsRecord::convUnit1};
constexpr ConverterSide kSecond{kValue2, kUnit2, &UPrefsRecord::convValue2, &UPrefsRecord::convUnit2};

// A converted value is shown with 6 decimals in a width of 20.
constexpr int kResultPlaces = 6;
constexpr int kResultWidth = 20;

// The flags of a conversion that delivered no value.
constexpr UnitFlags kNoResult = kUnitSyntaxError | kUnitUndefined | kUnitDimensionError | kUnitStringOverflow;

// What a row of the unit list is: the index of its section's heading row, whether it
// is that heading, and whether it is one of the closing rows (shown only unfiltered).
struct ListRow {
  int heading;
  bool isHeading;
  bool closing;
};

// Whether every character of text can belong to an expression. The evaluator stops at
// the first character it cannot read and ignores the rest, so 1,5 or 12,500 would
// silently give 1 or 12: such texts are refused as a syntax error before it runs.
bool OnlyExpressionCharacters(std::string_view text) {
  constexpr std::string_view kSigns = " .+-*/^()";
  return std::all_of(text.begin(), text.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || kSigns.find(c) != std::string_view::npos;
  });
}

// A converter value text evaluated: the evaluator's code and, for ok, the value.
struct Evaluation {
  EvalError code = EvalError::ok;
  double value = 0.0;
};
Evaluation EvaluateEntry(std::string_view text) {
  Evaluation e;
  if (!OnlyExpressionCharacters(text)) e.code = EvalError::syntax;
  else Evaluate(e.code, e.value, true, text);
  return e;
}

QString WithoutBlanks(QString text) {
  text.remove(QLatin1Char(' '));
  text.remove(QLatin1Char('\t'));
  return text;
}

class UnitsPage : public Page {
public:
  explicit UnitsPage(QWidget* parent) : Page("QVunitsWndProc", kUnitsTable, parent) {}

protected:
  void OnCreated() override {
    SetAppName(QStringLiteral("Trevo QV4"));
    QStringList systems;
    for (const UnitSystemSpec& system : UnitSystems()) systems << QString::fromUtf8(system.name);
    SetItems(kUnitSystem, systems);
    SetSelection(kUnitSystem, int(UPrefs().unitSystem));
    for (const UnitGroup group : UnitGroupsInListOrder()) {
      QStringList items;
      for (const char* unit : UnitGroupOf(group).units) items << QString::fromUtf8(unit);
      SetItems(ComboOf(group), items);
    }
    FillUnitList();
    auto* find = static_cast<QLineEdit*>(Control(kFind));
    find->setClearButtonEnabled(true);
    find->setPlaceholderText(QStringLiteral("e.g. psi or flow"));
    connect(find, &QLineEdit::textChanged, this, [this] { Deliver([this] { ApplyFind(); }); });
  }

  void OnShown() override {
    if (!converterShown_) {
      converterShown_ = true;
      for (const ConverterSide* side : {&kFirst, &kSecond}) {
        SetText(side->valueEdit, FromJobText(UPrefs().*side->valueText));
        SetText(side->unitEdit, FromJobText(UPrefs().*side->unitText));
        const Evaluation stored = EvaluateEntry(UPrefs().*side->valueText);
        ValueRef(*side) = stored.code == EvalError::ok ? stored.value : 0.0;
      }
    }
    SetSelection(kUnitSystem, int(UPrefs().unitSystem));
    ShowGroupUnits();
  }

  void OnControl(std::uint32_t id, ControlEvent event) override {
    if (PrefsButtonEvent(kButtons, id, event)) return;
    switch (id) {
      case kUnitSystem:
        if (event != ControlEvent::SelectionChanged) break;
        ApplyUnitSystem(Job(), Selection(kUnitSystem));
        ShowGroupUnits();  // the units in effect, also after a refusal in the chain
        break;
      case kPressure: case kTemperature: case kDensity: case kVolumeFlow: case kMassFlow: case kVelocity:
      case kPressureLoss:
        if (event == ControlEvent::LostFocus || event == ControlEvent::SelectionChanged) StoreGroupUnit(id);
        break;
      case kValue1: case kValue2:
        if (event == ControlEvent::LostFocus) StoreValue(id == kValue1 ? kFirst : kSecond);
        break;
      case kUnit1: case kUnit2:
        if (event == ControlEvent::LostFocus) StoreUnit(id == kUnit1 ? kFirst : kSecond);
        break;
      case kConvertForward:
        if (event == ControlEvent::Clicked) Convert(kFirst, kSecond);
        break;
      case kConvertBack:
        if (event == ControlEvent::Clicked) Convert(kSecond, kFirst);
        break;
      case kUnitList: case kFind:
        break;  // the find box acts as it is typed in
      default:
        InvalidControl();
    }
  }

private:
  static std::uint32_t ComboOf(UnitGroup group) { return kGroupCombos[std::size_t(group)]; }

  double& ValueRef(const ConverterSide& side) { return side.valueEdit == kValue1 ? value1_ : value2_; }

  // ---- Display units

  // Each combo shows the unit of the first value of its group.
  void ShowGroupUnits() {
    for (const UnitGroup group : UnitGroupsInListOrder())
      SetText(ComboOf(group), FromJobText(uDVgetUnits(Job().*UnitGroupOf(group).members[0])));
  }

  void StoreGroupUnit(std::uint32_t id) {
    for (const UnitGroup group : UnitGroupsInListOrder()) {
      if (ComboOf(group) != id) continue;
      const UnitGroupSpec& spec = UnitGroupOf(group);
      if (!ChooseGroupUnit(Job(), group, Text(id).trimmed().toStdString())) {
        Beep();
        MessageBox(MsgKind::Warning, QString::fromUtf8(spec.refusal));
      }
      SetText(id, FromJobText(uDVgetUnits(Job().*spec.members[0])));
    }
  }

  // ---- Converter

  // An expression typed as a value: a new converter value, or the evaluator's message
  // and the value in use shown again.
  void StoreValue(const ConverterSide& side) {
    const std::string typed = Text(side.valueEdit).toStdString();
    std::string& stored = UPrefs().*side.valueText;
    if (typed == stored) return;
    const Evaluation e = EvaluateEntry(typed);
    if (e.code != EvalError::ok || !std::isfinite(e.value)) {
      Beep();
      MessageBox(MsgKind::Warning, e.code != EvalError::ok ? FromJobText(EvalErrorText(e.code))
                                                           : QStringLiteral("The value is too large."));
      SetText(side.valueEdit, FromJobText(stored));
      return;
    }
    ValueRef(side) = e.value;
    // The preferences file keeps a value text of at most 31 characters: a longer
    // expression is kept there as the number it gives.
    stored = typed.size() <= UPrefsRecord::kConvValueLen ? typed : LONGREALtoStr(15, e.value);
  }

  void StoreUnit(const ConverterSide& side) {
    UPrefs().*side.unitText = WithoutBlanks(Text(side.unitEdit)).toStdString();
    SetText(side.unitEdit, FromJobText(UPrefs().*side.unitText));
  }

  void Convert(const ConverterSide& from, const ConverterSide& to) {
    UnitFlags flags = 0;
    double result = std::numeric_limits<double>::quiet_NaN();
    UnitConvert(flags, UPrefs().*to.unitText, result, UPrefs().*from.unitText, ValueRef(from));
    const bool delivered = (flags & kNoResult) == 0 && !std::isnan(result);
    if (delivered && std::isfinite(result)) {
      ValueRef(to) = result;
      UPrefs().*to.valueText = LRtoStr(kResultPlaces, kResultWidth, result);
      SetText(to.valueEdit, FromJobText(UPrefs().*to.valueText));
    }
    if (flags != 0) {
      Beep();
      MessageBox(MsgKind::Warning, QString::fromStdString(UnitErrorText(flags)).replace('|', '\n').trimmed());
    } else if (delivered && !std::isfinite(result)) {
      Beep();
      MessageBox(MsgKind::Warning, QStringLiteral("The result is too large."));
    }
  }

  // ---- Unit list

  QTableWidget* List() const { return static_cast<QTableWidget*>(Control(kUnitList)); }

  void AddListRow(const QString& symbol, const QString& description, bool heading, bool closing = false) {
    QTableWidget* list = List();
    const int row = list->rowCount();
    list->insertRow(row);
    auto* first = new QTableWidgetItem(symbol);
    auto* second = new QTableWidgetItem(description);
    if (heading) {
      QFont bold = list->font();
      bold.setBold(true);
      first->setFont(bold);
      first->setBackground(list->palette().color(QPalette::Midlight));
      first->setFlags(Qt::ItemIsEnabled);
      list->setSpan(row, 0, 1, 2);
      lastHeading_ = row;
    }
    list->setItem(row, 0, first);
    list->setItem(row, 1, second);
    rows_.push_back({lastHeading_, heading, closing});
  }

  void FillUnitList() {
    SetColumns(kUnitList, {QStringLiteral("Unit"), QStringLiteral("Description")});
    QTableWidget* list = List();
    const QSignalBlocker quiet(list);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const UnitHelpGroup& group : UnitHelpGroups()) {
      AddListRow(QString::fromUtf8(group.heading), {}, true);
      for (const UnitHelpRow& row : UnitHelpRows(group))
        AddListRow(FromJobText(row.symbol), FromJobText(row.description), false);
    }
    AddListRow(FromJobText(EvalHelpHeading()), {}, true);
    for (const EvalHelpRow& row : EvalHelpRows())
      AddListRow(FromJobText(row.symbol), FromJobText(row.description), false);
    for (const EvalHelpRow& row : EvalHelpClosingRows())
      AddListRow(FromJobText(row.symbol), FromJobText(row.description), false, true);
    list->resizeColumnsToContents();
    list->horizontalHeader()->setStretchLastSection(true);
  }

  // Rows whose symbol or description holds the find text, with their heading; a heading
  // that holds it brings its whole section. Letter case does not count.
  void ApplyFind() {
    QTableWidget* list = List();
    const QString find = Text(kFind).trimmed();
    const auto holds = [&](int row, int column) {
      const QTableWidgetItem* item = list->item(row, column);
      return item && item->text().contains(find, Qt::CaseInsensitive);
    };
    std::vector<bool> shown(rows_.size(), find.isEmpty());
    if (!find.isEmpty()) {
      for (std::size_t r = 0; r < rows_.size(); ++r) {
        const ListRow& row = rows_[r];
        if (row.closing) continue;
        const bool sectionFound = holds(row.heading, 0);
        if (sectionFound || (!row.isHeading && (holds(int(r), 0) || holds(int(r), 1)))) {
          shown[r] = true;
          shown[std::size_t(row.heading)] = true;
        }
      }
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) list->setRowHidden(int(r), !shown[r]);
  }

  bool converterShown_ = false;
  double value1_ = 0.0;
  double value2_ = 0.0;
  std::vector<ListRow> rows_;
  int lastHeading_ = 0;
};

}  // namespace

Page* MakeUnitsPage(QWidget* parent) { return new UnitsPage(parent); }

}  // namespace qv4::ui
