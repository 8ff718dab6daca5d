#include "sizing/candidates.h"

#include <cmath>
#include <limits>

#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"

namespace qv4 {

namespace {

// What the job gives every row alike.
struct JobFlows {
  double worst = 0.0;  // m3/s
  double least = 0.0;  // m3/s
  double rhoAtMinimum = 0.0;  // kg/m3, at minimum pressure and maximum temperature
  double rhoAtMaximum = 0.0;  // kg/m3, at maximum pressure and minimum temperature
  RangeStates states;         // what the range check reads of the gas
};

CandidateRow EvaluateMeter(const SizingState& s, const UPrefsRecord& prefs, cMeter m, const JobFlows& job) {
  const MeterSpec spec = GetMeterSpec(m);
  CandidateRow row;
  row.meter = m;
  row.name = std::string(spec.name);
  row.size = std::string(spec.size);
  row.sonic = IsUlmar(m);
  row.minFlow = MinActualFlow(job.rhoAtMaximum, m, s.schedule, s.material);
  row.maxFlow = MaxActualFlow(m, s.schedule, s.material);
  row.extFlow = ExtActualFlow(m, s.schedule, s.material);
  row.velocity = MeterVelocity(job.worst, m, s.schedule, s.material);
  row.pressureDrop = TurbinePressureLoss(m, job.rhoAtMinimum, job.worst);
  row.minFlowVelocity = MeterVelocity(job.least, m, s.schedule, s.material);
  row.share = row.maxFlow > 0.0 ? job.worst / row.maxFlow : std::numeric_limits<double>::quiet_NaN();
  const WorkingPressure work = WorkingPressureOf(s, m);
  row.workingPressure = work.pressure;
  row.workingPressureValid = work.valid;
  row.check = CheckRanges(s, prefs, m, job.states);
  return row;
}

}  // namespace

CandidateTable EvaluateCandidates(const SizingState& job, const UPrefsRecord& prefs) {
  // A copy of the job: reading the gas fills its caches and moves its last state, and
  // that state is part of a saved job.
  const SizingState s = job;
  const double pfMin = uDVgetMKS(s.DV_Pfmin);
  const double tfMax = uDVgetMKS(s.DV_Tfmax);
  JobFlows flows;
  // The density first: for a generic gas it brings the gas up to the job's data.
  flows.rhoAtMinimum = FlowingDensity(s, s.fluid, pfMin, tfMax);
  flows.rhoAtMaximum = FlowingDensity(s, s.fluid, uDVgetMKS(s.DV_Pfmax), uDVgetMKS(s.DV_Tfmin));
  flows.worst = WorstCaseActualFlow(s);
  flows.least = ActualFlow(s, uDVgetMKS(s.DV_Qbmin), uDVgetMKS(s.DV_Pfmax), uDVgetMKS(s.DV_Tfmin));
  flows.states = ReadRangeStates(s);

  CandidateTable table;
  table.worstFlow = flows.worst;
  table.leastFlow = flows.least;
  const bool sonic = GetMeterSpec(s.meter).IsSonic != 0;
  const int first = MeterValue(sonic ? kFirstSonic : kFirstTurbine);
  const int last = MeterValue(sonic ? kLastSonic : kLastTurbine);
  for (int m = first; m <= last; ++m) {
    if (!MeterIncluded(prefs, m)) continue;
    table.rows.push_back(EvaluateMeter(s, prefs, static_cast<cMeter>(m), flows));
    if (table.smallestPassing < 0 && table.rows.back().Passes()) {
      table.smallestPassing = static_cast<int>(table.rows.size()) - 1;
    }
  }
  return table;
}

}  // namespace qv4
