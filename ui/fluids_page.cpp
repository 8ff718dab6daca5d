// The Fluids page (wizard page 2, QVfluidsWndProc): the kind of gas and what that kind
// needs — relative density with CO2 and N2, a composition in mole percent, nothing for
// air, or the critical properties of a generic gas. It writes into the job's fluid
// fields, its mixture and its generic gas; the property calculation itself runs
// elsewhere.
#include "ui/dialogs.h"
#include "ui/entry_field.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"

#include "gas/components.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/sizing_state.h"
#include "values/entry.h"

#include <array>

namespace qv4::ui {

namespace {

enum : std::uint32_t {
  kFluidGroup = 461, kFluidList = 301, kDescription = 302,
  kGcnGroup = 464, kGravity = 311, kCo2 = 312, kN2 = 313,
  kGenericGroup = 462, kCriticalT = 322, kCriticalP = 323, kAcentric = 324, kMolarMass = 325,
  kCriticalTUnit = 326, kCriticalPUnit = 327,
  kMoleFractionGroup = 464,  // shares its identifier with the natural-gas group
  kFirstComponent = 331, kLastComponent = 351, kSum = 352,
  kQuit = 364, kHelp = 361, kBack = 363, kNext = 362,
};

constexpr ControlDesc RowLabel(const char* text, int y) { return Label(kNoId, text, 5, y, 75, 12, kAlignRight); }

constexpr ControlDesc kFluidControls[] = {
    DropList(kFluidList, 10, 2, 150, 95),
    Label(kNoId, "Description", 0, 18, 43, 12, kAlignRight),
    Edit(kDescription, 45, 18, 115, 12, 31),
};

constexpr ControlDesc kGcnControls[] = {
    RowLabel("Gravity", 5), Edit(kGravity, 85, 5, 50, 12, 16),
    RowLabel("%CO2", 19),   Edit(kCo2, 85, 19, 50, 12, 16),
    RowLabel("%N2", 33),    Edit(kN2, 85, 33, 50, 12, 16),
};

constexpr ControlDesc kGenericControls[] = {
    RowLabel("Critical temperature", 3), Edit(kCriticalT, 85, 3, 50, 12, 16).Disabled(),
    Label(kCriticalTUnit, "", 140, 3, 40, 12).Disabled(),
    RowLabel("Critical pressure", 17),   Edit(kCriticalP, 85, 17, 50, 12, 16).Disabled(),
    Label(kCriticalPUnit, "", 140, 17, 40, 12).Disabled(),
    RowLabel("Acentric factor", 31),     Edit(kAcentric, 85, 31, 50, 12, 16).Disabled(),
    RowLabel("Molar mass", 45),
    Edit(kMolarMass, 85, 45, 50, 12, 16).Disabled().Tip("A.K.A. \"Molecular Weight\""),
};

// Component rows: edit 331 + k for component k, 11 units apart; the Sum row closes them.
constexpr int ComponentRowY(int row) { return 3 + 11 * row; }
constexpr ControlDesc ComponentLabel(const char* text, int row) {
  return Label(kNoId, text, 5, ComponentRowY(row), 72, 12, kAlignRight);
}
constexpr ControlDesc ComponentEdit(int component, int row) {
  return Edit(kFirstComponent + std::uint32_t(component), 80, ComponentRowY(row), 50, 12, 16);
}

constexpr ControlDesc kMoleFractionControls[] = {
    ComponentLabel("Methane C1", 0),          ComponentEdit(0, 0),
    ComponentLabel("Nitrogen N2", 1),         ComponentEdit(1, 1),
    ComponentLabel("Carbon Dioxide CO2", 2),  ComponentEdit(2, 2),
    ComponentLabel("Ethane C2", 3),           ComponentEdit(3, 3),
    ComponentLabel("Propane C3", 4),          ComponentEdit(4, 4),
    ComponentLabel("Water H2O", 5),           ComponentEdit(5, 5),
    ComponentLabel("Hydrogen H2", 6),         ComponentEdit(7, 6),
    ComponentLabel("Carbon Monoxide CO", 7),  ComponentEdit(8, 7),
    ComponentLabel("Oxygen O2", 8),           ComponentEdit(9, 8),
    ComponentLabel("Isobutane iC4", 9),       ComponentEdit(10, 9),
    ComponentLabel("Normal butane nC4", 10),  ComponentEdit(11, 10),
    ComponentLabel("Isopentane iC5", 11),     ComponentEdit(12, 11),
    ComponentLabel("Normal pentane nC5", 12), ComponentEdit(13, 12),
    ComponentLabel("Hexane nC6", 13),         ComponentEdit(14, 13),
    ComponentLabel("Heptane nC7", 14),        ComponentEdit(15, 14),
    ComponentLabel("Octane nC8", 15),         ComponentEdit(16, 15),
    ComponentLabel("Helium He", 16),          ComponentEdit(19, 16),
    ComponentLabel("Argon Ar", 17),           ComponentEdit(20, 17),
    ComponentLabel("Sum", 18),
    Label(kSum, "", 80, ComponentRowY(18), 50, 12),
};

constexpr ControlDesc kFluidsTable[] = {
    Group(kFluidGroup, "Fluid select", 10, 5, 200, 45, kFluidControls),
    Group(kGcnGroup, "Natural gas (GCN)", 10, 60, 200, 60, kGcnControls),
    Group(kGenericGroup, "Generic gas", 10, 125, 200, 84, kGenericControls),
    Group(kMoleFractionGroup, "Mole fractions ", 220, 4, 190, 225, kMoleFractionControls)
        .Tip("AKA molecular weight"),
    Push(kQuit, "Quit", 345, 235, 50, 20),
    Push(kHelp, "Help", 15, 235, 50, 20),
    Push(kBack, "< Back", 150, 235, 50, 20),
    Push(kNext, "Next >", 210, 235, 50, 20),
};

// The fluid list: item n stands for cFluid n.
const QStringList kFluidItems = {"Natural gas (Gravity-CO2-N2)", "Natural gas (mole fractions)", "Air",
                                 "Gas, critical properties"};

constexpr int kComponentEdits = int(kLastComponent - kFirstComponent) + 1;  // components 0 to 20
// The description keeps 31 characters (fewer where the gas record's bytes run out first).
constexpr std::size_t kGasNameLen = 31;

// The three natural-gas entries: their RVal and the warning a number outside its range gives.
struct GcnEntry {
  std::uint32_t id;
  RVal SizingState::*value;
  const char* refusal;
};
constexpr std::array<GcnEntry, 3> kGcnEntries = {{
    {kGravity, &SizingState::RV_Gr, "Gas gravity must be between 0.55 and 1.1"},
    {kCo2, &SizingState::RV_pCO2, "%CO2 must be between 0 and 30"},
    {kN2, &SizingState::RV_pN2, "%N2 must be between 0 and 50"},
}};

// The generic-gas entries that are DVals, and the unit label beside each (kNoId for none).
struct DValEntry {
  std::uint32_t id;
  DVal SizingState::*value;
  std::uint32_t unitLabel;
};
constexpr std::array<DValEntry, 3> kDValEntries = {{
    {kCriticalT, &SizingState::DV_Tc, kCriticalTUnit},
    {kCriticalP, &SizingState::DV_Pc, kCriticalPUnit},
    {kMolarMass, &SizingState::DV_Mr, kNoId},
}};

constexpr WizardButtons kButtons{kHelp, kBack, kNext, kQuit, kHelpFluids, 1, 3};

class FluidsPage : public Page {
public:
  explicit FluidsPage(QWidget* parent) : Page("QVfluidsWndProc", kFluidsTable, parent) {}

protected:
  void OnCreated() override {
    RegisterWizardPage(2, this);
    SetItems(kFluidList, kFluidItems);
    SetSelection(kFluidList, 0);
    SetText(kDescription, QStringLiteral(" "));
  }

