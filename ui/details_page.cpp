// The Details page (wizard page 5, QVdetailsWndProc): the operating point (the Graph
// page's crosshair) as three typed values, the results PointCalc gives for it (flows,
// gas properties, the meter's pressure drop, frequency, velocities and rotor speed),
// the two alert texts that say where the point lies and how the meter runs there, and
// the meter's capacity table.
#include "ui/entry_field.h"
#include "ui/graph_page.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"
#include "ui/value_tips.h"
#include "ui/verdict_label.h"

#include "sizing/catalogue.h"
#include "sizing/entry_ranges.h"
#include "sizing/operating_point.h"
#include "sizing/range_check.h"
#include "sizing/sizing_state.h"

#include <QLabel>

#include <array>

namespace qv4::ui {

namespace {

enum : std::uint32_t {
  kCrosshairGroup = 850, kFlow = 703, kFlowUnit = 707, kPressure = 702, kPressureUnit = 706,
  kTemperature = 700, kTemperatureUnit = 705, kActualFlow = 712, kActualFlowUnit = 726,
  kMassFlow = 713, kMassFlowUnit = 727,
  kAlertGroup = 851, kPositionAlert = 735, kRegimeAlert = 711,
  kCapacityGroup = 852, kMinimumHeading = 830, kMaximumHeading = 831, kExtendedHeading = 832,
  kMaxGaugeCaption = 821, kMinGaugeCaption = 822, kBaseCaption = 823, kActualCaption = 825,
  kGasGroup = 853, kFlowingDensity = 714, kFlowingDensityUnit = 728, kBaseDensity = 715,
  kBaseDensityUnit = 729, kMolarDensity = 716, kMolarDensityUnit = 720, kMolarMass = 717,
  kMolarMassUnit = 721, kCompressibility = 718, kRelativeDensity = 719,
  kInfoGroup = 854, kModelLabel = 761, kModel = 710,
  kInfoLabel1 = 736, kInfoLabel2 = 737, kInfoLabel3 = 738, kInfoLabel4 = 739,
  kInfoValue1 = 722, kInfoValue2 = 723, kInfoValue3 = 724, kInfoValue4 = 725,
  kInfoUnit1 = 730, kInfoUnit2 = 731, kInfoUnit3 = 732, kInfoUnit4 = 733, kVerdictLabel = 740, kVerdict = 741,
  kQuit = 836, kHelp = 704, kBack = 834, kNext = 835,
};

// What a result shows while no meter is chosen, and for a value that could not be computed.
const QString kNoResult = FromJobText(kInvalidValueText);

// The crosshair group: a caption, then an edit (or a value) and its unit, 12 or 13 apart.
constexpr ControlDesc RowCaption(const char* text, int y) { return Label(kNoId, text, 2, y, 76, 12); }
constexpr ControlDesc Value(std::uint32_t id, int x, int y, int w, int h = 12) {
  return Label(id, "", x, y, w, h, kAlignRight);
}
constexpr ControlDesc Unit(std::uint32_t id, int x, int y, int w, int h = 12) { return Label(id, "", x, y, w, h); }

constexpr ControlDesc kCrosshairControls[] = {
    RowCaption("Standard flowrate", 2), Edit(kFlow, 80, 2, 50, 12, 16, kAlignRight),  Unit(kFlowUnit, 135, 2, 50),
    RowCaption("Absolute pressure", 14), Edit(kPressure, 80, 14, 50, 12, 16, kAlignRight),
    Unit(kPressureUnit, 135, 14, 50),
    RowCaption("Temperature", 26), Edit(kTemperature, 80, 26, 50, 12, 16, kAlignRight),
    Unit(kTemperatureUnit, 135, 26, 50),
    RowCaption("Actual flowrate", 39), Value(kActualFlow, 80, 39, 50), Unit(kActualFlowUnit, 135, 39, 50),
    RowCaption("Mass flowrate", 52),  Value(kMassFlow, 80, 52, 50),   Unit(kMassFlowUnit, 135, 52, 50),
};

// The two alert texts, each wrapped over as many lines as it needs.
constexpr ControlDesc kAlertControls[] = {
    Label(kPositionAlert, "", 0, 0, 188, 28),
    Label(kRegimeAlert, "", 0, 29, 188, 28),
};

// The capacity table: three columns of flows under their headings, a caption per row.
constexpr int kCellW = 50;
constexpr int CellX(int column) { return 2 + 54 * column; }
constexpr int kCaptionX = CellX(3) + 6;
constexpr int kRowY[] = {14, 26, 38, 53};
constexpr ControlDesc Cell(std::uint32_t id, int row, int column) {
  return Label(id, "", CellX(column), kRowY[row], kCellW, 12, kAlignRight);
}
constexpr ControlDesc Caption(std::uint32_t id, int row) { return Label(id, "", kCaptionX, kRowY[row], 400 - kCaptionX - 2, 12); }
constexpr ControlDesc kCapacityControls[] = {
    Label(kMinimumHeading, "Minimum", CellX(0), 2, kCellW, 12, kAlignRight),
    Label(kMaximumHeading, "Maximum", CellX(1), 2, kCellW, 12, kAlignRight),
    Label(kExtendedHeading, "Extended", CellX(2), 2, kCellW, 12, kAlignRight),
    Cell(800, 0, 0), Cell(801, 0, 1), Cell(802, 0, 2), Caption(kMaxGaugeCaption, 0),
    Cell(803, 1, 0), Cell(804, 1, 1), Cell(805, 1, 2), Caption(kMinGaugeCaption, 1),
    Cell(806, 2, 0), Cell(807, 2, 1), Cell(808, 2, 2), Caption(kBaseCaption, 2),
    Cell(810, 3, 0), Cell(811, 3, 1), Cell(812, 3, 2), Caption(kActualCaption, 3),
};
// The cells by row and column (minimum, maximum, extended), and the row captions.
constexpr std::array<std::array<std::uint32_t, 3>, 4> kCells = {{
    {800, 801, 802}, {803, 804, 805}, {806, 807, 808}, {810, 811, 812}}};

// The gas and meter-info groups: a caption, a value and its unit, 11 apart.
constexpr int InfoY(int row) { return 1 + 11 * row; }
constexpr int kInfoH = 11;
constexpr ControlDesc InfoValue(std::uint32_t id, int x, int row, int w) { return Value(id, x, InfoY(row), w, kInfoH); }
constexpr ControlDesc InfoUnit(std::uint32_t id, int x, int row, int w) { return Unit(id, x, InfoY(row), w, kInfoH); }
constexpr ControlDesc InfoCaption(std::uint32_t id, const char* text, int row, int w) {
  return Label(id, text, 2, InfoY(row), w, kInfoH);
}
constexpr ControlDesc kGasControls[] = {
    InfoCaption(kNoId, "Flowing density", 0, 70),  InfoValue(kFlowingDensity, 73, 0, 52),
    InfoUnit(kFlowingDensityUnit, 128, 0, 62),
    InfoCaption(kNoId, "Standard density", 1, 70), InfoValue(kBaseDensity, 73, 1, 52),
    InfoUnit(kBaseDensityUnit, 128, 1, 62),
    InfoCaption(kNoId, "Molar density", 2, 70),    InfoValue(kMolarDensity, 73, 2, 52),
    InfoUnit(kMolarDensityUnit, 128, 2, 62),
    InfoCaption(kNoId, "Molar mass", 3, 70),       InfoValue(kMolarMass, 73, 3, 52),
    InfoUnit(kMolarMassUnit, 128, 3, 62),
    InfoCaption(kNoId, "Compressibility", 4, 70),  InfoValue(kCompressibility, 73, 4, 52),
    InfoCaption(kNoId, "Relative density", 5, 70), InfoValue(kRelativeDensity, 73, 5, 52),
};

// "Velocity at cross hair" needs a wider caption column than the gas group's; the
// group holds one row more than the gas group (the range check) in the same height.
constexpr int kInfoValueX = 88;
constexpr int kInfoUnitX = kInfoValueX + 50;
constexpr int MeterInfoY(int row) { return 1 + 9 * row; }
constexpr int kMeterInfoH = 10;
constexpr ControlDesc MeterInfoCaption(std::uint32_t id, const char* text, int row, int w = 85) {
  return Label(id, text, 2, MeterInfoY(row), w, kMeterInfoH);
}
constexpr ControlDesc MeterInfoValue(std::uint32_t value, int row) {
  return Value(value, kInfoValueX, MeterInfoY(row), 46, kMeterInfoH);
}
constexpr ControlDesc MeterInfoUnit(std::uint32_t unit, int row) { return Unit(unit, kInfoUnitX, MeterInfoY(row), 52, kMeterInfoH); }
constexpr ControlDesc kInfoControls[] = {
    MeterInfoCaption(kModelLabel, "Model", 0, 40),
    Label(kModel, "", kInfoValueX - 40, MeterInfoY(0), 190 - kInfoValueX + 40, kMeterInfoH),
    MeterInfoCaption(kInfoLabel1, "", 1), MeterInfoValue(kInfoValue1, 1), MeterInfoUnit(kInfoUnit1, 1),
    MeterInfoCaption(kInfoLabel2, "", 2), MeterInfoValue(kInfoValue2, 2), MeterInfoUnit(kInfoUnit2, 2),
    MeterInfoCaption(kInfoLabel3, "", 3), MeterInfoValue(kInfoValue3, 3), MeterInfoUnit(kInfoUnit3, 3),
    MeterInfoCaption(kInfoLabel4, "", 4), MeterInfoValue(kInfoValue4, 4), MeterInfoUnit(kInfoUnit4, 4),
    MeterInfoCaption(kVerdictLabel, "Range check", 5, 50),
    Label(kVerdict, "", kInfoValueX - 40, MeterInfoY(5), 190 - kInfoValueX + 40, kMeterInfoH)
        .Tip("The check of the job's ranges against this meter"),
};

constexpr ControlDesc kDetailsTable[] = {
    Group(kCrosshairGroup, " Crosshair ", 5, 1, 195, 79, kCrosshairControls),
    Group(kAlertGroup, "", 5, 82, 195, 67, kAlertControls),
    Group(kCapacityGroup, " Meter specifications ", 5, 150, 408, 75, kCapacityControls),
    Group(kGasGroup, " Gas properties at crosshair", 213, 1, 200, 79, kGasControls),
    Group(kInfoGroup, " Meter info ", 213, 82, 200, 67, kInfoControls),
    Push(kQuit, "Quit", 345, 235, 50, 20),
    Push(kHelp, "Help", 15, 235, 50, 20),
    Push(kBack, "< Back", 150, 235, 50, 20),
    Push(kNext, "Next >", 210, 235, 50, 20),
};

constexpr WizardButtons kButtons{kHelp, kBack, kNext, kQuit, kHelpDetails, 4, 6};

// What each control is, and the unit of what it shows. The meter-info rows change with
// the device type and have tips of their own; the verdict carries its findings.
constexpr ValueTip kTips[] = {
    {kFlow, "Standard flow rate at the crosshair (the operating point); a number, or a number and a unit",
     &SizingState::DV_Qb},
    {kFlowUnit, "Unit of the standard flow rate", &SizingState::DV_Qb},
    {kPressure, "Absolute pressure at the crosshair; a number, or a number and a unit", &SizingState::DV_Pf},
    {kPressureUnit, "Unit of the absolute pressure", &SizingState::DV_Pf},
    {kTemperature, "Flowing temperature at the crosshair; a number, or a number and a unit", &SizingState::DV_Tf},
    {kTemperatureUnit, "Unit of the flowing temperature", &SizingState::DV_Tf},
    {kActualFlow, "Actual flow rate through the meter at the crosshair", &SizingState::DV_qv},
    {kActualFlowUnit, "Unit of the actual flow rate", &SizingState::DV_qv},
    {kMassFlow, "Mass flow rate at the crosshair", &SizingState::DV_qm},
    {kMassFlowUnit, "Unit of the mass flow rate", &SizingState::DV_qm},
    {kPositionAlert, "Where the crosshair lies against the job's ranges"},
    {kRegimeAlert, "How the meter runs at the crosshair"},
    {kMinimumHeading, "The meter's least flow rate at each condition"},
    {kMaximumHeading, "The meter's greatest flow rate at each condition"},
    {kExtendedHeading, "The greatest flow rate of the meter's extended range at each condition"},
    {800, "Least standard flow rate at the greatest gauge pressure", &SizingState::DV_Qb},
    {801, "Greatest standard flow rate at the greatest gauge pressure", &SizingState::DV_Qb},
    {802, "Extended standard flow rate at the greatest gauge pressure", &SizingState::DV_Qb},
    {803, "Least standard flow rate at the least gauge pressure", &SizingState::DV_Qb},
    {804, "Greatest standard flow rate at the least gauge pressure", &SizingState::DV_Qb},
    {805, "Extended standard flow rate at the least gauge pressure", &SizingState::DV_Qb},
    {806, "Least standard flow rate at base pressure", &SizingState::DV_Qb},
    {807, "Greatest standard flow rate at base pressure", &SizingState::DV_Qb},
    {808, "Extended standard flow rate at base pressure", &SizingState::DV_Qb},
    {810, "The meter's least actual flow rate", &SizingState::DV_Qb},
    {811, "The meter's greatest actual flow rate", &SizingState::DV_Qb},
    {812, "The greatest actual flow rate of the meter's extended range", &SizingState::DV_Qb},
    {kMaxGaugeCaption, "Flow rates of the row at the job's greatest gauge pressure", &SizingState::DV_Qb},
    {kMinGaugeCaption, "Flow rates of the row at the job's least gauge pressure", &SizingState::DV_Qb},
    {kBaseCaption, "Flow rates of the row at base pressure", &SizingState::DV_Qb},
    {kActualCaption, "Actual flow rates of the meter", &SizingState::DV_Qb},
    {kFlowingDensity, "Gas density at the crosshair", &SizingState::DV_Rhof},
    {kFlowingDensityUnit, "Unit of the flowing density", &SizingState::DV_Rhof},
    {kBaseDensity, "Gas density at base conditions", &SizingState::DV_Rhob},
    {kBaseDensityUnit, "Unit of the standard density", &SizingState::DV_Rhob},
    {kMolarDensity, "Molar density of the gas at the crosshair", &SizingState::DV_Md},
    {kMolarDensityUnit, "Unit of the molar density", &SizingState::DV_Md},
    {kMolarMass, "Molar mass of the gas", &SizingState::DV_Mr},
    {kMolarMassUnit, "Unit of the molar mass", &SizingState::DV_Mr},
    {kCompressibility, "Compressibility factor Z of the gas at the crosshair (no unit)"},
    {kRelativeDensity, "Relative density of the gas to air (no unit)"},
    {kModelLabel, "The meter chosen for the job"},
    {kModel, "The meter chosen for the job"},
    {kVerdictLabel, "The check of the job's ranges against the meter"},
    {kHelp, "Help on this page (F1)"},
    {kBack, "The operating envelope of the meter (Ctrl+PgUp)"},
    {kNext, "The notes, saving and printing (Ctrl+PgDn)"},
    {kQuit, "Close the program (Ctrl+Q)"},
};

// The meter-info rows' tips by device type: a turbine's, and an ultrasonic meter's.
struct InfoTip {
  const char* text;
  DVal SizingState::*unit;
};
constexpr std::array<InfoTip, 4> kTurbineInfoTips = {{
    {"Pressure drop across the meter at the crosshair", &SizingState::DV_ppl},
    {"Output frequency of the meter at the crosshair, in Hz", nullptr},
    {"Gas velocity at the meter's entrance at the crosshair", &SizingState::DV_Vop},
    {"Rotor speed at the crosshair, in revolutions per minute", nullptr},
}};
constexpr std::array<InfoTip, 4> kOtherInfoTips = {{
    {"Gas velocity in the meter at the crosshair", &SizingState::DV_Vop},
    {"Gas velocity in the meter at its least flow rate", &SizingState::DV_Vmin},
    {"Gas velocity in the meter at its greatest flow rate", &SizingState::DV_Vmax},
    {"Gas velocity in the meter at the top of its extended range", &SizingState::DV_Vext},
}};

// The crosshair edits, their units and what a new value moves on the Graph page: a
// temperature redraws the map, a flow or a pressure only moves the crosshair.
struct CrosshairEntry {
  std::uint32_t id;
  std::uint32_t unit;
  DVal SizingState::*value;
  bool redrawsMap;
};
constexpr std::array<CrosshairEntry, 3> kCrosshairEntries = {{
    {kTemperature, kTemperatureUnit, &SizingState::DV_Tf, true},
    {kPressure, kPressureUnit, &SizingState::DV_Pf, false},
    {kFlow, kFlowUnit, &SizingState::DV_Qb, false},
}};

// The results that need a meter, and their unit labels (none for the two ratios).
struct ResultRow {
  std::uint32_t id;
  std::uint32_t unit;
  DVal SizingState::*value;
};
constexpr std::array<ResultRow, 6> kResultRows = {{
    {kActualFlow, kActualFlowUnit, &SizingState::DV_qv},
    {kMassFlow, kMassFlowUnit, &SizingState::DV_qm},
    {kFlowingDensity, kFlowingDensityUnit, &SizingState::DV_Rhof},
    {kBaseDensity, kBaseDensityUnit, &SizingState::DV_Rhob},
    {kMolarDensity, kMolarDensityUnit, &SizingState::DV_Md},
    {kMolarMass, kMolarMassUnit, &SizingState::DV_Mr},
}};

// The meter-info rows: label, value and unit controls, and what each device type shows.
struct InfoControls {
  std::uint32_t label, value, unit;
};
constexpr std::array<InfoControls, 4> kInfoRows = {{
    {kInfoLabel1, kInfoValue1, kInfoUnit1},
    {kInfoLabel2, kInfoValue2, kInfoUnit2},
    {kInfoLabel3, kInfoValue3, kInfoUnit3},
    {kInfoLabel4, kInfoValue4, kInfoUnit4},
}};
constexpr std::array<const char*, 4> kTurbineInfoLabels = {"Pressure drop", "Frequency", "Entrance velocity",
                                                           "Rotor speed"};
constexpr std::array<const char*, 4> kOtherInfoLabels = {"Velocity at cross hair", "at min range", "at max range",
                                                         "at ext'd range"};

// A value and its unit as shown: the value's display text and unit.
struct Shown {
  QString value;
  QString unit;
};
Shown ShownOf(DVal dv) { return {FromJobText(uDVgetValStr(dv)).trimmed(), FromJobText(uDVgetUnits(dv))}; }

// The smallest step a wrapped text's font takes, and how far it may shrink.
constexpr double kFontStep = 0.25;
constexpr double kMostShrink = 2.0;

// Sets a wrapped text, stepping its font down from the page font until every line fits
// its box.
void SetWrappedText(QLabel* label, const QString& text) {
  QFont font = label->parentWidget()->font();
  label->setFont(font);
  label->setText(text);
  const double smallest = font.pointSizeF() - kMostShrink;
  while (label->heightForWidth(label->width()) > label->height() && font.pointSizeF() - kFontStep >= smallest) {
    font.setPointSizeF(font.pointSizeF() - kFontStep);
    label->setFont(font);
  }
}

class DetailsPage : public Page {
public:
  explicit DetailsPage(QWidget* parent) : Page("QVdetailsWndProc", kDetailsTable, parent) {}

protected:
  void OnCreated() override {
    RegisterWizardPage(5, this);
    for (const CrosshairEntry& entry : kCrosshairEntries) SetText(entry.id, QStringLiteral("123.45"));
  }

