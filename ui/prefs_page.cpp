// The Prefs page (QVprefsWndProc): which meter models the automatic selection may
// choose, the reference conditions, the range alerts and the preparer's name. Every
// change takes effect at once in the job and in UPrefs; only "Save prefs" writes the
// preferences file.
#include "ui/dialogs.h"
#include "ui/entry_field.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"

#include "files/prefs_files.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/prefs.h"
#include "sizing/sizing_state.h"

#include <QTextBoundaryFinder>

#include <array>
#include <limits>
#include <span>

namespace qv4::ui {

namespace {

enum : std::uint32_t {
  kKorvelGroup = 285, kKorvelAllOn = 216, kKorvelAllOff = 217,
  kBallGroup = 287, kBallAllOn = 232, kBallAllOff = 233,
  kWaferGroup = 286, kWaferAllOn = 222, kWaferAllOff = 223,
  kUlmarGroup = 288,
  kReferenceGroup = 289, kAtmospheric = 250, kBasePressure = 251, kBaseTemperature = 252,
  kAtmosphericUnit = 253, kBasePressureUnit = 254, kBaseTemperatureUnit = 255,
  kRangeAlerts = 260,
  kPreparerGroup = 290, kPreparedBy = 256,
  kHelp = 200, kSavePrefs = 257,
};

// A meter box in its group's column: 12 units a row.
constexpr ControlDesc Box(std::uint32_t id, const char* label, int x, int row, int w) {
  return CheckBox(id, label, x, 2 + 12 * row, w, 12);
}
constexpr ControlDesc KorvelBox(std::uint32_t id, const char* label, int row) { return Box(id, label, 2, row, 80); }
constexpr ControlDesc TrevoBox(std::uint32_t id, const char* label, int row) { return Box(id, label, 2, row, 110); }

constexpr ControlDesc kKorvelControls[] = {
    KorvelBox(201, " T10 3/4 inch", 0),    KorvelBox(202, " T11 1 inch", 1),
    KorvelBox(203, " T12 1 inch", 2),      KorvelBox(204, " T13 1 inch", 3),
    KorvelBox(205, " T14 1-1/4 inch", 4),  KorvelBox(206, " T15 1-1/2 inch", 5),
    KorvelBox(207, " T16 2 inch", 6),      KorvelBox(208, " T17 2-1/2 inch", 7),
    KorvelBox(209, " T18 3 inch", 8),      KorvelBox(210, " T19 4 inch", 9),
    KorvelBox(211, " T20 6 inch", 10),     KorvelBox(212, " T21 8 inch", 11),
    KorvelBox(213, " T22 10 inch", 12),    KorvelBox(214, " T23 12 inch", 13),
    Push(kKorvelAllOn, "All on", 15, 170, 30, 15),
    Push(kKorvelAllOff, "All off", 50, 170, 30, 15),
};

constexpr ControlDesc kBallControls[] = {
    TrevoBox(224, " Ball bearing 7/8 inch", 0),   TrevoBox(225, " Ball bearing 1 inch", 1),
    TrevoBox(226, " Ball bearing 1-1/2 inch", 2), TrevoBox(227, " Ball bearing 2 inch", 3),
    TrevoBox(228, " Ball bearing 3 inch", 4),     TrevoBox(229, " Ball bearing 4 inch", 5),
    TrevoBox(230, " Ball bearing 6 inch", 6),     TrevoBox(231, " Ball bearing 8 inch", 7),
    Push(kBallAllOn, "All on", 15, 100, 30, 15),
    Push(kBallAllOff, "All off", 50, 100, 30, 15),
};

constexpr ControlDesc kWaferControls[] = {
    TrevoBox(219, " Low range 2 inch ", 0),
    TrevoBox(220, " Std range 2 inch ", 1),
    TrevoBox(221, " High range 2 inch ", 2),
    Push(kWaferAllOn, "All on", 15, 39, 30, 15),
    Push(kWaferAllOff, "All off", 50, 39, 30, 15),
};

constexpr ControlDesc kUlmarControls[] = {
    Box(234, "  6 inch ", 2, 0, 75),  Box(240, " 18 inch ", 78, 0, 75),
    Box(235, "  8 inch ", 2, 1, 75),  Box(241, " 20 inch ", 78, 1, 75),
    Box(236, " 10 inch ", 2, 2, 75),  Box(242, " 22 inch ", 78, 2, 75),
    Box(237, " 12 inch ", 2, 3, 75),  Box(243, " 24 inch ", 78, 3, 75),
    Box(238, " 14 inch ", 2, 4, 75),  Box(244, " 30 inch ", 78, 4, 75),
    Box(239, " 16 inch ", 2, 5, 75),  Box(245, " 36 inch ", 78, 5, 75),
};

constexpr ControlDesc RowLabel(const char* text, int y) { return Label(kNoId, text, 0, y, 63, 12, kAlignRight); }

constexpr ControlDesc kReferenceControls[] = {
    RowLabel("Atmos. pressure", 2), Edit(kAtmospheric, 65, 2, 40, 12, 16, kAlignRight),
    Label(kAtmosphericUnit, "", 110, 2, 40, 12),
    RowLabel("Base pressure", 14),  Edit(kBasePressure, 65, 14, 40, 12, 16, kAlignRight),
    Label(kBasePressureUnit, "", 110, 14, 40, 12),
    RowLabel("Base temp.", 26),     Edit(kBaseTemperature, 65, 26, 40, 12, 16, kAlignRight),
    Label(kBaseTemperatureUnit, "", 110, 26, 40, 12),
};

constexpr ControlDesc kPreparerControls[] = {
    Label(kNoId, "Prepared by", 0, 0, 60, 12, kAlignRight),
    Edit(kPreparedBy, 63, 0, 140, 12, 200),
};

constexpr ControlDesc kPrefsTable[] = {
    Group(kKorvelGroup, " Korvel turbines ", 10, 2, 90, 195, kKorvelControls),
    Group(kBallGroup, " Trevo ball bearing turbines ", 110, 2, 130, 125, kBallControls),
    Group(kWaferGroup, " Trevo wafer turbines ", 110, 130, 130, 64, kWaferControls),
    // Tall enough for its last row within its frame.
    Group(kUlmarGroup, " Ulmar ultrasonic ", 250, 2, 160, 86, kUlmarControls),
    CheckBox(kRangeAlerts, "Range alerts", 255, 99, 110, 12),
    Group(kReferenceGroup, " Reference conditions ", 250, 130, 160, 55, kReferenceControls),
    Group(kPreparerGroup, "", 110, 199, 300, 25, kPreparerControls),
    Push(kHelp, "Help", 15, 235, 50, 20),
    Push(kSavePrefs, "Save prefs", 210, 235, 50, 20),
};

// Each meter box and the IncludeMeters bit (the catalogue row) it stands for.
struct MeterBox {
  std::uint32_t id;
  int bit;
};
constexpr MeterBox kKorvelBoxes[] = {{201, 2},  {202, 4},  {203, 5},  {204, 8},  {205, 9},
                                     {206, 11}, {207, 13}, {208, 16}, {209, 17}, {210, 20},
                                     {211, 22}, {212, 23}, {213, 24}, {214, 25}};
constexpr MeterBox kBallBoxes[] = {{224, 1},  {225, 3},  {226, 6},  {227, 10},
                                   {228, 14}, {229, 18}, {230, 19}, {231, 21}};
constexpr MeterBox kWaferBoxes[] = {{219, 7}, {220, 12}, {221, 15}};
constexpr MeterBox kUlmarBoxes[] = {{234, 27}, {235, 28}, {236, 29}, {237, 30}, {238, 31}, {239, 32},
                                    {240, 33}, {241, 34}, {242, 35}, {243, 36}, {244, 37}, {245, 38}};

// A group of meter boxes and its "All on"/"All off" buttons (none for the ultrasonic group).
struct MeterGroup {
  std::span<const MeterBox> boxes;
  std::uint32_t allOn;
  std::uint32_t allOff;
};
constexpr std::array<MeterGroup, 4> kMeterGroups = {{
    {kKorvelBoxes, kKorvelAllOn, kKorvelAllOff},
    {kBallBoxes, kBallAllOn, kBallAllOff},
    {kWaferBoxes, kWaferAllOn, kWaferAllOff},
    {kUlmarBoxes, kNoId, kNoId},
}};

// The reference edits: their value, field name, unit label and what runs after a change.
struct ReferenceEntry {
  std::uint32_t id;
  DVal SizingState::*value;
  const char* field;
  std::uint32_t unitLabel;
  void (*followUp)();
};
constexpr std::array<ReferenceEntry, 3> kReferenceEntries = {{
    {kAtmospheric, &SizingState::DV_Patm, "Atmos. pressure", kAtmosphericUnit, GaugeToAbsolute},
    {kBasePressure, &SizingState::DV_Pbase, "Base pressure", kBasePressureUnit, BaseUpdate},
    {kBaseTemperature, &SizingState::DV_Tbase, "Base temp.", kBaseTemperatureUnit, BaseUpdate},
}};

constexpr PrefsButtons kButtons{kHelp, kSavePrefs, kHelpPrefs};

// The preparer's name keeps this many characters (the file's field holds one more byte,
// its terminating NUL).
constexpr int kPreparerChars = int(UPrefsRecord::kUserNameLen) - 1;

// The first count characters of text as a reader counts them: an accented letter is
// one character whether it is typed as one code point or as a letter and its accent.
QString FirstCharacters(const QString& text, int count) {
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  for (int n = 0; n < count; ++n)
    if (characters.toNextBoundary() < 0) return text;
  return text.left(characters.position());
}

class PrefsPage : public Page {
public:
  explicit PrefsPage(QWidget* parent) : Page("QVprefsWndProc", kPrefsTable, parent) {}

protected:
  void OnCreated() override { GaugeToAbsolute(); }

