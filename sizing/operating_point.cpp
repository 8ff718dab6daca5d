#include "sizing/operating_point.h"

#include <cmath>
#include <numbers>

#include "gas/generic_gas.h"
#include "gas/mix_engine.h"
#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/text.h"
#include "values/units.h"

namespace qv4 {

namespace {

constexpr PropTag kTagMr = PropTag::Mr;
constexpr PropTag kTagDensity = PropTag::RHO;
constexpr PropTag kTagMolarDensity = PropTag::mD;
constexpr PropTag kTagZ = PropTag::Z;
constexpr PropTag kTagGravity = PropTag::gr;


// Density below which pressure loss and frequency are not given: the Korvel family
// minimum, else the Trevo one.
double LossDensityLimit(cMeter m) {
  return LimitsOf(IsKorvel(m) ? MeterFamily::Korvel : MeterFamily::Trevo).minDensity;
}

struct FluidPoint {
  double baseDensity = 0.0;
  double molarMass = 0.0;
  double molarDensity = 0.0;
  double z = 1.0;
  double gravity = 1.0;
};

FluidPoint FluidAt(SizingState& s, double p, double t) {
  FluidPoint f;
  if (IsNaturalGasOrAir(s.fluid)) {
    Mix& mix = MixtureOf(s);
    MixUpdate(mix);
    // The gas's warnings are not kept here: the range check reads them at the operating
    // point and at every corner of the ranges and says what they mean.
    auto take = [](GasValue r) { return r.value; };
    f.baseDensity = take(MixGetBase(kTagDensity, mix));
    f.molarMass = take(MixGetIdeal(kTagMr, mix));
    f.molarDensity = take(MixGetFlowing(kTagMolarDensity, p, t, mix));
    f.z = take(MixGetFlowing(kTagZ, p, t, mix));
    f.gravity = take(MixGetGross(kTagGravity, mix));
  } else if (s.fluid == cFluid::GasTcPc) {
    // The generic gas gets the user's properties first (as every flowing density
    // does), so Z and molar density belong to the same gas as the density.
    UpdateFluidProperties(s);
    f.baseDensity = GasGetBase(kTagDensity, s.GenGas);
    f.molarMass = GasGetIdeal(kTagMr, s.GenGas);
    f.molarDensity = GetGasFlowing(kTagMolarDensity, p, t, s.GenGas);
    f.z = GetGasFlowing(kTagZ, p, t, s.GenGas);
    f.gravity = 1.0;
  } else {
    throw InternalError("PointCalc() invalid fluid");
  }
  return f;
}

}  // namespace

double TurbinePressureLoss(cMeter m, double rho, double qv) {
  if (!IsTurbine(m)) return 0.0;
  const MeterSpec row = GetMeterSpec(m);
  return rho >= LossDensityLimit(m) && qv >= row.r2 ? row.Kp * rho * qv * qv : 0.0;
}

void PointCalc(SizingState& s) {
  const double tf = uDVgetMKS(s.DV_Tf);
  const double pf = uDVgetMKS(s.DV_Pf);
  const double qb = uDVgetMKS(s.DV_Qb);
  const cMeter m = s.meter;
  const MeterSpec row = GetMeterSpec(m);

  const FluidPoint fluid = FluidAt(s, pf, tf);
  const double rhoF = FlowingDensity(s, s.fluid, pf, tf);
  const double qv = ActualFlow(s, qb, pf, tf);
  double v = MeterVelocity(qv, m, s.schedule, s.material);

  double vMin = 0.0, vMax = 0.0, vExt = 0.0;
  if (IsUlmar(m)) {
    vMin = row.r1;
    vMax = row.r2;
    vExt = row.r3;
  } else if (IsTurbine(m)) {
    const double area = std::numbers::pi * (row.r1 / 2.0) * (row.r1 / 2.0);
    vMin = row.r2 / area;
    vMax = row.r3 / area;
    vExt = row.r4 / area;
  } else {
    v = 0.0;
  }

  const double qm = qv * rhoF;
  const double rhoLimit = LossDensityLimit(m);
  const double loss = TurbinePressureLoss(m, rhoF, qv);

  uDVsetMKS(rhoF, s.DV_Rhof);
  uDVsetMKS(fluid.baseDensity, s.DV_Rhob);
  uDVsetMKS(fluid.molarMass, s.DV_Mr);
  uDVsetMKS(fluid.molarDensity, s.DV_Md);
  uDVsetMKS(qv, s.DV_qv);
  uDVsetMKS(qm, s.DV_qm);
  uDVsetMKS(loss, s.DV_ppl);
  uDVsetMKS(v, s.DV_Vop);
  uDVsetMKS(vMin, s.DV_Vmin);
  uDVsetMKS(vMax, s.DV_Vmax);
  uDVsetMKS(vExt, s.DV_Vext);
  RVsetLReal(fluid.gravity, s.RV_Gr);
  RVsetLReal(fluid.z, s.RV_Zf);
  // Where the equation of state finds no physical density (it reports -1, a Z below
  // zero, or nothing finite) the results cannot be computed: they are marked invalid
  // and shown as "--", never as negatives or infinities.
  const bool base = std::isfinite(fluid.baseDensity) && fluid.baseDensity > 0.0;
  const bool computed = base && PhysicalState(rhoF, fluid.z) && std::isfinite(qv) && std::isfinite(qm);
  for (DVal dv : {s.DV_Rhof, s.DV_Md, s.DV_qv, s.DV_qm, s.DV_ppl, s.DV_Vop}) {
    uDVsetValid(computed, dv);
  }
  uDVsetValid(base, s.DV_Rhob);
  RVsetValid(computed, s.RV_Zf);

  double frequency = 0.0;
  if (!IsUlmar(m)) {
    const double rho2 = FlowingDensity(s, s.fluid, pf, tf);
    const double qv2 = ActualFlow(s, qb, pf, tf);
    if (rho2 >= rhoLimit && qv2 >= row.r2) frequency = row.K * qv2;
  }
  s.FreqStr = CutText(LRtoStr(1, 10, frequency), kResultTextLen);

  double rpm = 0.0;
  // The frequency is 0 below the minimum flow and for a meter without rotor (PPR 0).
  if (row.PPR > 0) rpm = 60.0 * frequency / row.PPR;
  s.RPMstr = CutText(LONGREALtoStr(5, rpm), kResultTextLen);
}

PointResults ResultsAt(const SizingState& s, cMeter m, double qb, double p, double t) {
  PointResults r;
  const FluidState gas = FlowingState(s, p, t);
  const double qv = ActualFlow(s, qb, p, t);
  r.valid = gas.physical && std::isfinite(qv);
  if (!r.valid) return r;
  const MeterSpec row = GetMeterSpec(m);
  r.density = gas.density;
  r.actualFlow = qv;
  r.velocity = IsUlmar(m) || IsTurbine(m) ? MeterVelocity(qv, m, s.schedule, s.material) : 0.0;
  r.pressureLoss = TurbinePressureLoss(m, gas.density, qv);
  if (IsTurbine(m) && gas.density >= LossDensityLimit(m) && qv >= row.r2) r.frequency = row.K * qv;
  const double maxFlow = MaxActualFlow(m, s.schedule, s.material);
  r.share = maxFlow > 0.0 ? qv / maxFlow : 0.0;
  return r;
}

FlowRegime ClassifyPoint(const SizingState& s, cMeter m, double qb, double p, double t) {
  if (IsPlaceholder(m)) return FlowRegime::NoVelocity;
  return ClassifyFlow(s, m, FlowingDensity(s, s.fluid, p, t), ActualFlow(s, qb, p, t));
}

FlowRegime ClassifyFlow(const SizingState& s, cMeter m, double rho, double qv) {
  if (IsPlaceholder(m)) return FlowRegime::NoVelocity;
  if (LimitsOf(FamilyOf(m)).minDensity > rho) return FlowRegime::LowDensity;
  const MeterSpec row = GetMeterSpec(m);
  const double v = MeterVelocity(qv, m, s.schedule, s.material);
  // Past the density test the gas is at least as dense as the family minimum.
  if (IsTurbine(m) ? qv > row.r4 : (IsUlmar(m) && v > row.r3)) return FlowRegime::WreckVelocity;
  if (IsTurbine(m) ? qv > row.r3 : (IsUlmar(m) && v > row.r2)) return FlowRegime::HighVelocity;
  return MinActualFlow(rho, m, s.schedule, s.material) < qv ? FlowRegime::NormalVelocity : FlowRegime::NoVelocity;
}

std::string RegimeText(FlowRegime regime, bool turbine) {
  switch (regime) {
    case FlowRegime::NoVelocity:
      return " The flow velocity is too low. The meter will not operate.";
    case FlowRegime::LowVelocity:
      return turbine ? " The flow velocity is low, meter operation is marginal. If the bearings "
                       "have significant wear, the rotor may not turn."
                     : " The flow velocity is low, meter operation is marginal. ";
    case FlowRegime::NormalVelocity:
      return " This point is within the meter's normal operating limits.";
    case FlowRegime::HighVelocity:
      return turbine ? " At this point the meter is operating in its extended range. Continuous "
                       "operation will reduce bearing life by about 25%."
                     : " At this point the meter is operating in its extended range.";
    case FlowRegime::WreckVelocity:
      return turbine ? " This flow velocity is too high.Meter damage is likely."
                     : " This flow velocity is too high.";
    case FlowRegime::LowDensity:
      return " The gas density at this point is too low.";
  }
  return "";
}

void PointTexts(const SizingState& s, std::string& regimeText, std::string& positionText, std::size_t capacity) {
  const double qbMin = uDVgetMKS(s.DV_Qbmin);
  const double qbMax = uDVgetMKS(s.DV_Qbmax);
  const double pfMin = uDVgetMKS(s.DV_Pfmin);
  const double pfMax = uDVgetMKS(s.DV_Pfmax);
  const double tf = uDVgetMKS(s.DV_Tf);
  const double pf = uDVgetMKS(s.DV_Pf);
  const double qb = uDVgetMKS(s.DV_Qb);
  const FlowRegime regime = ClassifyPoint(s, s.meter, qb, pf, tf);

  std::string position;
  if (qbMin > qb) {
    position = "The crosshair on the graph is below the minimum flowrate, and";
  } else if (qbMax < qb) {
    position = "The crosshair on the graph is above the maximum flowrate, and";
  } else {
    position = "The crosshair on the graph is within the flowrate range, and";
  }
  if (pfMin > pf) {
    position += " below the minimum pressure specified under the Meter tab.";
  } else if (pfMax < pf) {
    position += " above the maximum pressure specified under the Meter tab.";
  } else {
    position += " within the pressure range specified under the Meter tab.";
  }
  positionText = CutText(position, capacity);
  // A point where the fluid is a liquid is outside every meter's limits, whatever its
  // flow would be as a gas.
  const FluidState state = FlowingState(s, pf, tf);
  const bool gas = PhaseAt(s, pf, tf, state).gas;
  regimeText = CutText(regimeText + (gas ? RegimeText(regime, IsTurbine(s.meter)) : std::string(kNotGasText)), capacity);
}

std::optional<double> FlowLimit(const SizingState& s, int kind, int selector) {
  const cMeter m = s.meter;
  if (kind < 0 || kind > 5) return 0.0;
  // The base-flow rows are each at their own pressure (and the crosshair temperature):
  // the density-corrected minimum is taken at that pressure too, not at the crosshair.
  // The actual-flow row belongs to the crosshair.
  const bool base = kind <= 2;
  double p = 0.0, rho = uDVgetMKS(s.DV_Rhof);
  const double t = uDVgetMKS(s.DV_Tf);
  if (base) {
    const double pAtm = uDVgetMKS(s.DV_Patm);
    double gauge = 0.0;
    switch (selector) {
      case 1: gauge = uDVgetMKS(s.DV_PgMax); break;
      case 2: gauge = uDVgetMKS(s.DV_PgMin); break;
      case 3: gauge = uDVgetMKS(s.DV_Pbase) - pAtm; break;
      default: break;  // no pressure selected: atmospheric
    }
    p = gauge + pAtm;
    const FluidState state = FlowingState(s, p, t);
    if (!state.physical) return std::nullopt;
    rho = state.density;
  } else if (kind == 4 && !uDVgetRecord(s.DV_Rhof).valid) {
    // The minimum flow depends on the flowing density, which a state without a
    // physical density does not have.
    return std::nullopt;
  }
  double q = 0.0;
  switch (kind % 3) {
    case 0: q = MaxActualFlow(m, s.schedule, s.material); break;
    case 1: q = MinActualFlow(rho, m, s.schedule, s.material); break;
    default: q = ExtActualFlow(m, s.schedule, s.material); break;
  }
  if (base) q = BaseFlow(s, q, p, t);
  if (!std::isfinite(q)) return std::nullopt;
  UnitFlags flags = 0;
  double shown = q;
  UnitConvert(flags, uDVgetUnits(s.DV_Qb), shown, "m3/s", q);
  return shown;
}

std::string FlowLimitText(const SizingState& s, int kind, int selector) {
  if (kind < 0 || kind > 5) return "";
  const std::optional<double> limit = FlowLimit(s, kind, selector);
  return limit ? LRtoStr(2, 10, *limit) : std::string(kInvalidValueText);
}

CapacityTable CapacityCells(const SizingState& s) {
  CapacityTable cells;
  for (int r = 1; r <= 3; ++r) {
    cells[r - 1] = {FlowLimitText(s, 1, r), FlowLimitText(s, 0, r), FlowLimitText(s, 2, r)};
  }
  cells[3] = {FlowLimitText(s, 4, 0), FlowLimitText(s, 3, 0), FlowLimitText(s, 5, 0)};
  return cells;
}

}  // namespace qv4