  void OnShown() override {
    const SizingState& s = Job();
    for (const CrosshairEntry& entry : kCrosshairEntries) {
      const Shown shown = ShownOf(s.*entry.value);
      SetText(entry.id, shown.value);
      SetText(entry.unit, shown.unit);
    }
    for (const ResultRow& row : kResultRows) SetText(row.unit, ShownOf(s.*row.value).unit);
    ShowValueTips(*this, kTips);
    PointCalc();
    SetText(kModel, FromJobText(GetMeterSpec(s.meter).name));
    RefreshResults();
  }

  void OnControl(std::uint32_t id, ControlEvent event) override {
    if (WizardButtonEvent(kButtons, id, event)) return;
    for (const CrosshairEntry& entry : kCrosshairEntries) {
      if (entry.id != id) continue;
      if (event == ControlEvent::LostFocus) CommitCrosshair(entry);
      return;
    }
    InvalidControl();
  }

private:
  void CommitCrosshair(const CrosshairEntry& entry) {
    SizingState& s = Job();
    if (!CommitDValEntry(*this, entry.id, FieldName(entry.id), s.*entry.value, EntryRangeOf(entry.value))) return;
    PointCalc();
    RefreshResults();
    if (entry.redrawsMap)
      FollowCrosshairTemperature();
    else
      RecomputeCrosshair();
  }

