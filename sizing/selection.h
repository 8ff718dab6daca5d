// Size selection and input range checks: stepping to a bigger or smaller meter,
// automatic selection of the smallest included meter that covers the worst-case
// flow, the working pressure of the chosen meter (turbine body, flange and thread
// ratings; ultrasonic spool by the pressure-piping code), and the range check
// whose messages the Meter page shows as one warning.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sizing/prefs.h"
#include "sizing/sizing_state.h"

namespace qv4 {

void BiggerSize();
void SmallerSize();
// False when no included meter of the family covers the worst-case flow: the meter is
// then the family's placeholder ("No meter" or "No sonic"), without a working pressure.
bool AutoSize();
// A meter chosen by hand: the meter and a manual choice, then the follow-up of every
// selection (inside diameter and working pressure).
void SelectMeter(cMeter m);
// The follow-up alone for the current meter (a new job's meter gets its inside
// diameter and working pressure this way).
void MeterFollowUp();

// The turbine meter's maximum working pressure (Pa) at the maximum temperature.
double MeterWorkingPressure(cMeter m);
double MeterWorkingPressure(const SizingState& s, cMeter m);

struct SpoolPressure {
  double pressure = 0.0;  // Pa
  bool valid = false;
};
// Safe working pressure of an ultrasonic spool by the job's pressure code.
SpoolPressure UlmarSWP(cPipeMaterial material, cPipeSchedule schedule, int size, cMeter m);
SpoolPressure UlmarSWP(const SizingState& s, cPipeMaterial material, cPipeSchedule schedule, int size, cMeter m);
// The working pressure a selection of meter m gives the job: the turbine rule, or the
// spool rule with the job's material and schedule.
SpoolPressure WorkingPressureOf(const SizingState& s, cMeter m);

// Worst-case actual flow (m3/s): the largest base flow at the lowest pressure and the
// highest temperature.
double WorstCaseActualFlow();
double WorstCaseActualFlow(const SizingState& s);

// The range check: text receives each finding followed by CR LF while there is room
// within capacity; true when no test failed. States where the gas has no physical
// density (at the operating point, at the ends of the ranges, at base conditions) are
// findings whether range alerts are on or not; a GERG-2008 state outside the equation's
// extended range of validity is a range finding.
bool InputRangesOkay(std::string& text, std::size_t capacity = 3000);
// The findings of the range check of job s with meter m of working pressure `work` in
// place of its own, each message without its closing CR LF, in the order the checks
// run; none when the check passes. Reads the job, changes nothing.
std::vector<std::string> RangeFindings(const SizingState& s, const UPrefsRecord& prefs, cMeter m,
                                       SpoolPressure work);

// Messages of the range check, in the order the checks run.
inline constexpr const char* kMsgZeroFlow = "Nothing can measure zero flow. ";
inline constexpr const char* kMsgPressure = "This pressure is above the meter's specification. ";
inline constexpr const char* kMsgLowDensity =
    "At minimum pressure the gas density is too low for proper operation. ";
inline constexpr const char* kMsgHighTemperature =
    "This maximum temperature is above the meter's specification. ";
inline constexpr const char* kMsgLowTemperature =
    "This minimum temperature is below the meter's specification. ";
inline constexpr const char* kMsgLiquefaction =
    "This gas mixture may liquify at low temperature or high pressure. \r\n"
    " Mixed phase operation could damage the meter. ";
inline constexpr const char* kMsgCRN = "CRN: flange not approved for this meter size. ";
inline constexpr const char* kMsgNoMeter = "No meter is selected. ";
// Followed by where: "at the operating point. " and the like.
inline constexpr const char* kMsgNotPhysical = "The gas has no physical density (the equation of state gives no root) ";
inline constexpr const char* kMsgOutsideGerg =
    "The state lies outside the range of validity of GERG-2008 (60 to 700 K, up to 70 MPa) ";

}  // namespace qv4
