// Size selection: stepping to a bigger or smaller meter, automatic selection of the
// smallest included meter that covers the worst-case flow, and the working pressure of
// the chosen meter (turbine body, flange and thread ratings; ultrasonic spool by the
// pressure-piping code, limited by its flanges). The check of the ranges against the
// chosen meter is in range_check.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sizing/prefs.h"
#include "sizing/sizing_state.h"

namespace qv4 {

void BiggerSize(SizingState& s);
void SmallerSize(SizingState& s);
// False when no included meter of the family covers the worst-case flow: the meter is
// then the family's placeholder ("No meter" or "No sonic"), without a working pressure.
bool AutoSize(SizingState& s);
// A meter chosen by hand: the meter and a manual choice, then the follow-up of every
// selection (inside diameter and working pressure).
void SelectMeter(SizingState& s, cMeter m);
// The follow-up alone for the current meter (a new job's meter gets its inside
// diameter and working pressure this way).
void MeterFollowUp(SizingState& s);

// What sets a meter's working pressure: its body rating, its spool by the
// pressure-piping code, its flanges or its pipe thread.
enum class PressureLimit : std::uint8_t { Body, Spool, Flange, Thread };
struct WorkingPressure {
  double pressure = 0.0;  // Pa
  bool valid = false;
  PressureLimit limit = PressureLimit::Body;
};

// The turbine meter's maximum working pressure (Pa) at the maximum temperature.
double MeterWorkingPressure(const SizingState& s, cMeter m);
// The same with what sets it: the body rating, or a lower rating of the end connection.
WorkingPressure TurbineWorkingPressure(const SizingState& s, cMeter m);
// The rating (Pa) of the job's end connection at its maximum temperature for meter m
// whose flanges are of the given material: the flange class (raised face or ring type
// joint; the ANSI classes by the pressure-temperature table), or a turbine's pipe
// thread; none where no rating applies.
std::optional<double> ConnectionLimit(const SizingState& s, cMeter m, cPipeMaterial material);

struct SpoolPressure {
  double pressure = 0.0;  // Pa
  bool valid = false;
};
// Safe working pressure of an ultrasonic spool by the job's pressure code.
SpoolPressure UlmarSWP(const SizingState& s, cPipeMaterial material, cPipeSchedule schedule, int size, cMeter m);
// The working pressure a selection of meter m gives the job: the turbine rule, or the
// spool rule with the job's material and schedule, limited by the flange class's rating
// for the spool's material.
WorkingPressure WorkingPressureOf(const SizingState& s, cMeter m);

// Worst-case actual flow (m3/s): the largest base flow at the lowest pressure and the
// highest temperature.
double WorstCaseActualFlow(const SizingState& s);

}  // namespace qv4