  void OnShown() override {
    for (const ReferenceEntry& entry : kReferenceEntries) ShowReference(entry);
    SetText(kPreparedBy, FromJobText(UPrefs().UserName));
    SetChecked(kRangeAlerts, UPrefs().RangeAlerts);
    for (const MeterGroup& group : kMeterGroups)
      for (const MeterBox& box : group.boxes) SetChecked(box.id, MeterIncluded(box.bit));
  }

  void OnControl(std::uint32_t id, ControlEvent event) override {
    if (PrefsButtonEvent(kButtons, id, event)) return;
    if (const MeterBox* box = FindBox(id)) {
      if (event == ControlEvent::Clicked) Checked(id) ? IncludeMeter(box->bit) : ExcludeMeter(box->bit);
      return;
    }
    if (const MeterGroup* group = FindGroupButton(id)) {
      if (event == ControlEvent::Clicked) SetGroup(*group, id == group->allOn);
      return;
    }
    switch (id) {
      case kAtmospheric: case kBasePressure: case kBaseTemperature:
        if (event == ControlEvent::LostFocus) StoreReference(id);
        break;
      case kPreparedBy:
        if (event == ControlEvent::LostFocus) StorePreparer();
        break;
      case kRangeAlerts:
        if (event == ControlEvent::Clicked) UPrefs().RangeAlerts = Checked(kRangeAlerts);
        break;
      default:
        InvalidControl();
    }
  }

private:
  static const MeterBox* FindBox(std::uint32_t id) {
    for (const MeterGroup& group : kMeterGroups)
      for (const MeterBox& box : group.boxes)
        if (box.id == id) return &box;
    return nullptr;
  }

