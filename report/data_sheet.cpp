#include "report/data_sheet.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "gas/components.h"
#include "gas/mix_engine.h"
#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "sizing/range_check.h"
#include "sizing/sizing_state.h"
#include "values/numtext.h"
#include "values/text.h"
#include "values/units.h"
#include "values/version.h"

namespace qv4 {

namespace {

constexpr std::string_view kMaker = "Norvane Measurement Systems";
constexpr std::string_view kNotApplicable = "n/a";
// Digits of the numbers the sheet computes itself (a share, a mole percentage, a K factor).
constexpr int kShareDigits = 3;
constexpr int kPercentDigits = 5;
constexpr int kFactorDigits = 5;
// Component groups side by side in the composition table.
constexpr int kCompositionGroups = 3;

std::string Trimmed(const std::string& text) { return std::string(TrimBlanks(text)); }

std::string Number(double x, int digits) {
  if (!std::isfinite(x)) return std::string(kInvalidValueText);
  return Trimmed(LONGREALtoStr(digits, x));
}

// A DVal's own value, or any other quantity of its kind, as the window shows it.
std::string Value(DVal dv) { return Trimmed(uDVgetValStr(dv)); }
std::string ValueOf(double mks, DVal dv) { return uDVshowMKSdigits(mks, dv); }

std::string Units(DVal dv) { return uDVgetUnits(dv); }
std::string TemperatureUnits(DVal dv) { return MarkedTemperatureUnit(Units(dv)); }
std::string GaugeUnits(DVal dv) { return MarkedPressureUnit(Units(dv), true); }
std::string AbsoluteUnits(DVal dv) { return MarkedPressureUnit(Units(dv), false); }

std::string WithUnit(const std::string& value, const std::string& units) { return value + " " + units; }

// "140 to 340 psig"
std::string Range(DVal low, DVal high, const std::string& units) {
  return Value(low) + " to " + Value(high) + " " + units;
}

// The base conditions every standard flow is given at: "at 60 °F, 14.73 psia".
std::string BaseConditions(const SizingState& s) {
  return "at " + WithUnit(Value(s.DV_Tbase), TemperatureUnits(s.DV_Tbase)) + ", " +
         WithUnit(Value(s.DV_Pbase), AbsoluteUnits(s.DV_Pbase));
}
// "std ft3/min at 60 °F, 14.73 psia"
std::string StandardFlowUnits(const SizingState& s) {
  return "std " + Units(s.DV_Qb) + " " + BaseConditions(s);
}

// Lengths and volumes in the system of the velocity unit: inches and cubic feet beside
// feet per second or miles per hour, millimetres and cubic metres otherwise.
bool InchPound(const SizingState& s) {
  const std::string v = Units(s.DV_Vop);
  return v.starts_with("ft") || v == "fps" || v == "mph";
}

// The molar mass in the system of the other units (the same number either way).
std::string MolarMass(const SizingState& s) {
  const std::string units = InchPound(s) ? "lbm/lbmole" : "kg/kmole";
  return WithUnit(Number(MKSInUnits(units, uDVgetMKS(s.DV_Mr)), kFactorDigits), units);
}

std::string MeterName(cMeter m) {
  const MeterSpec spec = GetMeterSpec(m);
  return Trimmed(std::string(spec.name) + " " + Trimmed(std::string(spec.size)));
}

// ---- Who and what ----

std::string Today() {
  DateTime now{};
  if (!LocalDateTime(now)) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year % 10000, now.month % 100, now.day % 100);
  return text;
}

std::vector<SheetField> JobFields(const SizingState& s, const std::string& date) {
  return {
      {"Tag number", s.strTagNum},
      {"End user", s.strEndUsr},
      {"Location", s.strlocatn},
      {"Engineering contractor", s.strEPC},
      {"Job reference", s.strJobRef},
      {"Quote number", s.strQuote},
      {"Contact", s.strContact},
      {"Prepared by", UPrefs().UserName},
      {"Date", date},
      {"Revision", std::to_string(s.Revision)},
  };
}

// ---- The verdict ----

SheetVerdict Verdict(const SizingState& s) {
  const RangeVerdict check = JobVerdict(s, UnitMarks::Marked);
  SheetVerdict v;
  v.passed = check.Passed();
  if (IsPlaceholder(s.meter)) {
    v.line = "No meter is chosen: the job does not pass the range check.";
  } else if (!v.passed) {
    v.line = MeterName(s.meter) + " does not pass the range check: " + check.Words(true) + ".";
  } else {
    const std::string cautions = check.Words(false);
    v.line = MeterName(s.meter) + " passes the range check" +
             (cautions.empty() ? std::string(".") : ", with caution: " + cautions + ".");
  }
  for (const RangeFinding& finding : check.findings) v.findings.push_back({FindingProse(finding.text), finding.fails});
  return v;
}

// ---- Results ----

struct ResultPoint {
  const char* name;
  double qb, p, t;  // m3/s, Pa absolute, K
};

SheetSection Results(const SizingState& s) {
  const bool turbine = IsTurbine(s.meter);
  // The catalogue gives some turbines no pressure-loss coefficient: their loss is not
  // known, which a 0 would hide.
  const bool lossKnown = turbine && GetMeterSpec(s.meter).Kp > 0.0;
  SheetTable table;
  table.header = {"",
                  "Standard flow\nstd " + Units(s.DV_Qb) + "\n" + BaseConditions(s),
                  "Pressure\n" + AbsoluteUnits(s.DV_Pf),
                  "Temperature\n" + TemperatureUnits(s.DV_Tf),
                  "Actual flow\n" + Units(s.DV_qv),
                  "Velocity\n" + Units(s.DV_Vop),
                  "Pressure loss\n" + Units(s.DV_ppl),
                  "Frequency\nHz",
                  "Share of range\n%"};
  table.numeric = {false, true, true, true, true, true, true, true, true};
  // The least flow where the gas is densest, the greatest where it is thinnest: the
  // ends the meter must reach.
  const ResultPoint points[] = {
      {"Minimum flow", uDVgetMKS(s.DV_Qbmin), uDVgetMKS(s.DV_Pfmax), uDVgetMKS(s.DV_Tfmin)},
      {"Operating point", uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf), uDVgetMKS(s.DV_Tf)},
      {"Maximum flow", uDVgetMKS(s.DV_Qbmax), uDVgetMKS(s.DV_Pfmin), uDVgetMKS(s.DV_Tfmax)},
  };
  for (const ResultPoint& point : points) {
    const PointResults r = ResultsAt(s, s.meter, point.qb, point.p, point.t);
    const auto computed = [&r](const std::string& text) { return r.valid ? text : std::string(kInvalidValueText); };
    table.rows.push_back({point.name, ValueOf(point.qb, s.DV_Qb), ValueOf(point.p, s.DV_Pf), ValueOf(point.t, s.DV_Tf),
                          computed(ValueOf(r.actualFlow, s.DV_qv)), computed(ValueOf(r.velocity, s.DV_Vop)),
                          lossKnown ? computed(ValueOf(r.pressureLoss, s.DV_ppl)) : std::string(kNotApplicable),
                          turbine ? computed(Number(r.frequency, kFactorDigits)) : std::string(kNotApplicable),
                          computed(Number(100.0 * r.share, kShareDigits))});
  }
  table.note = "The minimum flow at the maximum pressure and minimum temperature, the maximum flow at the minimum "
               "pressure and maximum temperature: where each is hardest for the meter. The operating point is the "
               "crosshair of the operating envelope. The share of range is the actual flow over the meter's maximum "
               "actual flow.";
  if (!turbine) table.note += " Pressure loss and frequency are given for turbine meters.";
  else if (!lossKnown) table.note += " The catalogue gives no pressure loss for this meter.";
  SheetBlock block{SheetBlock::Kind::Table, {}, std::move(table), {}};
  return {"Results at minimum, normal and maximum flow", {std::move(block)}};
}

