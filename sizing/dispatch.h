// Fluid property dispatch: turns the job's fluid kind into the right gas object and
// call (GasMix for natural gas, AirMix for air, GenGas for a generic gas), and the
// operations built on it: base/actual flow conversions, the test that sizing is
// possible, and keeping base conditions and absolute pressures in step with inputs.
// All quantities are SI: K, Pa, kg/m3, m3/s.
#pragma once

#include <optional>
#include <string_view>

#include "sizing/sizing_state.h"

namespace qv4 {

// Whether a mixture carries the fluid (natural gas by analysis or by composition, air),
// and the job's mixture for its fluid: AirMix for air, else GasMix.
bool IsNaturalGasOrAir(cFluid fluid);
Mix& MixtureOf(SizingState& s);
Mix MixtureOf(const SizingState& s);

// Brings the job's gas up to its inputs (the mixture of its fluid, or the generic gas
// with the job's critical data) and marks the envelope stale.
void UpdateFluidProperties(SizingState& s);
// The job's fluid at (P, T): density (kg/m3), compressibility and the gas warnings.
struct FluidState {
  double density = 0.0;
  double z = 1.0;
  Omens omens = 0;
  bool physical = false;  // a density and Z above zero (PhysicalState)
};
// Whether the fluid in state `state` at (P, T) is a gas, or a liquid or two-phase: the
// generic gas at or above its Peng-Robinson vapour pressure (below its critical
// temperature); a GERG-2008 mixture whose density root is denser than the mixture's
// reducing density below its reducing temperature (a liquid-like root).
struct GasPhase {
  bool gas = true;
  std::optional<double> vapourPressure;  // Pa, for the generic gas below its critical temperature
};
GasPhase PhaseAt(const SizingState& s, double pressure, double temperature, const FluidState& state);
// Readings of the job's fluid. A job's gas objects keep caches of their last states:
// reading fills them (and a generic gas takes the job's critical data); the job's
// inputs do not change.
FluidState FlowingState(const SizingState& s, double pressure, double temperature);
double BaseDensity(const SizingState& s, cFluid fluid);
double FlowingDensity(const SizingState& s, cFluid fluid, double pressure, double temperature);
// Base flow to actual flow at (P, T) and back, for the job's fluid.
double ActualFlow(const SizingState& s, double baseFlow, double pressure, double temperature);
double BaseFlow(const SizingState& s, double actualFlow, double pressure, double temperature);
bool SizeEnabled(const SizingState& s);
void SetCurrentGasName(SizingState& s, std::string_view text);
void BaseUpdate(SizingState& s);
void GaugeToAbsolute(SizingState& s);
bool UpdateGCN(SizingState& s, bool apply);

}  // namespace qv4
