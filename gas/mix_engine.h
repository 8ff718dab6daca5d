// Module GAS1, the mixture property engine: turns a Mix into numbers. Ideal-gas
// mixture properties from the component tables, compressibility and density at base,
// normal and flowing conditions by the mixture's Z method, air at base conditions for
// the relative density, and the heating-value block. Equations of state beyond the
// built-in ideal gas, Standing-Katz and Peng-Robinson are plugged in through
// InstallMethods. Every reader returns an up-to-date MKS value with the Omens.
#pragma once

#include <cstdint>

#include "gas/mixture.h"

namespace qv4 {

// Fills density (kmol/m3) and Z at P (Pa), T (K); a failed evaluation reports -1.0 for
// both or sets Omens bits. The engine marks a density that is not positive, or a Z
// that is not, with "failed to bracket root"; a GERG-2008 state outside the
// equation's extended range with the pressure or temperature range bit.
using ZProc = void (*)(double& density, double& z, double p, double t, Mix mix);
// Fills the thermo block (tags 8-18) at P, T.
using ThermoProc = void (*)(ThermoBlock& thermo, double p, double t, Mix mix);

// A property with the mixture's warnings.
struct GasValue {
  double value;
  Omens omens;
};

// Stores the procedures in the method's slots (3-12; the gross methods 4-7 share the
// base slot) and adds the method to InstalledMethods(); for 0-2 only adds the bit.
void InstallMethods(ZProc base, ZProc flowing, ZMethod method);
// Methods AGA8detailed and GergDetailed only.
void InstallThermoMethods(ThermoProc thermo, ZProc base, ZProc flowing, ZMethod method);

// Brings every block but the flowing one up to date and clears dirty.
void MixUpdate(Mix mix);

// Readers: a dirty mixture is updated first; a tag outside the reader's range gives
// 0.0 with Omens kOmenTagNotHeld.
GasValue MixGetIdeal(PropTag tag, Mix mix);   // tags 0-7
GasValue MixGetBase(PropTag tag, Mix mix);    // tags 17-23
GasValue MixGetNormal(PropTag tag, Mix mix);  // tags 17-23
GasValue MixGetHeat(PropTag tag, Mix mix);    // tags 19-36
GasValue MixGetGross(PropTag tag, Mix mix);   // tags 42-50
// Tags 0-23 except 24 and 25-36, 42-50 at P (Pa), T (K); the last point is cached and
// compared exactly, so repeated calls at one point evaluate the equation once.
GasValue MixGetFlowing(PropTag tag, double p, double t, Mix mix);

void MixSetTbase(double t, Mix mix);
void MixSetPbase(double p, Mix mix);
void MixSetDataSource(GasDataSource source, Mix mix);
void MixSetHmethod(HMethod method, Mix mix);
void MixSetZmethod(ZMethod method, Mix mix);
void MixSetWet(bool wet, Mix mix);
void MixSetZrounding(bool rounding, Mix mix);
// which: gr, hs, Mu, co2, n2, co or h2; the value becomes a given (override) value.
void MixSetGross(double value, PropTag which, Mix mix);
std::uint64_t MixGetOverrides(Mix mix);
void MixClearOverrides(std::uint32_t low, std::uint32_t high, Mix mix);
double MixGetHTc(Mix mix);
void MixOverrideHTc(double t, Mix mix);
void MixClearHTcOverride(Mix mix);
SgergRefTP MixGetSgergRefTP(Mix mix);
void MixSetSgergRefTP(SgergRefTP code, Mix mix);
double MixGetSgergRefTPvalue(PropTag tag, Mix mix);  // tags 37-41
void MixOverrideSgergRefTPvalue(double value, PropTag tag, Mix mix);

// The update steps, exposed for the gross characterisation and for tests.
void UpdateIGHBfromSlate(Mix mix);
// Ideal block by the mixing rules; returns the mass heating value Hm (J/kg).
double DoMix(Mix mix);
void UpdateHBfromSlate(double hm, Mix mix);
void MdZflowing(double p, double t, Mix mix, double& z, double& density);
void MixFlowingCalc(double p, double t, Mix mix);

// Whether a density (any unit) and Z describe a gas: both finite and above zero.
bool PhysicalState(double density, double z);

// The shared base procedure of the gross methods.
ZProc GrossBaseZProc();

}  // namespace qv4
