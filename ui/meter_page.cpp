// The Meter page (wizard page 3, QVmeterWndProc): the operating ranges (standard flow,
// gauge pressure and temperature, each a minimum and a maximum), the meter choice
// (automatic, or one size smaller or bigger) with the range check after each choice,
// and the chosen meter's catalogue specification.
#include "ui/compare_view.h"
#include "ui/dialogs.h"
#include "ui/entry_field.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"
#include "ui/value_tips.h"
#include "ui/verdict_label.h"

#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/prefs.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

#include <QLabel>
#include <QPointer>

#include <array>
#include <functional>

namespace qv4::ui {

namespace {

enum : std::uint32_t {
  kFlowGroup = 691, kRateLabel = 564, kPressureLabel = 634, kTemperatureLabel = 635,
  kQbMin = 501, kQbMax = 511, kPgMin = 502, kPgMax = 512, kTfMin = 503, kTfMax = 513,
  kRateTo = 636, kPressureTo = 639, kTemperatureTo = 640,
  kRateUnit = 518, kPressureUnit = 519, kTemperatureUnit = 520,
  kSelectionGroup = 692, kAuto = 533, kOverride = 657, kSmaller = 532, kBigger = 531, kCompare = kCompareButtonId,
  kResultGroup = 693, kMeterLabel = 658, kMeterName = 534, kVerdictLabel = 659, kVerdict = 660, kFindings = 661,
  kSpecGroup = 694,
  kMaxRate = 546, kExtRate = 547, kMinRate = 545, kMaxVelocity = 551, kExtVelocity = 552,
  kMinVelocity = 550, kPipeSize = 543, kConnection = 541, kBore = 542, kKFactor = 548, kBlades = 549,
  kMinDensity = 553, kWorkPressure = 554, kWorkPressureUnit = 555, kSchedule = 544,
  kKFactorLabel = 561, kBladesLabel = 562, kScheduleLabel = 563,
  kQuit = 538, kHelp = 535, kBack = 536, kNext = 537,
};

// A range row: its label, the minimum and maximum edits, "to" and the unit label.
constexpr int RangeRowY(int row) { return 1 + 12 * row; }
constexpr ControlDesc kFlowControls[] = {
    Label(kRateLabel, "Standard rate", 1, 2, 55, 12, kAlignRight),
    Edit(kQbMin, 60, RangeRowY(0), 40, 12, 16),
    Label(kRateTo, "to", 102, 2, 15, 12, kAlignCentre),
    Edit(kQbMax, 120, RangeRowY(0), 40, 12, 16),
    Label(kRateUnit, "", 165, 2, 50, 12),
    Label(kPressureLabel, "Gauge pressure", 1, 14, 55, 12, kAlignRight),
    Edit(kPgMin, 60, RangeRowY(1), 40, 12, 16),
    Label(kPressureTo, "to", 102, 14, 15, 12, kAlignCentre),
    Edit(kPgMax, 120, RangeRowY(1), 40, 12, 16),
    Label(kPressureUnit, "", 165, 14, 50, 12),
    Label(kTemperatureLabel, "Temperature", 1, 26, 55, 12, kAlignRight),
    Edit(kTfMin, 60, RangeRowY(2), 40, 12, 16),
    Label(kTemperatureTo, "to", 102, 26, 15, 12, kAlignCentre),
    Edit(kTfMax, 120, RangeRowY(2), 40, 12, 16),
    Label(kTemperatureUnit, "", 165, 26, 50, 12),
};

constexpr ControlDesc kSelectionControls[] = {
    Push(kAuto, "Auto select", 60, 2, 105, 15),
    Label(kOverride, "Override", 1, 22, 50, 12),
    Push(kSmaller, "Smaller", 60, 20, 50, 15),
    Push(kBigger, "Bigger", 115, 20, 50, 15),
    Push(kCompare, "Compare\u2026", 170, 2, 42, 15).Tip("Every included meter of this family checked against the job"),
};

constexpr ControlDesc kResultControls[] = {
    Label(kMeterLabel, "Meter", 10, 2, 70, 12),
    Label(kMeterName, "", 90, 2, 120, 12),
    Label(kVerdictLabel, "Range check", 10, 15, 70, 22),
    Label(kVerdict, "", 90, 15, 120, 22).Tip("The check of the ranges against this meter"),
    Push(kFindings, "Findings\u2026", 10, 29, 60, 14).Tip("What the range check found, and what to change"),
};

// Specification rows: label at x 3, value at x 80, 12 apart from y 3.
constexpr int SpecRowY(int row) { return 3 + 12 * row; }
constexpr int kSpecRowHeight = 10;
constexpr ControlDesc SpecLabel(std::uint32_t id, const char* text, int row) {
  return Label(id, text, 3, SpecRowY(row), 75, kSpecRowHeight);
}
constexpr ControlDesc SpecValue(std::uint32_t id, int row, int width = 90) {
  return Label(id, "", 80, SpecRowY(row), width, kSpecRowHeight);
}
constexpr ControlDesc kSpecControls[] = {
    SpecLabel(kNoId, "Maximum actual rate", 0),       SpecValue(kMaxRate, 0),
    SpecLabel(kNoId, "Extended actual rate", 1),      SpecValue(kExtRate, 1),
    SpecLabel(kNoId, "Minimum actual rate", 2),       SpecValue(kMinRate, 2),
    SpecLabel(kNoId, "Maximum velocity", 3),          SpecValue(kMaxVelocity, 3),
    SpecLabel(kNoId, "Overrange velocity", 4),        SpecValue(kExtVelocity, 4),
    SpecLabel(kNoId, "Minimum velocity", 5),          SpecValue(kMinVelocity, 5),
    SpecLabel(kNoId, "Nominal pipe size", 6),         SpecValue(kPipeSize, 6),
    SpecLabel(kNoId, "Connection", 7),                SpecValue(kConnection, 7),
    SpecLabel(kNoId, "Meter bore diameter", 8),       SpecValue(kBore, 8),
    SpecLabel(kKFactorLabel, "Nominal \"K\" factor", 9), SpecValue(kKFactor, 9),
    SpecLabel(kBladesLabel, "Number of blades", 10),  SpecValue(kBlades, 10),
    SpecLabel(kNoId, "Minimum density", 11),          SpecValue(kMinDensity, 11),
    SpecLabel(kNoId, "Working pressure", 12),         SpecValue(kWorkPressure, 12, 44),
    Label(kWorkPressureUnit, "", 126, SpecRowY(12), 44, kSpecRowHeight),
    SpecLabel(kScheduleLabel, "Pipe schedule", 13),   SpecValue(kSchedule, 13),
};

constexpr ControlDesc kMeterTable[] = {
    Group(kFlowGroup, " Flow conditions ", 5, 4, 220, 50, kFlowControls),
    Group(kSelectionGroup, " Selection ", 5, 82, 220, 50, kSelectionControls),
    Group(kResultGroup, " Result ", 5, 139, 220, 56, kResultControls),
    // Tall enough for its last row within its frame.
    Group(kSpecGroup, " Meter specifications ", 230, 4, 180, 183, kSpecControls),
    Push(kQuit, "Quit", 345, 235, 50, 20),
    Push(kHelp, "Help", 15, 235, 50, 20),
    Push(kBack, "< Back", 150, 235, 50, 20),
    Push(kNext, "Next >", 210, 235, 50, 20),
};

// The six range edits: the job value each holds, the name a refusal gives it, and
// whether it is a gauge pressure (the absolute pressures follow it).
struct RangeEntry {
  std::uint32_t id;
  DVal SizingState::*value;
  const char* field;
  bool gauge;
};
constexpr std::array<RangeEntry, 6> kRangeEntries = {{
    {kQbMin, &SizingState::DV_Qbmin, "Standard rate minimum", false},
    {kQbMax, &SizingState::DV_Qbmax, "Standard rate maximum", false},
    {kPgMin, &SizingState::DV_PgMin, "Gauge pressure minimum", true},
    {kPgMax, &SizingState::DV_PgMax, "Gauge pressure maximum", true},
    {kTfMin, &SizingState::DV_Tfmin, "Temperature minimum", false},
    {kTfMax, &SizingState::DV_Tfmax, "Temperature maximum", false},
}};

// The unit labels and the value whose unit each shows.
struct UnitLabel {
  std::uint32_t id;
  DVal SizingState::*value;
};
constexpr std::array<UnitLabel, 3> kUnitLabels = {{
    {kRateUnit, &SizingState::DV_Qbmin},
    {kPressureUnit, &SizingState::DV_PgMin},
    {kTemperatureUnit, &SizingState::DV_Tfmin},
}};

// The specification texts and the labels they go to.
struct SpecText {
  std::uint32_t id;
  std::string MeterSpecTexts::*text;
};
constexpr std::array<SpecText, 13> kSpecTexts = {{
    {kMaxRate, &MeterSpecTexts::maxFlow},       {kExtRate, &MeterSpecTexts::extFlow},
    {kMinRate, &MeterSpecTexts::minFlow},       {kMaxVelocity, &MeterSpecTexts::maxVelocity},
    {kExtVelocity, &MeterSpecTexts::extVelocity}, {kMinVelocity, &MeterSpecTexts::minVelocity},
    {kPipeSize, &MeterSpecTexts::size},         {kSchedule, &MeterSpecTexts::schedule},
    {kConnection, &MeterSpecTexts::endConnection}, {kBore, &MeterSpecTexts::tubeId},
    {kKFactor, &MeterSpecTexts::kFactor},       {kBlades, &MeterSpecTexts::pulsesPerRev},
    {kMinDensity, &MeterSpecTexts::minDensity},
}};

// The rows a turbine shows and an ultrasonic meter greys out, and the one it does not.
constexpr std::array<std::uint32_t, 4> kTurbineRows = {kKFactorLabel, kKFactor, kBladesLabel, kBlades};
constexpr std::array<std::uint32_t, 2> kUltrasonicRows = {kScheduleLabel, kSchedule};

constexpr WizardButtons kButtons{kHelp, kBack, kNext, kQuit, kHelpMeter, 2, 4};

// What each control is, and the unit of what it shows. The range check's verdict
// carries its findings as its tooltip.
constexpr ValueTip kTips[] = {
    {kRateLabel, "Standard flow rate range of the job (at base conditions)", &SizingState::DV_Qbmin},
    {kQbMin, "Least standard flow rate; a number, or a number and a unit", &SizingState::DV_Qbmin},
    {kRateTo, "Standard flow rate range of the job (at base conditions)", &SizingState::DV_Qbmin},
    {kQbMax, "Greatest standard flow rate; a number, or a number and a unit", &SizingState::DV_Qbmax},
    {kRateUnit, "Unit of the standard flow rates (set on the Units page)", &SizingState::DV_Qbmin},
    {kPressureLabel, "Gauge pressure range of the job (above the atmosphere)", &SizingState::DV_PgMin},
    {kPgMin, "Least gauge pressure; a number, or a number and a unit", &SizingState::DV_PgMin},
    {kPressureTo, "Gauge pressure range of the job (above the atmosphere)", &SizingState::DV_PgMin},
    {kPgMax, "Greatest gauge pressure; a number, or a number and a unit", &SizingState::DV_PgMax},
    {kPressureUnit, "Unit of the gauge pressures (set on the Units page)", &SizingState::DV_PgMin},
    {kTemperatureLabel, "Flowing temperature range of the job", &SizingState::DV_Tfmin},
    {kTfMin, "Least flowing temperature; a number, or a number and a unit", &SizingState::DV_Tfmin},
    {kTemperatureTo, "Flowing temperature range of the job", &SizingState::DV_Tfmin},
    {kTfMax, "Greatest flowing temperature; a number, or a number and a unit", &SizingState::DV_Tfmax},
    {kTemperatureUnit, "Unit of the temperatures (set on the Units page)", &SizingState::DV_Tfmin},
    {kAuto, "Choose the smallest included meter of the family that covers the ranges"},
    {kOverride, "Choose a size by hand"},
    {kSmaller, "The next smaller included meter of the family"},
    {kBigger, "The next bigger included meter of the family"},
    {kMeterLabel, "The meter chosen for the job"},
    {kMeterName, "The meter chosen for the job"},
    {kVerdictLabel, "The check of the job's ranges against the meter"},
    {kMaxRate, "The meter's greatest actual flow rate", &SizingState::DV_qvMin},
    {kExtRate, "The greatest actual flow rate of the meter's extended range", &SizingState::DV_qvMin},
    {kMinRate, "The meter's least actual flow rate", &SizingState::DV_qvMin},
    {kMaxVelocity, "Gas velocity in the meter at its greatest flow rate", &SizingState::DV_Vmin},
    {kExtVelocity, "Gas velocity in the meter at the top of its extended range", &SizingState::DV_Vmin},
    {kMinVelocity, "Gas velocity in the meter at its least flow rate", &SizingState::DV_Vmin},
    {kPipeSize, "Nominal size of the pipe the meter fits"},
    {kConnection, "The meter's end connection and flange class"},
    {kBore, "Inside diameter of the meter's bore", &SizingState::DV_TubeID},
    {kKFactorLabel, "Pulses the meter gives per volume of gas passed (turbine meters)"},
    {kKFactor, "Pulses the meter gives per volume of gas passed (turbine meters)"},
    {kBladesLabel, "Blades of the rotor: pulses per turn (turbine meters)"},
    {kBlades, "Blades of the rotor: pulses per turn (turbine meters)"},
    {kMinDensity, "Least flowing gas density the meter measures at", &SizingState::DV_Rhof},
    {kWorkPressure, "Pressure the meter is rated for with its connection, material and temperature",
     &SizingState::DV_Pwork},
    {kWorkPressureUnit, "Unit of the working pressure", &SizingState::DV_Pwork},
    {kScheduleLabel, "Pipe schedule of the meter's body (ultrasonic meters)"},
    {kSchedule, "Pipe schedule of the meter's body (ultrasonic meters)"},
    {kHelp, "Help on this page (F1)"},
    {kBack, "The gas (Ctrl+PgUp)"},
    {kNext, "The operating envelope of the meter (Ctrl+PgDn)"},
    {kQuit, "Close the program (Ctrl+Q)"},
};

// The catalogue texts of the job's meter, in the job's display units.
MeterSpecTexts JobMeterSpecs() {
  const SizingState& s = Job();
  const std::string endConnection = EndConnectionText(false);
  const std::string schedule = ScheduleText();
  const std::string tubeId = uDVgetValStr(s.DV_TubeID);
  const std::string tubeIdUnit = uDVgetUnits(s.DV_TubeID);
  const std::string flowUnit = uDVgetUnits(s.DV_qvMin);
  const std::string velocityUnit = uDVgetUnits(s.DV_Vmin);
  const std::string densityUnit = uDVgetUnits(s.DV_Rhof);
  MeterSpecsInput in;
  in.meter = s.meter;
  in.endConnectionText = endConnection;
  in.scheduleText = schedule;
  in.tubeIdText = tubeId;
  in.tubeIdUnitText = tubeIdUnit;
  in.tubeId = uDVgetMKS(s.DV_TubeID);
  in.flow = {uDVgetFactor(s.DV_qvMin), flowUnit};
  in.velocity = {uDVgetFactor(s.DV_Vmin), velocityUnit};
  in.density = {uDVgetFactor(s.DV_Rhof), densityUnit};
  return GetMeterSpecs(in);
}

class MeterPage : public Page {
public:
  explicit MeterPage(QWidget* parent) : Page("QVmeterWndProc", kMeterTable, parent) {}

protected:
  void OnCreated() override {
    RegisterWizardPage(3, this);
    for (const RangeEntry& entry : kRangeEntries) SetText(entry.id, QStringLiteral("99.9"));
    RefreshSpecification();
  }

