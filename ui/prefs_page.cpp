// The Prefs page (QVprefsWndProc): which meter models the automatic selection may
// choose, the reference conditions, the range alerts, the data sheet's paper and the
// preparer's name. Every
// change takes effect at once in the job and in UPrefs; only "Save prefs" writes the
// preferences file.
#include "ui/dialogs.h"
#include "ui/entry_field.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"

#include "files/prefs_files.h"
#include "sizing/catalogue_table.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/prefs.h"
#include "sizing/sizing_state.h"
#include "sheet/paper.h"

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
  kRangeAlerts = 260, kPaper = 261,
  kPreparerGroup = 290, kPreparedBy = 256,
  kHelp = 200, kSavePrefs = 257,
};

// Each group of meter boxes: the catalogue's models of the group in size order, one box a
// row (the ultrasonic group in two columns), the box of the group's n-th model numbered
// from the group's first box.
struct BoxLayout {
  PrefsGroup group;
  std::uint32_t firstBox;
  int width;
  int rowsPerColumn;
};
constexpr BoxLayout kKorvelLayout{PrefsGroup::Korvel, 201, 80, 99};
constexpr BoxLayout kBallLayout{PrefsGroup::BallBearing, 224, 110, 99};
constexpr BoxLayout kWaferLayout{PrefsGroup::Wafer, 219, 110, 99};
constexpr BoxLayout kUlmarLayout{PrefsGroup::Ulmar, 234, 75, 6};
constexpr int kBoxColumnStep = 76;

constexpr std::size_t BoxCount(PrefsGroup group) {
  std::size_t n = 0;
  for (const CatalogueRow& row : kCatalogue) n += row.prefsGroup == group;
  return n;
}

// Each meter box and the IncludeMeters bit (the catalogue row) it stands for.
struct MeterBox {
  std::uint32_t id;
  int bit;
};
template <const BoxLayout& L>
constexpr std::array<MeterBox, BoxCount(L.group)> Boxes() {
  std::array<MeterBox, BoxCount(L.group)> boxes{};
  std::size_t n = 0;
  for (std::size_t bit = 0; bit < kCatalogue.size(); ++bit)
    if (kCatalogue[bit].prefsGroup == L.group) boxes[n] = {L.firstBox + std::uint32_t(n), int(bit)}, ++n;
  return boxes;
}
constexpr auto kKorvelBoxes = Boxes<kKorvelLayout>();
constexpr auto kBallBoxes = Boxes<kBallLayout>();
constexpr auto kWaferBoxes = Boxes<kWaferLayout>();
constexpr auto kUlmarBoxes = Boxes<kUlmarLayout>();

// The group's boxes (12 units a row) followed by its other controls.
template <const BoxLayout& L, std::size_t Extra>
constexpr std::array<ControlDesc, BoxCount(L.group) + Extra> GroupControls(std::array<ControlDesc, Extra> extra) {
  std::array<ControlDesc, BoxCount(L.group) + Extra> controls{};
  const auto boxes = Boxes<L>();
  for (std::size_t n = 0; n < boxes.size(); ++n) {
    const int column = int(n) / L.rowsPerColumn, row = int(n) % L.rowsPerColumn;
    controls[n] = CheckBox(boxes[n].id, kCatalogue[std::size_t(boxes[n].bit)].prefsLabel.data(),
                           2 + kBoxColumnStep * column, 2 + 12 * row, L.width, 12);
  }
  for (std::size_t i = 0; i < Extra; ++i) controls[boxes.size() + i] = extra[i];
  return controls;
}

constexpr auto kKorvelControls = GroupControls<kKorvelLayout, 2>({
    Push(kKorvelAllOn, "All on", 15, 170, 30, 15),
    Push(kKorvelAllOff, "All off", 50, 170, 30, 15),
});
constexpr auto kBallControls = GroupControls<kBallLayout, 2>({
    Push(kBallAllOn, "All on", 15, 100, 30, 15),
    Push(kBallAllOff, "All off", 50, 100, 30, 15),
});
constexpr auto kWaferControls = GroupControls<kWaferLayout, 2>({
    Push(kWaferAllOn, "All on", 15, 39, 30, 15),
    Push(kWaferAllOff, "All off", 50, 39, 30, 15),
});
constexpr auto kUlmarControls = GroupControls<kUlmarLayout, 0>({});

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
    Label(kNoId, "Data sheet paper", 255, 114, 62, 12),
    DropList(kPaper, 318, 112, 92, 60)
        .Tip("The paper the data sheet is printed on: your locale's (LC_PAPER), or always A4 or Letter"),
    Group(kReferenceGroup, " Reference conditions ", 250, 130, 160, 55, kReferenceControls),
    Group(kPreparerGroup, "", 110, 199, 300, 25, kPreparerControls),
    Push(kHelp, "Help", 15, 235, 50, 20),
    Push(kSavePrefs, "Save prefs", 210, 235, 50, 20),
};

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

// The reference edits: their value, field name and unit label (what follows a change is
// the engine's).
struct ReferenceEntry {
  std::uint32_t id;
  DVal SizingState::*value;
  const char* field;
  std::uint32_t unitLabel;
};
constexpr std::array<ReferenceEntry, 3> kReferenceEntries = {{
    {kAtmospheric, &SizingState::DV_Patm, "Atmos. pressure", kAtmosphericUnit},
    {kBasePressure, &SizingState::DV_Pbase, "Base pressure", kBasePressureUnit},
    {kBaseTemperature, &SizingState::DV_Tbase, "Base temp.", kBaseTemperatureUnit},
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
  void OnCreated() override {
    GaugeToAbsolute(Job());
    // In the order of PaperSize.
    SetItems(kPaper, {QStringLiteral("By locale (%1)").arg(sheet::PaperName(sheet::LocalePaper())), QStringLiteral("A4"),
                      QStringLiteral("Letter")});
  }

  void OnShown() override {
    for (const ReferenceEntry& entry : kReferenceEntries) ShowReference(entry);
    SetText(kPreparedBy, FromJobText(UPrefs().UserName));
    SetChecked(kRangeAlerts, UPrefs().RangeAlerts);
    SetSelection(kPaper, int(UPrefs().paper));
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
      case kPaper:
        if (event == ControlEvent::SelectionChanged && Selection(kPaper) >= 0) UPrefs().paper = PaperSize(Selection(kPaper));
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
      CommitJobEntry(*this, id, QString::fromUtf8(entry.field), entry.value);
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
  CopyReferenceValuesToPrefs(Job());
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