// ---- Operating conditions ----

std::string FluidKind(cFluid fluid) {
  switch (fluid) {
    case cFluid::GasGCN: return "Natural gas, from its relative density, CO2 and N2";
    case cFluid::GasMF: return "Natural gas, from its composition";
    case cFluid::GasAir: return "Air";
    case cFluid::GasTcPc: return "Gas given by its critical properties";
    default: return "Not a gas";
  }
}

SheetSection Conditions(const SizingState& s) {
  std::vector<SheetField> fields = {
      {"Gas", FluidKind(s.fluid)},
      {"Standard flow", Range(s.DV_Qbmin, s.DV_Qbmax, StandardFlowUnits(s))},
      {"Temperature", Range(s.DV_Tfmin, s.DV_Tfmax, TemperatureUnits(s.DV_Tfmin))},
      {"Gauge pressure", Range(s.DV_PgMin, s.DV_PgMax, GaugeUnits(s.DV_PgMin))},
      {"Absolute pressure", Range(s.DV_Pfmin, s.DV_Pfmax, AbsoluteUnits(s.DV_Pfmin))},
  };
  const std::string name = Trimmed(GasName(s));
  if (!name.empty()) fields.insert(fields.begin() + 1, {"Description", name});
  return {"Operating conditions", {{SheetBlock::Kind::Fields, std::move(fields), {}, {}}}};
}