  void OnShown() override {
    // The meter's working pressure follows the job's flange, material and temperature,
    // which other pages change.
    if (!IsPlaceholder(Job().meter)) MeterFollowUp();
    ApplyEnablingRules();
    RefreshRanges();
    RefreshSpecification();
    RefreshVerdict();
    ShowValueTips(*this, kTips);
  }

  void OnControl(std::uint32_t id, ControlEvent event) override {
    if (WizardButtonEvent(kButtons, id, event)) return;
    switch (id) {
      case kQbMin: case kQbMax: case kPgMin: case kPgMax: case kTfMin: case kTfMax:
        if (event == ControlEvent::LostFocus) CommitRange(id);
        break;
      case kAuto:
        if (event == ControlEvent::Clicked) Select([] { AutoSize(); });  // no cover is reported by the range check
        break;
      case kBigger:
        if (event == ControlEvent::Clicked) Select(BiggerSize);
        break;
      case kSmaller:
        if (event == ControlEvent::Clicked) Select(SmallerSize);
        break;
      case kCompare:
        if (event == ControlEvent::Clicked) OpenCompare();
        break;
      case kFindings:
        if (event == ControlEvent::Clicked) ShowFindings(JobVerdict());
        break;
      default:
        InvalidControl();
    }
  }

private:
  void ApplyEnablingRules() {
    const bool sizing = SizeEnabled();
    for (std::uint32_t id : {kAuto, kSmaller, kBigger, kCompare}) Enable(id, sizing);
    const int type = GetMeterSpec(Job().meter).IsSonic;
    if (type > 1) return;  // neither a turbine nor an ultrasonic row: the rows stay as they are
    for (std::uint32_t id : kTurbineRows) Enable(id, type == 0);
    for (std::uint32_t id : kUltrasonicRows) Enable(id, type == 1);
  }