  void RefreshResults() {
    const SizingState& s = Job();
    const bool meter = !IsPlaceholder(s.meter);
    for (const ResultRow& row : kResultRows) SetText(row.id, meter ? ShownOf(s.*row.value).value : kNoResult);
    SetText(kCompressibility, meter ? FromJobText(RVgetValStr(s.RV_Zf)).trimmed() : kNoResult);
    SetText(kRelativeDensity, meter ? FromJobText(RVgetValStr(s.RV_Gr)).trimmed() : kNoResult);
    RefreshMeterInfo(meter);
    ShowVerdict(static_cast<QLabel*>(Control(kVerdict)), JobVerdict());
    RefreshAlerts();
    RefreshCapacity(meter);
  }

  void RefreshMeterInfo(bool meter) {
    const SizingState& s = Job();
    const bool turbine = GetMeterSpec(s.meter).IsSonic == 0;
    std::array<Shown, 4> shown;
    if (turbine) {
      shown = {ShownOf(s.DV_ppl), Shown{FromJobText(s.FreqStr).trimmed(), QStringLiteral("Hz")}, ShownOf(s.DV_Vop),
               Shown{FromJobText(s.RPMstr).trimmed(), QStringLiteral("RPM")}};
    } else {
      shown = {ShownOf(s.DV_Vop), ShownOf(s.DV_Vmin), ShownOf(s.DV_Vmax), ShownOf(s.DV_Vext)};
    }
    const auto& labels = turbine ? kTurbineInfoLabels : kOtherInfoLabels;
    const auto& tips = turbine ? kTurbineInfoTips : kOtherInfoTips;
    for (std::size_t row = 0; row < kInfoRows.size(); ++row) {
      SetText(kInfoRows[row].label, QString::fromUtf8(labels[row]));
      SetText(kInfoRows[row].value, meter ? shown[row].value : kNoResult);
      SetText(kInfoRows[row].unit, shown[row].unit);
      const QString tip = TipText(tips[row].text, tips[row].unit);
      for (std::uint32_t id : {kInfoRows[row].label, kInfoRows[row].value, kInfoRows[row].unit}) SetTip(id, tip);
    }
  }