  static const MeterGroup* FindGroupButton(std::uint32_t id) {
    if (id == kNoId) return nullptr;
    for (const MeterGroup& group : kMeterGroups)
      if (group.allOn == id || group.allOff == id) return &group;
    return nullptr;
  }

  void SetGroup(const MeterGroup& group, bool on) {
    for (const MeterBox& box : group.boxes) {
      on ? IncludeMeter(box.bit) : ExcludeMeter(box.bit);
      SetChecked(box.id, on);
    }
  }

  void ShowReference(const ReferenceEntry& entry) {
    const DVal value = Job().*entry.value;
    SetText(entry.id, FromJobText(uDVgetValStr(value)));
    SetText(entry.unitLabel, FromJobText(uDVgetUnits(value)));
  }

  void StoreReference(std::uint32_t id) {
    for (const ReferenceEntry& entry : kReferenceEntries) {
      if (entry.id != id) continue;
      if (CommitDValEntry(*this, id, QString::fromUtf8(entry.field), Job().*entry.value,
                          EntryRangeOf(entry.value)))
        entry.followUp();
      ShowReference(entry);
    }
  }

  void StorePreparer() {
    const QString name = FirstCharacters(Text(kPreparedBy), kPreparerChars);
    UPrefs().UserName = ToJobText(name, std::numeric_limits<std::size_t>::max());
    SetText(kPreparedBy, FromJobText(UPrefs().UserName));
  }
};

}  // namespace

void SaveUserPreferences() {
  CopyReferenceValuesToPrefs();
  MainWindow* main = TheMainWindow();
  if (main && main->prefs().SaveUserPrefs()) return;
  const std::string problem = main ? main->prefs().SaveProblem() : std::string();
  MessageBox(MsgKind::Warning, QStringLiteral("The preferences could not be saved: the file UPref.QV4config "
                                              "could not be written in the application-data folder.") +
                                   (problem.empty() ? QString() : "\n" + FromJobText(problem)));
}

bool PrefsButtonEvent(const PrefsButtons& buttons, std::uint32_t id, ControlEvent event) {
  if (id == kNoId || (id != buttons.help && id != buttons.savePrefs)) return false;
  if (event != ControlEvent::Clicked) return true;
  if (id == buttons.help)
    ShowHelpTopic(buttons.helpTopic);
  else
    SaveUserPreferences();
  return true;
}

Page* MakePrefsPage(QWidget* parent) { return new PrefsPage(parent); }

}  // namespace qv4::ui
