// The operating point: the crosshair of the operating-envelope graph (base flow
// DV_Qb at absolute pressure DV_Pf and temperature DV_Tf). PointCalc computes the
// results shown for it, ClassifyPoint sorts any point into a flow regime, PointTexts
// words the current point for the user, and FlowLimitText gives the meter's flow
// limits for the capacity tables.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "sizing/sizing_state.h"

namespace qv4 {

// Computes the results at the job's operating point into the job.
void PointCalc(SizingState& s);

// What PointCalc computes for the meter, at any point of job s: base flow qb (m3/s) at
// absolute pressure p (Pa) and temperature t (K), with meter m. The job is only read.
struct PointResults {
  bool valid = false;         // the gas has a physical density there; else nothing below holds
  double density = 0.0;       // flowing, kg/m3
  double actualFlow = 0.0;    // m3/s
  double velocity = 0.0;      // m/s in the meter
  double pressureLoss = 0.0;  // Pa (turbines; 0 for other meters)
  double frequency = 0.0;     // Hz of the meter's output (turbines; 0 for other meters)
  double share = 0.0;         // the actual flow over the meter's maximum actual flow
};
PointResults ResultsAt(const SizingState& s, cMeter m, double qb, double p, double t);

// Pressure loss (Pa) of a turbine meter m passing actual flow qv (m3/s) of gas at
// density rho (kg/m3); 0 for other meters, below the meter's minimum flow and for a
// gas below the family's minimum density.
double TurbinePressureLoss(cMeter m, double rho, double qv);

// Flow regime of base flow qb (m3/s) at absolute pressure p (Pa) and temperature
// t (K) for meter m and the fluid of job s.
FlowRegime ClassifyPoint(const SizingState& s, cMeter m, double qb, double p, double t);
// The same for an actual flow qv (m3/s) in gas of density rho (kg/m3): what
// ClassifyPoint decides once it has the density and the actual flow of its point.
FlowRegime ClassifyFlow(const SizingState& s, cMeter m, double rho, double qv);

// What PointTexts says in place of the regime where the fluid is not a gas.
inline constexpr const char* kNotGasText =
    " The fluid is not a gas at this point (a liquid or two phases): the meter cannot measure it.";

// Replaces positionText and appends the regime's wording to regimeText, each kept
// within capacity characters.
void PointTexts(const SizingState& s, std::string& regimeText, std::string& positionText, std::size_t capacity = 500);

// The wording of a regime for a turbine or another meter (the part PointTexts appends).
std::string RegimeText(FlowRegime regime, bool turbine);

// The meter's flow limit of the given kind (0 maximum, 1 minimum, 2 extended as base
// flow at the selected pressure; 3, 4, 5 the same as actual flow), in the display
// unit of DV_Qb, 2 decimals in 10 characters. Selector 1 maximum gauge pressure,
// 2 minimum gauge pressure, 3 base pressure; kinds 3 to 5 ignore it. A limit that
// cannot be computed is shown as "--".
std::string FlowLimitText(const SizingState& s, int kind, int selector);
// The same limit as a number in the display unit of DV_Qb; nothing where the gas has
// no physical density at the limit's point. A row's density-corrected minimum is taken
// at the row's own pressure and the crosshair temperature (the actual row: at the
// crosshair).
std::optional<double> FlowLimit(const SizingState& s, int kind, int selector);


// The 4 x 3 capacity table of the Details page: rows at maximum gauge, minimum
// gauge and base pressure, then actual flow; columns minimum, maximum, extended.
using CapacityTable = std::array<std::array<std::string, 3>, 4>;
CapacityTable CapacityCells(const SizingState& s);

}  // namespace qv4