  void RefreshAlerts() {
    std::string regime, position;
    PointTexts(regime, position);
    SetWrappedText(static_cast<QLabel*>(Control(kPositionAlert)), FromJobText(position).trimmed());
    SetWrappedText(static_cast<QLabel*>(Control(kRegimeAlert)), FromJobText(regime).trimmed());
  }

  void RefreshCapacity(bool meter) {
    const SizingState& s = Job();
    const CapacityTable cells = CapacityCells();
    for (std::size_t row = 0; row < kCells.size(); ++row)
      for (std::size_t column = 0; column < 3; ++column)
        SetText(kCells[row][column], meter ? FromJobText(cells[row][column]).trimmed() : kNoResult);
    const QString flowUnit = FromJobText(uDVgetUnits(s.DV_Qb));
    const auto pressure = [](DVal dv) {
      return FromJobText(uDVgetValStrFwPr(dv, 2, 10)).trimmed() + " " + FromJobText(uDVgetUnits(dv));
    };
    SetText(kMaxGaugeCaption, "std " + flowUnit + " at " + pressure(s.DV_PgMax) + " gauge,");
    SetText(kMinGaugeCaption, "std " + flowUnit + " at " + pressure(s.DV_PgMin) + " gauge,");
    SetText(kBaseCaption, "std " + flowUnit + " at " + pressure(s.DV_Pbase) + " absolute");
    SetText(kActualCaption, "actual " + flowUnit);
  }
};

}  // namespace

Page* MakeDetailsPage(QWidget* parent) { return new DetailsPage(parent); }

}  // namespace qv4::ui
