#include "sizing/range_check.h"

#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "gas/mix_engine.h"
#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/text.h"
#include "values/units.h"

namespace qv4 {

namespace {

struct FindingWordRow {
  const char* message;  // the start of the finding
  const char* word;
};
const FindingWordRow kFindingWords[] = {
    {kMsgOverCapacity, "too much velocity"},
    {kMsgZeroFlow, "zero flow"},
    {kMsgPressure, "pressure rating"},
    {kMsgLowDensity, "density"},
    {kMsgHighTemperature, "temperature"},
    {kMsgLowTemperature, "temperature"},
    {kMsgLiquefaction, "liquefaction"},
    {kMsgCRN, "CRN"},
    {kMsgNoMeter, "no meter"},
    {kMsgNotPhysical, "no physical density"},
    {kMsgOutsideGerg, "GERG-2008 range"},
    {kMsgNotGas, "not a gas"},
    {kMsgComposition, "composition"},
    {kMsgExtendedRange, "extended range"},
    {kMsgTooSlow, "too slow"},
    {kMsgThinCorner, "density"},
};

// A value in SI (in siUnit) shown with four significant digits in the display unit of
// a job value, with that unit.
std::string InUnitOf(double si, std::string_view siUnit, DVal dv) {
  if (!std::isfinite(si)) return std::string(kInvalidValueText);
  const std::string units = uDVgetUnits(dv);
  UnitFlags flags = 0;
  double shown = si;
  UnitConvert(flags, units, shown, siUnit, si);
  return std::string(TrimBlanks(LONGREALtoStr(4, shown))) + " " + units;
}

std::string Capitalised(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

}  // namespace

RangeStates ReadRangeStates(const SizingState& s) {
  const double pfMin = uDVgetMKS(s.DV_Pfmin), pfMax = uDVgetMKS(s.DV_Pfmax);
  const double tfMin = uDVgetMKS(s.DV_Tfmin), tfMax = uDVgetMKS(s.DV_Tfmax);
  RangeStates c;
  c.at = {{{"at minimum pressure and maximum temperature", pfMin, tfMax, {}, {}},
           {"at maximum pressure and minimum temperature", pfMax, tfMin, {}, {}},
           {"at minimum pressure and minimum temperature", pfMin, tfMin, {}, {}},
           {"at maximum pressure and maximum temperature", pfMax, tfMax, {}, {}}}};
  for (RangeCorner& corner : c.at) {
    corner.gas = FlowingState(s, corner.p, corner.t);
    corner.phase = PhaseAt(s, corner.p, corner.t, corner.gas);
  }
  c.operating = FlowingState(s, uDVgetMKS(s.DV_Pf), uDVgetMKS(s.DV_Tf));
  c.baseDensity = BaseDensity(s, s.fluid);
  c.qbMin = uDVgetMKS(s.DV_Qbmin);
  c.qbMax = uDVgetMKS(s.DV_Qbmax);
  return c;
}

namespace {

// Actual flow of base flow qb in gas of density rho: the expression ActualFlow uses, so
// that a corner's regime here is the one ClassifyPoint gives there.
double ActualAt(double qb, double baseDensity, double rho) { return qb * baseDensity / rho; }

// Regime of meter m at one flow end of a corner; none where the gas has no density.
std::optional<FlowRegime> RegimeAt(const SizingState& s, cMeter m, const RangeStates& c, const RangeCorner& corner, double qb) {
  if (!corner.gas.physical) return std::nullopt;
  return ClassifyFlow(s, m, corner.gas.density, ActualAt(qb, c.baseDensity, corner.gas.density));
}

bool Inside(std::optional<FlowRegime> regime) {
  return !regime || *regime == FlowRegime::NormalVelocity || *regime == FlowRegime::HighVelocity;
}

// Whether meter m carries both ends of the flow at every corner.
bool CoversFlows(const SizingState& s, cMeter m, const RangeStates& c) {
  for (const RangeCorner& corner : c.at) {
    if (!Inside(RegimeAt(s, m, c, corner, c.qbMin)) || !Inside(RegimeAt(s, m, c, corner, c.qbMax))) return false;
  }
  return true;
}

// The way out of a flow finding: the smallest included meter of the family that
// carries both ends, or what to change when none does.
std::string FlowAdvice(const SizingState& s, const UPrefsRecord& prefs, cMeter m, const RangeStates& c, bool tooFast) {
  const bool sonic = IsUlmar(m);
  const int first = MeterValue(sonic ? kFirstSonic : kFirstTurbine);
  const int last = MeterValue(sonic ? kLastSonic : kLastTurbine);
  for (int i = first; i <= last; ++i) {
    const cMeter other = static_cast<cMeter>(i);
    if (other == m || !MeterIncluded(prefs, i) || !CoversFlows(s, other, c)) continue;
    const MeterSpec spec = GetMeterSpec(other);
    return "Choose the " + std::string(spec.name) + std::string(spec.size) + ": it covers the whole range of flows. ";
  }
  return std::string("No included meter of this family covers the whole range of flows: ") +
         (tooFast ? "lower the maximum flow" : "raise the minimum flow") + ", or split the range over two meters. ";
}

// The flow (turbines) or velocity (ultrasonic meters) at a corner against a limit of
// the catalogue row, as a finding says it.
std::string FlowFigures(const SizingState& s, cMeter m, double qv, double limitFlow, const char* relation,
                        const char* limitName) {
  if (IsUlmar(m)) {
    const double area = MeterArea(m, s.schedule, s.material);
    return "the velocity is " + InUnitOf(qv / area, "m/s", s.DV_Vop) + ", " + relation + " the " + limitName + " of " +
           InUnitOf(limitFlow / area, "m/s", s.DV_Vop);
  }
  return "the actual flow is " + InUnitOf(qv, "m3/s", s.DV_qv) + ", " + relation + " the " + limitName + " of " +
         InUnitOf(limitFlow, "m3/s", s.DV_qv);
}

void AddFlowFindings(std::vector<RangeFinding>& out, const SizingState& s, const UPrefsRecord& prefs, cMeter m,
                     const RangeStates& c) {
  // The maximum flow: the corner of the largest actual flow among those in the worst
  // regime reached.
  const RangeCorner* wreck = nullptr;
  const RangeCorner* high = nullptr;
  double wreckFlow = 0.0, highFlow = 0.0;
  for (const RangeCorner& corner : c.at) {
    const std::optional<FlowRegime> regime = RegimeAt(s, m, c, corner, c.qbMax);
    if (!regime) continue;
    const double qv = ActualAt(c.qbMax, c.baseDensity, corner.gas.density);
    if (*regime == FlowRegime::WreckVelocity && (!wreck || qv > wreckFlow)) wreck = &corner, wreckFlow = qv;
    if (*regime == FlowRegime::HighVelocity && (!high || qv > highFlow)) high = &corner, highFlow = qv;
  }
  const double extended = ExtActualFlow(m, s.schedule, s.material);
  const double maximum = MaxActualFlow(m, s.schedule, s.material);
  if (wreck) {
    std::string text = std::string(kMsgOverCapacity) + Capitalised(wreck->where) + " " +
                       FlowFigures(s, m, wreckFlow, extended, "above", "extended maximum") + ". " +
                       FlowAdvice(s, prefs, m, c, true);
    out.push_back({"", std::move(text), true});
  } else if (high) {
    std::string text = std::string(kMsgExtendedRange) + FlowFigures(s, m, highFlow, maximum, "above", "maximum") +
                       " " + high->where + ". Continuous operation there " +
                       (IsTurbine(m) ? "shortens the bearings' life" : "is beyond the meter's normal rating") +
                       "; a bigger meter runs within its normal range. ";
    out.push_back({"", std::move(text), false});
  }

  // The minimum flow (zero flow is a finding of its own): the corner where the meter's
  // minimum is largest against the flow, among those below it.
  if (c.qbMin == 0.0) return;
  const RangeCorner* slow = nullptr;
  double slowRatio = 0.0, slowFlow = 0.0, slowMinimum = 0.0;
  for (const RangeCorner& corner : c.at) {
    const std::optional<FlowRegime> regime = RegimeAt(s, m, c, corner, c.qbMin);
    if (regime != FlowRegime::NoVelocity) continue;
    const double qv = ActualAt(c.qbMin, c.baseDensity, corner.gas.density);
    const double minimum = MinActualFlow(corner.gas.density, m, s.schedule, s.material);
    const double ratio = minimum / qv;
    if (!slow || ratio > slowRatio) slow = &corner, slowRatio = ratio, slowFlow = qv, slowMinimum = minimum;
  }
  if (slow) {
    std::string text = std::string(kMsgTooSlow) + FlowFigures(s, m, slowFlow, slowMinimum, "below", "minimum") + " " +
                       slow->where + ". " + FlowAdvice(s, prefs, m, c, false);
    out.push_back({"", std::move(text), true});
  }
}

// The figures of a corner where the fluid is not a gas, or nothing for a gas.
std::optional<std::string> NotGasFigures(const SizingState& s, const RangeCorner& corner) {
  const GasPhase& phase = corner.phase;
  if (phase.gas) return std::nullopt;
  if (phase.vapourPressure)
    return "it is above its vapour pressure of " + InUnitOf(*phase.vapourPressure, "pa", s.DV_Pfmax) +
           ", so liquid or two-phase";
  return "its density there, " + InUnitOf(corner.gas.density, "kg/m3", s.DV_Rhof) + ", is that of a liquid";
}

void AddPhaseFinding(std::vector<RangeFinding>& out, const SizingState& s, const RangeStates& c) {
  // The densest corner first: it is where a liquid appears first.
  for (const std::size_t i : {1, 3, 2, 0}) {
    const RangeCorner& corner = c.at[i];
    const std::optional<std::string> figures = NotGasFigures(s, corner);
    if (!figures) continue;
    out.push_back({"", std::string(kMsgNotGas) + corner.where + ": " + *figures +
                           ", and a gas meter cannot measure it. Raise the minimum temperature or lower the "
                           "maximum pressure. ",
                   true});
    return;
  }
}

// A typed composition whose fractions do not sum to 1: it is normalised for the
// calculation, and the user should know by how much it was off.
void AddCompositionFinding(std::vector<RangeFinding>& out, const SizingState& s) {
  if (s.fluid != cFluid::GasMF) return;
  const double sum = MixSumFractions(FractionKind::raw, s.GasMix);
  const double off = std::fabs(sum - 1.0);
  if (!(off > kCompositionCaution)) return;
  std::string text = std::string(kMsgComposition) + std::string(TrimBlanks(LRtoStr(2, 8, 100.0 * sum))) +
                     " %, not 100 % (" + std::string(TrimBlanks(LRtoStr(2, 8, 100.0 * off))) +
                     (sum < 1.0 ? " % short" : " % over") +
                     "): they are scaled to 100 % for the calculation. Correct the analysis on the Fluids page. ";
  // A sum typed to the last digit of a percentage is off by that much, not by a rounding more.
  out.push_back({"", std::move(text), off > kCompositionFailure + 1e-9});
}

// What follows the pressure finding: what sets the working pressure when it is not the
// meter itself, and what to change.
std::string PressureLimitText(const SizingState& s, const WorkingPressure& work) {
  if (!work.valid) return kMsgNoWorkingPressure;
  if (work.limit == PressureLimit::Flange) {
    return "The " + FlangeText(static_cast<int>(s.flange)) + kMsgFlangeLimit +
           InUnitOf(work.pressure, "pa", s.DV_Pwork) + " at " + InUnitOf(uDVgetMKS(s.DV_Tfmax), "K", s.DV_Tfmax) +
           ": choose a higher flange class on the Start page. ";
  }
  if (work.limit == PressureLimit::Thread) {
    return std::string(kMsgThreadLimit) + InUnitOf(work.pressure, "pa", s.DV_Pwork) +
           ": choose a flanged end connection on the Start page. ";
  }
  return "";
}

struct CriticalPoint {
  double tc;
  double pc;
};

CriticalPoint FluidCriticalPoint(const SizingState& s) {
  switch (s.fluid) {
    case cFluid::GasGCN:
    case cFluid::GasMF:
      return {MixGetIdeal(PropTag::Tc, s.GasMix).value, MixGetIdeal(PropTag::Pc, s.GasMix).value};
    case cFluid::GasAir:
      return {MixGetIdeal(PropTag::Tc, s.AirMix).value, MixGetIdeal(PropTag::Pc, s.AirMix).value};
    case cFluid::GasTcPc:
      return {uDVgetMKS(s.DV_Tc), uDVgetMKS(s.DV_Pc)};
    case cFluid::StmDry:
    case cFluid::StmSat:
      return {647.096, 22064000.0};
    default:
      throw InternalError("InputRangesOkay() invalid fluid");
  }
}

bool CrnFlangeRefused(const SizingState& s, cMeter m, int flange) {
  if (!IsKorvel(m) || s.crn != CRN::ASMEb313) return false;
  const int meter = MeterValue(m);
  return (meter >= 17 && flange > 4) || (meter == 11 && flange > 5) || (meter >= 9 && flange > 6);
}

}  // namespace

bool RangeVerdict::Passed() const {
  for (const RangeFinding& finding : findings) {
    if (finding.fails) return false;
  }
  return true;
}

std::string RangeVerdict::Words(bool failing) const {
  std::string words;
  for (const RangeFinding& finding : findings) {
    if (finding.fails != failing) continue;
    if (words.find(finding.word) != std::string::npos) continue;
    if (!words.empty()) words += ", ";
    words += finding.word;
  }
  return words;
}

std::string RangeVerdict::Summary() const {
  if (!Passed()) return "failed: " + Words(true);
  const std::string cautions = Words(false);
  return cautions.empty() ? "passed" : "passed, with caution: " + cautions;
}

std::string FindingWord(const std::string& finding) {
  for (const FindingWordRow& row : kFindingWords) {
    if (std::string_view(finding).starts_with(row.message)) return row.word;
  }
  return "range";
}

RangeVerdict CheckRanges(const SizingState& s, const UPrefsRecord& prefs, cMeter m) {
  return CheckRanges(s, prefs, m, ReadRangeStates(s));
}

RangeVerdict CheckRanges(const SizingState& s, const UPrefsRecord& prefs, cMeter m, const RangeStates& c) {
  RangeVerdict verdict;
  std::vector<RangeFinding>& findings = verdict.findings;
  auto add = [&findings](std::string message) { findings.push_back({"", std::move(message), true}); };

  const RangeCorner& thinnest = c.at[0];  // minimum pressure, maximum temperature
  const RangeCorner& densest = c.at[1];   // maximum pressure, minimum temperature
  const double tfMin = densest.t, tfMax = thinnest.t, pfMax = densest.p;

  // Where the gas is, and whether the equation of state describes it there: the
  // operating point, the thinnest and the densest corner (then the other two corners,
  // whose findings come with those of the whole ranges below).
  const std::pair<std::string, const FluidState*> places[] = {
      {"at the operating point", &c.operating}, {thinnest.where, &thinnest.gas}, {densest.where, &densest.gas},
      {c.at[2].where, &c.at[2].gas},            {c.at[3].where, &c.at[3].gas}};
  auto notPhysical = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (!places[i].second->physical) add(kMsgNotPhysical + places[i].first + ". ");
  };
  if (!(c.baseDensity > 0.0) || !std::isfinite(c.baseDensity)) add(std::string(kMsgNotPhysical) + "at base conditions. ");
  notPhysical(0, 3);
  for (const auto& [where, state] : places) {
    if (state->physical && (state->omens & (kOmenPressureRange | kOmenTemperatureRange))) {
      add(kMsgOutsideGerg + where + ". ");
      break;
    }
  }