// ---- Gas ----

// Every component with a fraction above zero, in groups side by side, and their total.
SheetTable Composition(Mix mix) {
  const Slate slate = MixGetSlate(mix);
  std::vector<std::pair<std::string, std::string>> present;
  double total = 0.0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (!(slate[std::size_t(i)] > 0.0)) continue;
    total += slate[std::size_t(i)];
    present.emplace_back(ComponentName(static_cast<Component>(i)), Number(100.0 * slate[std::size_t(i)], kPercentDigits));
  }
  present.emplace_back("Total", Number(100.0 * total, kPercentDigits));
  SheetTable table;
  for (int g = 0; g < kCompositionGroups; ++g) {
    table.header.insert(table.header.end(), {"Component", "mol %"});
    table.numeric.insert(table.numeric.end(), {false, true});
  }
  const std::size_t rows = (present.size() + kCompositionGroups - 1) / kCompositionGroups;
  for (std::size_t r = 0; r < rows; ++r) {
    std::vector<std::string> row;
    for (std::size_t g = 0; g < kCompositionGroups; ++g) {
      // Down the first group, then the next: the order of the components reads as a list.
      const std::size_t k = g * rows + r;
      row.push_back(k < present.size() ? present[k].first : "");
      row.push_back(k < present.size() ? present[k].second : "");
    }
    table.rows.push_back(std::move(row));
  }
  table.note = "Mole percent.";
  return table;
}

SheetSection Gas(const SizingState& s) {
  SheetSection section{"Gas", {}};
  std::vector<SheetField> given;
  if (s.fluid == cFluid::GasGCN) {
    given = {{"Relative density (given)", Trimmed(RVgetValStr(s.RV_Gr))},
             {"Carbon dioxide (given)", Trimmed(RVgetValStr(s.RV_pCO2)) + " mol %"},
             {"Nitrogen (given)", Trimmed(RVgetValStr(s.RV_pN2)) + " mol %"}};
  } else if (s.fluid == cFluid::GasTcPc) {
    given = {{"Critical temperature", WithUnit(Value(s.DV_Tc), TemperatureUnits(s.DV_Tc))},
             {"Critical pressure", WithUnit(Value(s.DV_Pc), AbsoluteUnits(s.DV_Pc))},
             {"Acentric factor", Trimmed(RVgetValStr(s.RV_W))}};
  }
  if (!given.empty()) section.blocks.push_back({SheetBlock::Kind::Fields, std::move(given), {}, {}});
  if (IsNaturalGasOrAir(s.fluid)) {
    SheetTable table = Composition(MixtureOf(s));
    if (s.fluid == cFluid::GasGCN) table.note = "Mole percent, estimated from the relative density, CO2 and N2.";
    section.blocks.push_back({SheetBlock::Kind::Table, {}, std::move(table), {}});
  }
  const std::string operating =
      "at " + WithUnit(Value(s.DV_Pf), AbsoluteUnits(s.DV_Pf)) + ", " + WithUnit(Value(s.DV_Tf), TemperatureUnits(s.DV_Tf));
  std::vector<SheetField> properties = {
      {"Molar mass", MolarMass(s)},
      {"Base density", WithUnit(Value(s.DV_Rhob), Units(s.DV_Rhob)) + " " + BaseConditions(s)},
      {"Flowing density", WithUnit(Value(s.DV_Rhof), Units(s.DV_Rhof)) + " " + operating},
      {"Compressibility Z", Trimmed(RVgetValStr(s.RV_Zf)) + " " + operating},
  };
  if (IsNaturalGasOrAir(s.fluid)) {
    properties.push_back({"Relative density", Trimmed(RVgetValStr(s.RV_Gr))});
  } else if (s.fluid == cFluid::GasTcPc) {
    // The ideal-gas ratio of molar masses, to the program's own air.
    const double air = MixGetIdeal(PropTag::Mr, s.AirMix).value;
    properties.push_back({"Relative density (ideal gas)", Number(uDVgetMKS(s.DV_Mr) / air, kFactorDigits)});
  }
  section.blocks.push_back({SheetBlock::Kind::Fields, std::move(properties), {}, {}});
  return section;
}

