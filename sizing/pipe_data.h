// Pipe, flange and material data: pipe outside diameters and wall thicknesses by
// nominal size, schedule and material (ASME B36.10M, B36.19M), flange
// pressure-temperature ratings (ASME B16.5), and the safe working pressure of a
// straight pipe spool under ASME B31.3 and B31.1. Temperatures in K, lengths in m,
// pressures in Pa; the tables keep the published units and are converted on use.
#pragma once

#include "sizing/sizing_types.h"

namespace qv4 {

// Nominal pipe size index: 0 invalid, 1 = 1/8 in ... 44 = 80 in, 45 other.
inline constexpr int kNpsInvalid = 0;
inline constexpr int kNpsOther = 45;

// A pipe length (wall or inside diameter). `valid` is false when no dimension
// exists (unknown size, stainless above 30 in, a wall thicker than the radius);
// `published` is true only for a value the standard prints for that schedule.
struct PipeDimension {
  double metres = 0.0;
  bool published = false;
  bool valid = false;
};

// A pressure in Pa; `valid` false when the rule gives none (no rating found,
// no allowable stress, no wall data).
struct PressureResult {
  double pascals = 0.0;
  bool valid = false;
};

// Outside diameter of a nominal size in m; 0 for invalid or other sizes.
double PipeOD(int nps);

PipeDimension PipeWall(cPipeSchedule schedule, cPipeMaterial material, int nps);
PipeDimension PipeID(cPipeSchedule schedule, cPipeMaterial material, int nps);

// Flange rating at temperature T for class index 0 ... 6 (classes 150 ... 2500);
// class index 7 means no class. The rating of the step at or below T applies.
PressureResult FlangeRatingPressure(double T, cPipeMaterial material, int classIndex);
// The printed rating of temperature step k (1 = −20 to 100 °F, 2 = 200 °F, ...,
// 24 = 1500 °F) of the material's group, psig; −1 where the group has none.
int FlangeRatingTablePsig(cPipeMaterial material, int step, int classIndex);
// The printed allowable stress of temperature step k (as above) for a spool of the
// material under B31.1 (b311) or B31.3, ksi; −1 where the code's row has none.
double AllowableStressTableKsi(bool b311, cPipeMaterial material, int step);

// Safe working pressure of a spool at temperature T (ASME B31.3, B31.1 wall formula).
PressureResult B313SWP(double T, cPipeMaterial material, cPipeSchedule schedule, int nps);
PressureResult B311SWP(double T, cPipeMaterial material, cPipeSchedule schedule, int nps);

}  // namespace qv4