  if (c.qbMin == 0.0) add(kMsgZeroFlow);
  const WorkingPressure work = WorkingPressureOf(s, m);
  if (IsPlaceholder(m)) {
    add(kMsgNoMeter);
  } else if (!work.valid || work.pressure < pfMax) {
    add(kMsgPressure + PressureLimitText(s, work));
  }
  const FamilyLimits limits = LimitsOf(FamilyOf(m));
  const bool family = FamilyOf(m) != MeterFamily::None;
  const bool thinAtMinimum = family && thinnest.gas.physical && limits.minDensity > thinnest.gas.density;
  if (family) {
    if (thinAtMinimum) add(kMsgLowDensity);
    if (limits.maxTemperature < tfMax) add(kMsgHighTemperature);
    if (limits.minTemperature > tfMin) add(kMsgLowTemperature);
  }
  const CriticalPoint critical = FluidCriticalPoint(s);
  if (critical.tc > tfMin && pfMax > critical.pc) add(kMsgLiquefaction);
  if (CrnFlangeRefused(s, m, static_cast<int>(s.flange))) add(kMsgCRN);

  // Every corner: a gas the equation describes, a gas and not a liquid, a composition
  // that is what was typed, both ends of the flow within the meter's range, and a gas
  // dense enough for it.
  notPhysical(3, std::size(places));
  AddPhaseFinding(findings, s, c);
  AddCompositionFinding(findings, s);
  if (family) {
    AddFlowFindings(findings, s, prefs, m, c);
    if (!thinAtMinimum) {
      for (const RangeCorner& corner : c.at) {
        if (corner.gas.physical && limits.minDensity > corner.gas.density) {
          add(std::string(kMsgThinCorner) + corner.where + ". ");
          break;
        }
      }
    }
  }
  for (RangeFinding& finding : findings) finding.word = FindingWord(finding.text);
  return verdict;
}

RangeVerdict JobVerdict() { return CheckRanges(Job(), UPrefs(), Job().meter); }

bool InputRangesOkay(std::string& text, std::size_t capacity) {
  text.clear();
  const RangeVerdict verdict = JobVerdict();
  for (const RangeFinding& finding : verdict.findings) {
    const std::string line = finding.text + "\r\n";
    if (text.size() + line.size() <= capacity) text += line;
  }
  return verdict.Passed();
}

}  // namespace qv4
