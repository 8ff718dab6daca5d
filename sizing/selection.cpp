#include "sizing/selection.h"

#include <cmath>
#include <utility>

#include "gas/mix_engine.h"
#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/pipe_data.h"
#include "sizing/prefs.h"
#include "values/internal_error.h"
#include "values/unit_factors.h"

namespace qv4 {

namespace {

constexpr PropTag kTagPc = PropTag::Pc;
constexpr PropTag kTagTc = PropTag::Tc;

// Working pressure of meter m by the rule of family `sonic`: the turbine body and
// connection ratings (0) or the spool by the pipe rules (1).
SpoolPressure WorkingPressureOf(const SizingState& s, cMeter m, int sonic) {
  if (sonic == 0) return {MeterWorkingPressure(s, m), true};
  return UlmarSWP(s, s.material, s.schedule, GetMeterSpec(m).SonicPipeSize, m);
}

// Inside diameter and working pressure of a newly chosen meter m; `sonic` is the
// IsSonic column of the meter the selection started from.
void SizeFollowUp(int sonic, cMeter m, const char* caller) {
  SizingState& s = Job();
  if (sonic != 0 && sonic != 1) throw InternalError(std::string(caller) + " invalid MeterType");
  const SpoolPressure work = WorkingPressureOf(s, m, sonic);
  uDVsetMKS(sonic == 0 ? GetMeterSpec(m).r1 : PipeID(s.schedule, s.material, GetMeterSpec(m).SonicPipeSize).metres,
            s.DV_TubeID);
  uDVsetMKS(work.pressure, s.DV_Pwork);
  uDVsetValid(work.valid, s.DV_Pwork);
}

// Steps from the current meter towards `end` (one past or before it) and returns the
// first included meter, or -1 when none is reached.
int StepToIncluded(int from, int end, int step) {
  int m = from;
  while (true) {
    if (m != end) m += step;
    if (MeterIncluded(m)) return m;
    if (m == end) return -1;
  }
}

void StepSize(bool bigger, const char* caller) {
  UpdateFluidProperties();
  SizingState& s = Job();
  const int sonic = GetMeterSpec(s.meter).IsSonic;
  const int end = MeterValue(bigger ? (sonic ? kLastSonic : kLastTurbine) : (sonic ? kFirstSonic : kNoMeter));
  const int current = MeterValue(s.meter);
  // A meter beyond the family's end ("No sonic" stepping down) stays where it is.
  const bool pastEnd = bigger ? current > end : current < end;
  const int found = pastEnd ? (MeterIncluded(current) ? current : -1)
                            : StepToIncluded(current, end, bigger ? 1 : -1);
  if (found < 0) {
    uDVsetValid(false, s.DV_Pwork);
    return;
  }
  s.meter = static_cast<cMeter>(found);
  s.choice = cChoice::manualSelected;
  SizeFollowUp(sonic, s.meter, caller);
}

}  // namespace

void SelectMeter(cMeter m) {
  SizingState& s = Job();
  s.meter = m;
  s.choice = cChoice::manualSelected;
  SizeFollowUp(GetMeterSpec(m).IsSonic, m, "SelectMeter()");
}

void MeterFollowUp() {
  const cMeter m = Job().meter;
  SizeFollowUp(GetMeterSpec(m).IsSonic, m, "MeterFollowUp()");
}

void BiggerSize() { StepSize(true, "BiggerSize()"); }
void SmallerSize() { StepSize(false, "SmallerSize()"); }

double WorstCaseActualFlow() { return WorstCaseActualFlow(Job()); }

double WorstCaseActualFlow(const SizingState& s) {
  return ActualFlow(s, uDVgetMKS(s.DV_Qbmax), uDVgetMKS(s.DV_Pfmin), uDVgetMKS(s.DV_Tfmax));
}

bool AutoSize() {
  UpdateFluidProperties();
  SizingState& s = Job();
  const double qMax = WorstCaseActualFlow();
  const int sonic = GetMeterSpec(s.meter).IsSonic;
  const int first = MeterValue(sonic ? kFirstSonic : kNoMeter);
  const int last = MeterValue(sonic ? kLastSonic : kLastTurbine);
  int chosen = -1;
  // A worst-case flow that is not a number (no physical density) is covered by no meter.
  for (int m = first; m <= last && chosen < 0 && std::isfinite(qMax); ++m) {
    // The placeholders carry no flow: they are what remains when no meter qualifies.
    if (IsPlaceholder(static_cast<cMeter>(m))) continue;
    if (MeterIncluded(m) && !(ExtActualFlow(static_cast<cMeter>(m), s.schedule, s.material) < qMax)) {
      chosen = m;
    }
  }
  if (chosen < 0) {
    // No meter qualifies: the family's placeholder, not its largest meter passed off as
    // a choice.
    SetMeterFamily(sonic != 0);
    SizeFollowUp(sonic, s.meter, "AutoSize()");
    uDVsetValid(false, s.DV_Pwork);
    s.choice = cChoice::notSelected;
    return false;
  }
  s.meter = static_cast<cMeter>(chosen);
  SizeFollowUp(sonic, s.meter, "AutoSize()");
  uDVsetMKS(uDVgetMKS(s.DV_Tfmax), s.DV_Tf);
  uDVsetMKS(uDVgetMKS(s.DV_Pfmin), s.DV_Pf);
  uDVsetMKS(uDVgetMKS(s.DV_Qbmax), s.DV_Qb);
  PointCalc();
  s.choice = cChoice::autoSelected;
  return true;
}

double MeterWorkingPressure(cMeter m) { return MeterWorkingPressure(Job(), m); }

double MeterWorkingPressure(const SizingState& s, cMeter m) {
  const double t = uDVgetMKS(s.DV_Tfmax);
  double body = 0.0;
  if (IsTrevo(m)) body = 2200.0 * kPsi;
  if (IsKorvel(m)) body = 5000.0 * kPsi;

  bool applies = false;
  double limit = 0.0;
  const int flange = static_cast<int>(s.flange);
  switch (s.endConnection) {
    case cEndConnections::raisedFace:
    case cEndConnections::ringTypeJoint:
      if (flange == 7) {
        applies = true;
        limit = 2000.0 * kPsi;
      } else if (flange == 8) {
        applies = true;
        limit = 3000.0 * kPsi;
      } else if (flange >= 1 && flange <= 6) {
        const PressureResult rating = FlangeRatingPressure(t, cPipeMaterial::SS316SI, flange - 1);
        applies = rating.valid;
        limit = rating.pascals;
      }
      break;
    case cEndConnections::pipeThread:
      switch (MeterValue(m)) {
        case 2:
          applies = true;
          limit = 10000.0 * kPsi;
          break;
        case 4: case 5: case 8: case 9: case 11:
          applies = true;
          limit = 5000.0 * kPsi;
          break;
        case 13: case 17: case 20: case 22:
          applies = true;
          limit = 3000.0 * kPsi;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return applies && limit < body ? limit : body;
}

SpoolPressure UlmarSWP(cPipeMaterial material, cPipeSchedule schedule, int size, cMeter m) {
  return UlmarSWP(Job(), material, schedule, size, m);
}

SpoolPressure WorkingPressureOf(const SizingState& s, cMeter m) {
  return WorkingPressureOf(s, m, GetMeterSpec(m).IsSonic);
}

SpoolPressure UlmarSWP(const SizingState& s, cPipeMaterial material, cPipeSchedule schedule, int size, cMeter m) {
  if (!IsUlmar(m)) return {};
  if (material == cPipeMaterial::Othr1 || material == cPipeMaterial::Othr2 ||
      schedule == cPipeSchedule::SchInvalid || schedule == cPipeSchedule::SchOthr) {
    return {};
  }
  const double t = uDVgetMKS(s.DV_Tfmax);
  switch (s.crn) {
    case CRN::ASMEnone:
    case CRN::ASMEb313: {
      const auto r = B313SWP(t, material, schedule, size);
      return {r.pascals, r.valid};
    }
    case CRN::ASMEb311: {
      const auto r = B311SWP(t, material, schedule, size);
      return {r.pascals, r.valid};
    }
    default:
      // A special approval ("special, see notes") has no rule to compute from: the
      // spool pressure is not defined rather than a failure of the program.
      return {};
  }
}

namespace {

struct CriticalPoint {
  double tc;
  double pc;
};

CriticalPoint FluidCriticalPoint(const SizingState& s) {
  switch (s.fluid) {
    case cFluid::GasGCN:
    case cFluid::GasMF:
      return {MixGetIdeal(kTagTc, s.GasMix).value, MixGetIdeal(kTagPc, s.GasMix).value};
    case cFluid::GasAir:
      return {MixGetIdeal(kTagTc, s.AirMix).value, MixGetIdeal(kTagPc, s.AirMix).value};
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

std::vector<std::string> RangeFindings(const SizingState& s, const UPrefsRecord& prefs, cMeter m,
                                       SpoolPressure work) {
  std::vector<std::string> findings;
  auto add = [&findings](std::string message) { findings.push_back(std::move(message)); };

  const double pfMin = uDVgetMKS(s.DV_Pfmin);
  const double pfMax = uDVgetMKS(s.DV_Pfmax);
  const double tfMin = uDVgetMKS(s.DV_Tfmin);
  const double tfMax = uDVgetMKS(s.DV_Tfmax);
  const double qbMin = uDVgetMKS(s.DV_Qbmin);

  // Where the gas is, and whether the equation of state describes it there.
  struct Place {
    const char* where;
    double p, t;
  };
  const Place places[] = {{"at the operating point. ", uDVgetMKS(s.DV_Pf), uDVgetMKS(s.DV_Tf)},
                          {"at minimum pressure and maximum temperature. ", pfMin, tfMax},
                          {"at maximum pressure and minimum temperature. ", pfMax, tfMin}};
  std::string outside;
  bool physicalAtMinimum = true;
  const double baseDensity = BaseDensity(s, s.fluid);
  if (!(baseDensity > 0.0) || !std::isfinite(baseDensity)) add(std::string(kMsgNotPhysical) + "at base conditions. ");
  for (const Place& place : places) {
    const FluidState state = FlowingState(s, place.p, place.t);
    if (!state.physical) {
      add(std::string(kMsgNotPhysical) + place.where);
      if (place.p == pfMin && place.t == tfMax) physicalAtMinimum = false;
    } else if (state.omens & (kOmenPressureRange | kOmenTemperatureRange)) {
      if (outside.empty()) outside = std::string(kMsgOutsideGerg) + place.where;
    }
  }
  if (!prefs.RangeAlerts) return findings;
  if (!outside.empty()) add(outside);

  if (qbMin == 0.0) add(kMsgZeroFlow);
  if (IsPlaceholder(m)) {
    add(kMsgNoMeter);
  } else if (!work.valid || work.pressure < pfMax) {
    add(kMsgPressure);
  }
  if (FamilyOf(m) != MeterFamily::None) {
    const FamilyLimits limits = LimitsOf(FamilyOf(m));
    const double rhoMin = FlowingDensity(s, s.fluid, pfMin, tfMax);
    if (physicalAtMinimum && limits.minDensity > rhoMin) add(kMsgLowDensity);
    if (limits.maxTemperature < tfMax) add(kMsgHighTemperature);
    if (limits.minTemperature > tfMin) add(kMsgLowTemperature);
  }
  const CriticalPoint critical = FluidCriticalPoint(s);
  if (critical.tc > tfMin && pfMax > critical.pc) add(kMsgLiquefaction);
  if (CrnFlangeRefused(s, m, static_cast<int>(s.flange))) add(kMsgCRN);
  return findings;
}

bool InputRangesOkay(std::string& text, std::size_t capacity) {
  text.clear();
  const SizingState& s = Job();
  const SpoolPressure work{uDVgetMKS(s.DV_Pwork), uDVgetRecord(s.DV_Pwork).valid};
  const std::vector<std::string> findings = RangeFindings(s, UPrefs(), s.meter, work);
  for (const std::string& finding : findings) {
    const std::string line = finding + "\r\n";
    if (text.size() + line.size() <= capacity) text += line;
  }
  // A finding that did not fit the text still fails the check.
  return findings.empty();
}

}  // namespace qv4
