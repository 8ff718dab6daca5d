#include "sizing/candidates.h"

#include <cmath>
#include <limits>

#include "gas/generic_gas.h"
#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"

namespace qv4 {

namespace {

// A copy of the job for the table. The job's gas object keeps the last state it was
// asked for, and that state is part of a saved job: the copy reads its own copy of the
// gas. The values (DVals) are shared handles and only read.
class JobCopy {
public:
  explicit JobCopy(const SizingState& job) : state_(job) {
    if (IsNaturalGasOrAir(job.fluid)) {
      mix_ = CopyMix0(MixtureOf(job));
      (job.fluid == cFluid::GasAir ? state_.AirMix : state_.GasMix) = mix_;
    } else if (job.fluid == cFluid::GasTcPc) {
      gas_ = GasCopy(job.GenGas);
      state_.GenGas = gas_;
    }
  }
  ~JobCopy() {
    if (IsMix(mix_)) KillMix0(mix_);
    if (GasData(gas_)) GasKill(gas_);
  }
  JobCopy(const JobCopy&) = delete;
  JobCopy& operator=(const JobCopy&) = delete;
  const SizingState& state() const { return state_; }

private:
  SizingState state_;
  Mix mix_{};
  GGas gas_{};
};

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
  const JobCopy copy(job);
  const SizingState& s = copy.state();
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