  void RefreshRanges() {
    const SizingState& s = Job();
    for (const RangeEntry& entry : kRangeEntries) SetText(entry.id, FromJobText(uDVgetValStr(s.*entry.value)));
    for (const UnitLabel& unit : kUnitLabels) SetText(unit.id, FromJobText(uDVgetUnits(s.*unit.value)));
  }

  void RefreshSpecification() {
    const SizingState& s = Job();
    const MeterSpec row = GetMeterSpec(s.meter);
    SetText(kMeterName, FromJobText(row.name) + FromJobText(row.size));
    const MeterSpecTexts texts = JobMeterSpecs();
    for (const SpecText& spec : kSpecTexts) SetText(spec.id, FromJobText(texts.*spec.text));
    SetText(kWorkPressure, FromJobText(uDVgetValStr(s.DV_Pwork)));
    SetText(kWorkPressureUnit, FromJobText(uDVgetUnits(s.DV_Pwork)));
  }

  // The verdict of the range check, shown whenever the page or its job changes.
  RangeVerdict RefreshVerdict() {
    RangeVerdict verdict = JobVerdict();
    ShowVerdict(static_cast<QLabel*>(Control(kVerdict)), verdict);
    Enable(kFindings, !verdict.findings.empty());
    return verdict;
  }