  void OnShown() override {
    const SizingState& job = Job();
    for (const GcnEntry& entry : kGcnEntries) SetText(entry.id, FromJobText(RVgetValStr(job.*entry.value)));
    SetText(kDescription, FromJobText(GasName()));
    for (const DValEntry& entry : kDValEntries) ShowDVal(entry);
    SetText(kAcentric, FromJobText(RVgetValStr(job.RV_W)));
    // Kinds without an item (steam, spare) show no selection.
    const int kind = int(GetFluid());
    SetSelection(kFluidList, kind < kFluidItems.size() ? kind : -1);
    ApplyEnablingRules();
    RefreshComponents();
  }

  void OnControl(std::uint32_t id, ControlEvent event) override {
    if (WizardButtonEvent(kButtons, id, event)) return;
    if (id >= kFirstComponent && id <= kLastComponent && Has(id)) {
      if (event == ControlEvent::LostFocus) StoreComponent(int(id - kFirstComponent));
      return;
    }
    switch (id) {
      case kFluidList:
        if (event != ControlEvent::SelectionChanged) break;
        if (const int item = Selection(kFluidList); item >= 0) SetFluid(cFluid(item));
        // Each gas keeps its own description: the field now shows the chosen gas's.
        SetText(kDescription, FromJobText(GasName()));
        ApplyEnablingRules();
        break;
      case kDescription:
        if (event == ControlEvent::LostFocus) StoreDescription();
        break;
      case kGravity: case kCo2: case kN2:
        if (event == ControlEvent::LostFocus) StoreGcnEntry(id);
        break;
      case kCriticalT: case kCriticalP: case kMolarMass:
        if (event == ControlEvent::LostFocus) StoreDVal(id);
        break;
      case kAcentric:
        if (event == ControlEvent::LostFocus)
          CommitRValEntry(*this, kAcentric, FieldName(kAcentric), Job().RV_W, EntryRangeOf(&SizingState::RV_W));
        break;
      default:
        InvalidControl();
    }
  }

private:
  void ApplyEnablingRules() {
    const cFluid fluid = GetFluid();
    for (const GcnEntry& entry : kGcnEntries) Enable(entry.id, fluid == cFluid::GasGCN);
    for (std::uint32_t id = kCriticalT; id <= kCriticalPUnit; ++id) Enable(id, fluid == cFluid::GasTcPc);
    for (std::uint32_t id = kFirstComponent; id <= kSum; ++id)
      if (Has(id)) Enable(id, fluid == cFluid::GasMF);
  }

