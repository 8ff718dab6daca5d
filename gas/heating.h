// Heating values from the component tables of a data source: the ideal molar value at
// 25 C, its Kirchhoff correction to the combustion reference temperature by HMethod, the
// heat block's molar, mass and volumetric values, the wet basis, and the further
// quantities of the heat block (octane and methane numbers, water enthalpies).
#pragma once

#include "gas/components.h"
#include "gas/gas_enums.h"
#include "gas/mixture.h"

namespace qv4 {

inline constexpr double kT25C = 298.15;  // K

// Temperature at which a source's heating-value column is given (K).
double HeatTableTemperature(GasDataSource source);

struct IdealHeatingValues {
  double hn25 = 0.0;  // ideal-gas molar gross heating value at 25 C, J/kmol
  double hm = 0.0;    // mass gross heating value at the table temperature, J/kg
};
// The heating-value sums of the ideal mixing rules over the present components.
IdealHeatingValues HeatingValueSums(const PresentFlags& present, const Slate& x,
                                    GasDataSource source, HMethod method);

// The combustion of one mole of a component: moles of fuel, O2, H2O (liquid), CO2 and
// SO2, negative for reactants; the incombustibles and H2S hold +1 as their fuel.
struct Stoichiometry {
  double fuel, o2, h2o, co2, so2;
};
const Stoichiometry& CombustionOf(Component c);

// Heat capacity of a combustion species, Cp/R = a + b t + c t^2 with t in C: set 1 for
// the AGA-8 correction, set 2 for the AGA-5 one. Rows: the components, then SO2.
struct CpCoefficients {
  double a1, b1, c1, a2, b2, c2;
};
inline constexpr int kCombustionCpRows = kComponentCount + 1;
const CpCoefficients& CombustionCp(int row);

// Kirchhoff correction of a molar heating value (J/kmol) from t1 to t2 (K).
double HeatingValueAtT(double hn, double t2, double t1, HMethod method, const Slate& x);

struct HeatValues {
  double hn = 0.0;  // J/kmol
  double hm = 0.0;  // J/kg
  double hv = 0.0;  // J/m3
};
// Heating values of the heat block by H method; hm_table is the sums' mass value, mr the
// molar mass (kg/kmol) and db the base molar density (kmol/m3).
HeatValues HeatByMethod(HMethod method, double hm_table, double hn25, double thc, double mr,
                        double db, const Slate& x);

// Wet basis: the slate saturated with water at THc and pressure p (Pa), from the raw slate.
void SaturateWithWater(PresentFlags& present, Slate& normalised, double& pvw, double thc,
                       double p, const Slate& raw);

// Molar enthalpy of vaporisation of water at THc, MJ/kmol.
double WaterVaporisationEnthalpy(double thc);

// Hvn, WI, Mon1, Mon2, Meth1, Meth2, vH2O and dH2O of the heat block (water enthalpies in
// MJ/kmol).
void UpdateHeatExtras(HeatBlock& heat, const Slate& x, double thc, double hc, double gr,
                      double hv);

}  // namespace qv4