  // The findings in one box: a warning when the check fails, a note when it passes
  // with a caution.
  void ShowFindings(const RangeVerdict& verdict) {
    if (verdict.findings.empty()) return;
    if (!verdict.Passed()) Beep();
    MessageBox(verdict.Passed() ? MsgKind::Information : MsgKind::Warning, FindingsText(verdict));
  }

  void CommitRange(std::uint32_t id) {
    for (const RangeEntry& entry : kRangeEntries) {
      if (entry.id != id) continue;
      SizingState& s = Job();
      if (!CommitDValEntry(*this, id, QString::fromUtf8(entry.field), s.*entry.value, EntryRangeOf(entry.value)))
        return;
      // Every range is an input of the envelope: its base region, its desired-range
      // rectangle, its cold and hot temperatures.
      if (entry.gauge) GaugeToAbsolute();
      s.GraphStale = true;
      if (!IsPlaceholder(s.meter)) MeterFollowUp();  // the working pressure is rated at the maximum temperature
      RefreshSpecification();
      ApplyEnablingRules();
      RefreshVerdict();
    }
  }

  // The Compare window: one at a time, brought to the front when it is open already.
  // A meter chosen in it is a choice by hand followed by the check, as "Bigger" is.
  void OpenCompare() {
    if (!compare_) {
      compare_ = new CompareView(this, [this](cMeter m) {
        RunJobEvent([this, m] {
          Deliver([this, m] {
            Select([m] {
              UpdateFluidProperties();
              SelectMeter(m);
            });
          });
        });
      });
    }
    compare_->show();
    compare_->raise();
    compare_->activateWindow();
  }

  // A choice of meter, then the check of the ranges against it; the graph is drawn
  // anew for the new meter. With range alerts on, findings are shown in one box: a
  // warning when the check fails, a note when it passes with a caution.
  void Select(const std::function<void()>& choose) {
    choose();
    Job().GraphStale = true;
    RefreshSpecification();
    ApplyEnablingRules();
    const RangeVerdict verdict = RefreshVerdict();
    if (UPrefs().RangeAlerts) ShowFindings(verdict);
  }

  QPointer<CompareView> compare_;
};

}  // namespace

Page* MakeMeterPage(QWidget* parent) { return new MeterPage(parent); }

}  // namespace qv4::ui