  void RefreshComponents() {
    for (int k = 0; k < kComponentEdits; ++k) ShowComponent(k);
  }

  // Writes component k's percentage into its edit (where the page has one) and the sum.
  void ShowComponent(int k) {
    const ComponentPercentText text = ComponentPercentageText(k);
    if (const std::uint32_t id = kFirstComponent + std::uint32_t(k); Has(id)) SetText(id, FromJobText(text.value));
    SetText(kSum, FromJobText(text.sum));
  }

  void ShowDVal(const DValEntry& entry) {
    const DVal value = Job().*entry.value;
    SetText(entry.id, FromJobText(uDVgetValStr(value)));
    if (entry.unitLabel != kNoId) SetText(entry.unitLabel, FromJobText(uDVgetUnits(value)));
  }

  // The edit then shows what the gas kept, so that a cut is seen at once.
  void StoreDescription() {
    const QString typed = Text(kDescription);
    if (typed != FromJobText(GasName())) SetCurrentGasName(ToJobText(typed, kGasNameLen));
    SetText(kDescription, FromJobText(GasName()));
  }

  // A number within its range derives the composition; re-entering the value shown
  // derives it again (after a change of fluid kind, for instance).
  void StoreGcnEntry(std::uint32_t id) {
    for (const GcnEntry& entry : kGcnEntries) {
      if (entry.id != id) continue;
      const RVal value = Job().*entry.value;
      const std::string typed = Text(id).toStdString();
      if ((typed == RVgetValStr(value) || TakeGcnEntry(entry, typed)) && UpdateGCN(false)) {
        UpdateGCN(true);
        RefreshComponents();
      }
      SetText(id, FromJobText(RVgetValStr(value)));
    }
  }

  // Stores a typed gravity, CO2 or N2; false, with the warning shown, when refused.
  bool TakeGcnEntry(const GcnEntry& entry, const std::string& typed) {
    const RVal value = Job().*entry.value;
    std::string problem;
    if (!ReadEntryText(typed, false, &problem)) {
      ShowEntryRefusal(FieldName(entry.id), problem);
      return false;
    }
    const EntryCheck check = CheckRValEntry(typed, value, EntryRangeOf(entry.value));
    if (check.ok && RVsetValStr(check.text, value)) return true;
    Beep();
    MessageBox(MsgKind::Warning, QString::fromUtf8(entry.refusal));
    return false;
  }

  void StoreDVal(std::uint32_t id) {
    for (const DValEntry& entry : kDValEntries)
      if (entry.id == id) CommitDValEntry(*this, id, FieldName(id), Job().*entry.value, EntryRangeOf(entry.value));
  }

  // A component's percentage goes through the mixture, not a value of its own: it is
  // checked here as a number from 0 to 100 %.
  void StoreComponent(int k) {
    const std::uint32_t id = kFirstComponent + std::uint32_t(k);
    const std::string typed = Text(id).toStdString();
    if (typed != ComponentPercentageText(k).value) {
      const EntryCheck check = CheckPercentEntry(typed, MoleFractionRange());
      if (!check.ok)
        ShowEntryRefusal(FieldName(id), check.problem);
      else if (!ParseComponentPercentage(k, check.text))
        ShowEntryRefusal(FieldName(id), kAllZeroSlateProblem);
    }
    ShowComponent(k);
  }
};

}  // namespace

Page* MakeFluidsPage(QWidget* parent) { return new FluidsPage(parent); }

}  // namespace qv4::ui
