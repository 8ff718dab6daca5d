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

// Working pressure of meter m by the rule of family `sonic`: the turbine body and
// connection ratings (0) or the spool by the pipe rules, limited by its flanges (1).
WorkingPressure WorkingPressureOf(const SizingState& s, cMeter m, int sonic) {
  if (sonic == 0) return TurbineWorkingPressure(s, m);
  const SpoolPressure spool = UlmarSWP(s, s.material, s.schedule, GetMeterSpec(m).SonicPipeSize, m);
  if (!spool.valid) return {spool.pressure, false, PressureLimit::Spool};
  const std::optional<double> flange = ConnectionLimit(s, m, s.material);
  if (flange && *flange < spool.pressure) return {*flange, true, PressureLimit::Flange};
  return {spool.pressure, true, PressureLimit::Spool};
}

// Inside diameter and working pressure of a newly chosen meter m; `sonic` is the
// IsSonic column of the meter the selection started from.
void SizeFollowUp(SizingState& s, int sonic, cMeter m, const char* caller) {
  if (sonic != 0 && sonic != 1) throw InternalError(std::string(caller) + " invalid MeterType");
  const WorkingPressure work = WorkingPressureOf(s, m, sonic);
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

void StepSize(SizingState& s, bool bigger, const char* caller) {
  UpdateFluidProperties(s);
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
  SizeFollowUp(s, sonic, s.meter, caller);
}

}  // namespace

void SelectMeter(SizingState& s, cMeter m) {
  s.meter = m;
  s.choice = cChoice::manualSelected;
  SizeFollowUp(s, GetMeterSpec(m).IsSonic, m, "SelectMeter()");
}

void MeterFollowUp(SizingState& s) {
  const cMeter m = s.meter;
  SizeFollowUp(s, GetMeterSpec(m).IsSonic, m, "MeterFollowUp()");
}

void BiggerSize(SizingState& s) { StepSize(s, true, "BiggerSize()"); }
void SmallerSize(SizingState& s) { StepSize(s, false, "SmallerSize()"); }

double WorstCaseActualFlow(const SizingState& s) {
  return ActualFlow(s, uDVgetMKS(s.DV_Qbmax), uDVgetMKS(s.DV_Pfmin), uDVgetMKS(s.DV_Tfmax));
}

bool AutoSize(SizingState& s) {
  UpdateFluidProperties(s);
  const double qMax = WorstCaseActualFlow(s);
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
    SetMeterFamily(s, sonic != 0);
    SizeFollowUp(s, sonic, s.meter, "AutoSize()");
    uDVsetValid(false, s.DV_Pwork);
    s.choice = cChoice::notSelected;
    return false;
  }
  s.meter = static_cast<cMeter>(chosen);
  SizeFollowUp(s, sonic, s.meter, "AutoSize()");
  uDVsetMKS(uDVgetMKS(s.DV_Tfmax), s.DV_Tf);
  uDVsetMKS(uDVgetMKS(s.DV_Pfmin), s.DV_Pf);
  uDVsetMKS(uDVgetMKS(s.DV_Qbmax), s.DV_Qb);
  PointCalc(s);
  s.choice = cChoice::autoSelected;
  return true;
}

double MeterWorkingPressure(const SizingState& s, cMeter m) { return TurbineWorkingPressure(s, m).pressure; }

std::optional<double> ConnectionLimit(const SizingState& s, cMeter m, cPipeMaterial material) {
  switch (s.endConnection) {
    case cEndConnections::raisedFace:
    case cEndConnections::ringTypeJoint:
      switch (s.flange) {
        case FlangeRating::Api6B2000: return 2000.0 * kPsi;
        case FlangeRating::Api6B3000: return 3000.0 * kPsi;
        case FlangeRating::None:
        case FlangeRating::Other: return std::nullopt;
        default: {
          // The ANSI classes by the pressure-temperature table, at the maximum temperature.
          const PressureResult rating = FlangeRatingPressure(uDVgetMKS(s.DV_Tfmax), material, AnsiClassIndex(s.flange));
          if (rating.valid) return rating.pascals;
          return std::nullopt;
        }
      }
    case cEndConnections::pipeThread: {
      // Only some turbines are rated for a pipe thread.
      const double psi = CatalogueRowOf(m).threadPsi;
      if (psi > 0.0) return psi * kPsi;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

WorkingPressure TurbineWorkingPressure(const SizingState& s, cMeter m) {
  const double body = LimitsOf(FamilyOf(m)).bodyPressure;
  // The flanges of a turbine are rated as 316 stainless steel.
  const std::optional<double> limit = ConnectionLimit(s, m, cPipeMaterial::SS316SI);
  if (limit && *limit < body) {
    const bool thread = s.endConnection == cEndConnections::pipeThread;
    return {*limit, true, thread ? PressureLimit::Thread : PressureLimit::Flange};
  }
  return {body, true, PressureLimit::Body};
}

WorkingPressure WorkingPressureOf(const SizingState& s, cMeter m) {
  return WorkingPressureOf(s, m, GetMeterSpec(m).IsSonic);
}

SpoolPressure UlmarSWP(const SizingState& s, cPipeMaterial material, cPipeSchedule schedule, int size, cMeter m) {
  // Other materials have no allowable stress and other schedules no wall: the pressure
  // codes give no pressure for them.
  if (!IsUlmar(m)) return {};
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

}  // namespace qv4
