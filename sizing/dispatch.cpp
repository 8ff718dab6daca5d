#include "sizing/dispatch.h"

#include <array>

#include "gas/generic_gas.h"
#include "gas/gerg2008.h"
#include "gas/gross.h"
#include "gas/mix_engine.h"
#include "gas/mixture.h"
#include "gas/zmethods.h"
#include "values/internal_error.h"

namespace qv4 {

namespace {

// Property tags and generic-gas slots used here.
constexpr PropTag kTagPc = PropTag::Pc;
constexpr PropTag kTagTc = PropTag::Tc;
constexpr PropTag kTagOmega = PropTag::cW;
constexpr PropTag kTagMr = PropTag::Mr;
constexpr PropTag kTagDensity = PropTag::RHO;

// Pushes the user's critical properties, acentric factor and molar mass into the
// generic gas. The molar mass is pushed too: without it the gas keeps the molar mass
// it was created with (nitrogen) whatever the user enters; a value that is not
// positive is not a molar mass and leaves the gas's own.
void PushGenericProperties(const SizingState& s) {
  GasSetIdeal(uDVgetMKS(s.DV_Tc), kTagTc, s.GenGas);
  GasSetIdeal(uDVgetMKS(s.DV_Pc), kTagPc, s.GenGas);
  GasSetIdeal(RVgetLReal(s.RV_W), kTagOmega, s.GenGas);
  const double molarMass = uDVgetMKS(s.DV_Mr);
  if (molarMass > 0.0) GasSetIdeal(molarMass, kTagMr, s.GenGas);
  GasUpdate(s.GenGas);
}

}  // namespace

bool IsNaturalGasOrAir(cFluid fluid) {
  return fluid == cFluid::GasGCN || fluid == cFluid::GasMF || fluid == cFluid::GasAir;
}

Mix& MixtureOf(SizingState& s) { return s.fluid == cFluid::GasAir ? s.AirMix : s.GasMix; }
Mix MixtureOf(const SizingState& s) { return s.fluid == cFluid::GasAir ? s.AirMix : s.GasMix; }

void UpdateFluidProperties() {
  SizingState& s = Job();
  if (IsNaturalGasOrAir(s.fluid)) {
    MixUpdate(MixtureOf(s));
  } else if (s.fluid == cFluid::GasTcPc) {
    PushGenericProperties(s);
  } else {
    throw InternalError("UpdateFluidProperties() invalid fluid");
  }
  s.GraphStale = true;
}

FluidState FlowingState(double pressure, double temperature) { return FlowingState(Job(), pressure, temperature); }

FluidState FlowingState(const SizingState& s, double pressure, double temperature) {
  FluidState state;
  if (IsNaturalGasOrAir(s.fluid)) {
    const Mix mix = MixtureOf(s);
    const GasValue z = MixGetFlowing(PropTag::Z, pressure, temperature, mix);
    state.density = MixGetFlowing(kTagDensity, pressure, temperature, mix).value;
    state.z = z.value;
    state.omens = z.omens;
  } else if (s.fluid == cFluid::GasTcPc) {
    PushGenericProperties(s);
    state.density = GetGasFlowing(kTagDensity, pressure, temperature, s.GenGas);
    state.z = GetGasFlowing(PropTag::Z, pressure, temperature, s.GenGas);
    state.omens = GasGetOmens(s.GenGas).omens;
  } else {
    throw InternalError("FlowingState() invalid fluid");
  }
  state.physical = PhysicalState(state.density, state.z);
  return state;
}

GasPhase PhaseAt(const SizingState& s, double pressure, double temperature, const FluidState& state) {
  GasPhase phase;
  if (!state.physical) return phase;
  if (s.fluid == cFluid::GasTcPc) {
    phase.vapourPressure =
        PengRobinsonVapourPressure(temperature, RVgetLReal(s.RV_W), uDVgetMKS(s.DV_Pc), uDVgetMKS(s.DV_Tc));
    phase.gas = !phase.vapourPressure || pressure < *phase.vapourPressure;
    return phase;
  }
  if (!IsNaturalGasOrAir(s.fluid)) return phase;
  const Mix mix = MixtureOf(s);
  const GergWork* work = GergWorkOf(mix);
  if (!work) return phase;
  // The reducing density is molar (mol/dm3, equal to kmol/m3).
  const double molarDensity = state.density / MixGetIdeal(kTagMr, mix).value;
  phase.gas = !(temperature < work->pTc && molarDensity > work->pDc);
  return phase;
}

double BaseDensity(cFluid fluid) { return BaseDensity(Job(), fluid); }

double BaseDensity(const SizingState& s, cFluid fluid) {
  switch (fluid) {
    case cFluid::GasGCN:
    case cFluid::GasMF:
      return MixGetBase(kTagDensity, s.GasMix).value;
    case cFluid::GasAir:
      return MixGetBase(kTagDensity, s.AirMix).value;
    case cFluid::GasTcPc:
      return GasGetBase(kTagDensity, s.GenGas);
    default:
      throw InternalError("BaseDensity() invalid fluid");
  }
}

double FlowingDensity(cFluid fluid, double pressure, double temperature) {
  return FlowingDensity(Job(), fluid, pressure, temperature);
}

double FlowingDensity(const SizingState& s, cFluid fluid, double pressure, double temperature) {
  switch (fluid) {
    case cFluid::GasGCN:
    case cFluid::GasMF:
      return MixGetFlowing(kTagDensity, pressure, temperature, s.GasMix).value;
    case cFluid::GasAir:
      return MixGetFlowing(kTagDensity, pressure, temperature, s.AirMix).value;
    case cFluid::GasTcPc:
      PushGenericProperties(s);
      return GetGasFlowing(kTagDensity, pressure, temperature, s.GenGas);
    default:
      throw InternalError("FlowingDensity() invalid fluid");
  }
}

double ActualFlow(double baseFlow, double pressure, double temperature) {
  return ActualFlow(Job(), baseFlow, pressure, temperature);
}

double ActualFlow(const SizingState& s, double baseFlow, double pressure, double temperature) {
  const double baseDensity = BaseDensity(s, s.fluid);
  return baseFlow * baseDensity / FlowingDensity(s, s.fluid, pressure, temperature);
}

double BaseFlow(double actualFlow, double pressure, double temperature) {
  const cFluid fluid = Job().fluid;
  const double baseDensity = BaseDensity(fluid);
  return actualFlow * FlowingDensity(fluid, pressure, temperature) / baseDensity;
}

bool SizeEnabled() {
  SizingState& s = Job();
  bool gasOkay = false;
  switch (s.fluid) {
    case cFluid::GasGCN:
    case cFluid::GasMF:
      gasOkay = MixSumFractions(FractionKind::raw, s.GasMix) > 0.0;
      break;
    case cFluid::GasAir:
    case cFluid::GasTcPc:
      gasOkay = true;
      break;
    default:
      throw InternalError("SizeEnabled() invalid fluid");
  }
  const double pfMin = uDVgetMKS(s.DV_Pfmin);
  const double pfMax = uDVgetMKS(s.DV_Pfmax);
  const double tfMin = uDVgetMKS(s.DV_Tfmin);
  const double tfMax = uDVgetMKS(s.DV_Tfmax);
  const double qbMin = uDVgetMKS(s.DV_Qbmin);
  const double qbMax = uDVgetMKS(s.DV_Qbmax);
  return gasOkay && pfMin > 0.0 && pfMax > pfMin && tfMin > -200.0 && tfMax > tfMin &&
         qbMin >= 0.0 && qbMax > qbMin;
}

void SetCurrentGasName(std::string_view text) {
  SizingState& s = Job();
  const std::string name(text);
  switch (s.fluid) {
    case cFluid::GasGCN:
    case cFluid::GasMF:
      MixSetName(name, s.GasMix);
      break;
    case cFluid::GasAir:
      MixSetName(name, s.AirMix);
      break;
    case cFluid::GasTcPc:
      GasSetName(name, s.GenGas);
      break;
    default:
      throw InternalError("SetCurrentGasName() invalid fluid");
  }
}

void BaseUpdate() {
  SizingState& s = Job();
  const double tBase = uDVgetMKS(s.DV_Tbase);
  const double pBase = uDVgetMKS(s.DV_Pbase);
  if (IsNaturalGasOrAir(s.fluid)) {
    Mix& mix = MixtureOf(s);
    MixSetTbase(tBase, mix);
    MixSetPbase(pBase, mix);
    MixUpdate(mix);
  } else if (s.fluid == cFluid::GasTcPc) {
    GasSetTbase(tBase, s.GenGas);
    GasSetPbase(pBase, s.GenGas);
    GasUpdate(s.GenGas);
  } else {
    throw InternalError("BaseUpdate() invalid fluid");
  }
  s.GraphStale = true;
}

void GaugeToAbsolute() {
  SizingState& s = Job();
  const double pAtm = uDVgetMKS(s.DV_Patm);
  uDVsetMKS(uDVgetMKS(s.DV_PgMin) + pAtm, s.DV_Pfmin);
  uDVsetMKS(uDVgetMKS(s.DV_PgMax) + pAtm, s.DV_Pfmax);
  s.GraphStale = true;
}

bool UpdateGCN(bool apply) {
  SizingState& s = Job();
  const double gravity = RVgetLReal(s.RV_Gr);
  const double xCO2 = RVgetLReal(s.RV_pCO2);
  const double xN2 = RVgetLReal(s.RV_pN2);
  Slate slate{};
  EstimateSlate(slate, xN2, xCO2, gravity, 0.0, ZMethod::SgergGCN);
  if (apply) {
    MixSetSlate(slate, s.GasMix);
    MixUpdate(s.GasMix);
    s.GraphStale = true;
  }
  return true;
}

}  // namespace qv4