// ---- Meter ----

std::string Testing(const SizingState& s) {
  const std::pair<bool, const char*> flags[] = {
      {s.Hydro, "hydrostatic"},       {s.Xray, "full X-ray"},
      {s.NACE, "NACE materials"},     {s.HardTest, "hardness test"},
      {s.PWHT, "post-weld heat treat"}, {s.Fcal, "flow lab calibration"},
      {s.Mcerts, "positive material identification"},
  };
  std::string text;
  for (const auto& [on, name] : flags) {
    if (!on) continue;
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// The K factor in pulses per unit of the volume the flows are given in.
std::string KFactor(const SizingState& s, cMeter m) {
  const std::string volume = InchPound(s) ? "ft3" : "m3";
  const double perVolume = GetMeterSpec(m).K / MKSInUnits(volume, 1.0);  // pulses per m3 to pulses per volume
  return Number(perVolume, kFactorDigits) + " pulses/" + volume;
}

std::string ActualFlowText(double q, const SizingState& s) {
  return WithUnit(ValueOf(q, s.DV_qv), Units(s.DV_qv));
}

std::vector<SheetField> MeterFields(const SizingState& s) {
  const cMeter m = s.meter;
  const MeterSpec spec = GetMeterSpec(m);
  const bool sonic = IsUlmar(m);
  const double rhoThin = FlowingDensity(s, s.fluid, uDVgetMKS(s.DV_Pfmin), uDVgetMKS(s.DV_Tfmax));
  std::vector<SheetField> fields = {
      {"Model", MeterName(m)},
      {"Type", sonic ? "Ultrasonic meter" : IsTurbine(m) ? "Turbine meter" : "None"},
      {"Selection", ChoiceText(s) == "auto" ? "automatic" : ChoiceText(s) == "manual" ? "by hand" : "none"},
      {"Flow range", ValueOf(MinActualFlow(rhoThin, m, s.schedule, s.material), s.DV_qv) + " to " +
                         ActualFlowText(MaxActualFlow(m, s.schedule, s.material), s) + " (actual), extended to " +
                         ActualFlowText(ExtActualFlow(m, s.schedule, s.material), s)},
  };
  if (IsTurbine(m)) {
    fields.push_back({"K factor", KFactor(s, m)});
    const double qmax = spec.r3;
    const double f = spec.K * qmax;
    const double rpm = spec.PPR > 0 ? 60.0 * f / spec.PPR : 0.0;
    fields.push_back({"At maximum flow", Number(f, kFactorDigits) + " Hz, " + Number(rpm, kFactorDigits) + " rev/min"});
  } else if (sonic) {
    fields.push_back({"Velocity range", Value(s.DV_Vmin) + " to " + Value(s.DV_Vmax) + " " + Units(s.DV_Vmax) +
                                            ", extended to " + WithUnit(Value(s.DV_Vext), Units(s.DV_Vext))});
  }
  const bool otherEnds = s.endConnection == cEndConnections::other;
  fields.push_back({"Flange class", otherEnds ? std::string(kNotApplicable) : FlangeText(static_cast<int>(s.flange))});
  fields.push_back({"End connections", EndConnectionText(s, false)});
  fields.push_back({"Material", MaterialText(s, false)});
  if (sonic) fields.push_back({"Pipe schedule", ScheduleText(s)});
  const std::string length = InchPound(s) ? "in" : "mm";
  fields.push_back({"Inside diameter", WithUnit(Number(MKSInUnits(length, uDVgetMKS(s.DV_TubeID)), kFactorDigits), length)});
  // The working pressure is a rating of the body and its ends: a gauge pressure.
  const bool work = uDVgetRecord(s.DV_Pwork).valid;
  fields.push_back({"Working pressure", work ? WithUnit(Value(s.DV_Pwork), GaugeUnits(s.DV_Pwork))
                                             : std::string(kInvalidValueText)});
  if (const std::string tests = Testing(s); !tests.empty()) fields.push_back({"Testing", tests});
  if (s.crn != CRN::ASMEnone) fields.push_back({"Construction", CRNText(s)});
  return fields;
}

// The meter's flows at the job's pressures: standard flow at the maximum and minimum
// gauge pressure and at base pressure, then actual flow; minimum, maximum, extended.
SheetTable Capacity(const SizingState& s) {
  SheetTable table;
  table.header = {"Meter capacity", "Minimum", "Maximum", "Extended"};
  table.numeric = {false, true, true, true};
  const int digits = uDVgetRecord(s.DV_Qb).sigDigits != 0 ? uDVgetRecord(s.DV_Qb).sigDigits : kFactorDigits;
  const auto cell = [&s, digits](int kind, int selector) {
    const std::optional<double> limit = FlowLimit(s, kind, selector);
    return limit ? Number(*limit, digits) : std::string(kInvalidValueText);
  };
  const std::string flow = Units(s.DV_Qb);
  const std::string rows[] = {
      "std " + flow + " at " + WithUnit(Value(s.DV_PgMax), GaugeUnits(s.DV_PgMax)),
      "std " + flow + " at " + WithUnit(Value(s.DV_PgMin), GaugeUnits(s.DV_PgMin)),
      "std " + flow + " at " + WithUnit(Value(s.DV_Pbase), AbsoluteUnits(s.DV_Pbase)),
      "actual " + flow,
  };
  for (int row = 0; row < 4; ++row) {
    const int selector = row + 1;  // the pressure of a base-flow row; the actual-flow row needs none
    const int base = row < 3 ? 0 : 3;
    table.rows.push_back({rows[row], cell(base + 1, selector), cell(base + 0, selector), cell(base + 2, selector)});
  }
  table.note = "Standard flows " + BaseConditions(s) +
               ". Each row's minimum is taken at its own pressure and the operating point's temperature.";
  return table;
}

SheetSection Meter(const SizingState& s) {
  SheetSection section{"Meter", {{SheetBlock::Kind::Fields, MeterFields(s), {}, {}}}};
  if (!IsPlaceholder(s.meter)) section.blocks.push_back({SheetBlock::Kind::Table, {}, Capacity(s), {}});
  return section;
}

SheetSection Reference(const SizingState& s) {
  std::vector<SheetField> fields = {
      {"Base temperature", WithUnit(Value(s.DV_Tbase), TemperatureUnits(s.DV_Tbase))},
      {"Base pressure", WithUnit(Value(s.DV_Pbase), AbsoluteUnits(s.DV_Pbase))},
      {"Atmospheric pressure", WithUnit(Value(s.DV_Patm), AbsoluteUnits(s.DV_Patm))},
  };
  return {"Reference conditions", {{SheetBlock::Kind::Fields, std::move(fields), {}, {}}}};
}

// The job keeps CR LF line breaks; the sheet's paragraphs are separated by "\n".
std::string NotesText(const std::string& notes) {
  std::string text;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (notes[i] == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') continue;
    text += notes[i] == '\r' ? '\n' : notes[i];
  }
  const std::size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n") + 1 - first);
}

std::string Caption(const SizingState& s) {
  return MeterName(s.meter) + " at " + WithUnit(Value(s.DV_Tf), TemperatureUnits(s.DV_Tf)) +
         ": standard flow across (" + StandardFlowUnits(s) + "), absolute pressure up (" + AbsoluteUnits(s.DV_Pf) +
         "). The bright rectangle is the desired range, the crosshair the operating point (" +
         WithUnit(Value(s.DV_Qb), "std " + Units(s.DV_Qb)) + ", " + WithUnit(Value(s.DV_Pf), AbsoluteUnits(s.DV_Pf)) +
         "); the same regions outside the range are grey.";
}

}  // namespace

std::string FindingProse(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

DataSheet JobDataSheet(const SizingState& s, const std::string& documentName, const std::string& date) {
  DataSheet sheet;
  sheet.title = "Gas meter sizing data sheet";
  sheet.maker = std::string(kMaker);
  sheet.job = JobFields(s, date.empty() ? Today() : date);
  sheet.verdict = Verdict(s);
  sheet.sections = {Results(s), Conditions(s), Gas(s), Meter(s), Reference(s)};
  if (const std::string notes = NotesText(s.Notes); !notes.empty())
    sheet.sections.push_back({"Notes", {{SheetBlock::Kind::Text, {}, {}, notes}}});
  sheet.signature = {{"Prepared by", UPrefs().UserName}, {"Signature", ""}, {"Date", ""}};
  sheet.disclaimer = "The above information is for advisement purposes only.";
  sheet.envelopeHeading = "Operating envelope";
  sheet.envelopeCaption = Caption(s);
  sheet.documentName = documentName;
  sheet.revision = "Revision " + std::to_string(s.Revision);
  sheet.program = "QV4 " + std::string(kProgramVersion);
  return sheet;
}

}  // namespace qv4
