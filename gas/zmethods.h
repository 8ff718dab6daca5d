// Built-in Z methods and ancillary correlations: the ideal-gas law, Standing-Katz in the
// Dranchuk-Purvis-Robinson form with the Wichert-Aziz sour-gas correction, the
// Peng-Robinson cubic, a virial correlation for dry air, Sutherland's viscosity
// correction and the ideal-gas isentropic exponent. MKS units throughout.
#pragma once

#include <optional>

#include "gas/components.h"
#include "gas/gas_enums.h"
#include "gas/mixture.h"

namespace qv4 {

inline constexpr double kRGas = 8314.51;         // J/(kmol K), mixture code
inline constexpr double kRGasMolar = 8.31451;    // J/(mol K), per-mole tables
inline constexpr double kT60F = 288.7055555555556;  // K
inline constexpr double kAirMolarMass = 28.9625;  // kg/kmol

// Z := 1, density := P / (R T) (kmol/m3).
void IdealZProc(double& density, double& z, double p, double t, Mix mix);

// Standing-Katz Z from the mixture's pseudo-critical Pc and Tc (ideal block) and its
// normalised slate. Returns the range flags (bits 0 and 1); out of range gives Z = 1.
Omens StandingKatzZ(double& density, double& z, double p, double t, Mix mix);
// The same on explicit data: pseudo-critical Pc (Pa), Tc (K), H2S and CO2 fractions.
Omens StandingKatzZ(double& density, double& z, double p, double t, double pc, double tc,
                    double x_h2s, double x_co2);

// Wichert-Aziz correction of pseudo-critical Pc (Pa) and Tc (K) for sour gas.
void WichertAziz(double& pc, double& tc, double x_h2s, double x_co2);

// Peng-Robinson vapour-like root from Z = 1 (z is taken as in/out). False when 40 or more
// Newton steps were needed; the last Z is kept.
bool PengRobinsonZ(double& density, double& z, double p, double t, double acentric,
                   double pc, double tc);

// Vapour pressure (Pa) of a pure fluid by the Peng-Robinson equation at temperature t (K):
// the pressure at which its liquid and vapour roots have equal fugacities. None at or
// above the critical temperature (there is no liquid there) and for data that are not a
// fluid's (critical values not above zero, not finite).
std::optional<double> PengRobinsonVapourPressure(double t, double acentric, double pc, double tc);

// Range of the dry-air correlation: base conditions of every gas must lie inside it.
inline constexpr double kAirTmin = 273.15, kAirTmax = 298.15;         // K
inline constexpr double kAirPmin = 71705.475849, kAirPmax = 110316.11669;  // Pa (10.4-16.0 psia)

// Dry air at (P, T) into a block Tt, Pp, RHO, Mut, mD, kI, Z. True inside the range of the
// correlation; the block is filled in either case.
bool AirProperties(StateBlock& block, double p, double t);

// Sutherland form from the 60 F reference viscosity (Pa s), S = 0.9 Tc.
double ViscosityAtT(double t, double tc, double reference_viscosity);

// Ideal-gas Cp from the heat-capacity polynomials, kI = Cp / (Cp - R).
double IdealIsentropicExponent(double t, const PresentFlags& present, const Slate& x);

}  // namespace qv4
