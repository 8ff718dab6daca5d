// The range check: whether meter m measures job s over the whole of its ranges. Every
// corner of the ranges counts (minimum and maximum standard flow at the minimum and
// maximum pressure and temperature), not one point: the meter must reach the minimum
// flow where that is hardest (the densest corner) and carry the maximum flow where
// that is hardest (the thinnest corner), the fluid must be a gas at every corner, and
// the meter's ratings must hold. The check is one function; the Meter page, the
// Compare window, the Details page, the report and qv4cli all show its verdict.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "sizing/dispatch.h"
#include "sizing/prefs.h"
#include "sizing/sizing_state.h"

namespace qv4 {

// One finding: its short word for tables, its message (without a closing CR LF), and
// whether it fails the check. A finding that does not fail is a caution: the meter
// measures the job, with a reservation (the extended range, a composition rounded).
struct RangeFinding {
  std::string word;
  std::string text;
  bool fails = true;
};

struct RangeVerdict {
  std::vector<RangeFinding> findings;  // in the order the checks run

  bool Passed() const;
  // The short words of the failing findings (or of the cautions), each once, joined by ", ".
  std::string Words(bool failing = true) const;
  // "passed", "passed, with caution: extended range" or "failed: too slow, pressure rating".
  std::string Summary() const;
};

// What the check reads of the job's fluid, the same for every meter: the gas at the
// four pressure and temperature corners of the ranges (the thinnest corner first, the
// densest second) and at the operating point.
struct RangeCorner {
  const char* where;  // "at minimum pressure and maximum temperature"
  double p = 0.0, t = 0.0;  // Pa, K
  FluidState gas;
  GasPhase phase;
};
struct RangeStates {
  std::array<RangeCorner, 4> at;
  FluidState operating;
  double baseDensity = 0.0;  // kg/m3
  double qbMin = 0.0, qbMax = 0.0;  // m3/s at base conditions
};
RangeStates ReadRangeStates(const SizingState& s);

// How a finding writes the unit of a pressure or a temperature: as the window and the
// report show it ("psi", "F"), or marked for a reader outside the program ("psig",
// "°F"), as the data sheet prints it.
enum class UnitMarks { Plain, Marked };

// The check of job s with meter m (the job's own meter or any other: the job is only
// read). prefs gives the included meters, which a flow finding names as the way out.
// The states, when given, are those ReadRangeStates gives for s.
RangeVerdict CheckRanges(const SizingState& s, const UPrefsRecord& prefs, cMeter m);
RangeVerdict CheckRanges(const SizingState& s, const UPrefsRecord& prefs, cMeter m, const RangeStates& states,
                         UnitMarks marks = UnitMarks::Plain);
// The check of job s with its own meter and the user's preferences.
RangeVerdict JobVerdict(const SizingState& s, UnitMarks marks = UnitMarks::Plain);

// The check of job s as the Meter page shows it: text receives each finding followed by
// CR LF while there is room within capacity; true when no finding fails (a finding that
// did not fit still counts).
bool InputRangesOkay(const SizingState& s, std::string& text, std::size_t capacity = 3000);

// The short word of a finding's message ("pressure rating", "too slow", ...).
std::string FindingWord(const std::string& finding);

// Messages, in the order the checks run. A message that names a place is followed by
// it ("at the operating point. " and the like); the flow and phase findings go on with
// the corner, the figures and what to change.
inline constexpr const char* kMsgNotPhysical = "The gas has no physical density (the equation of state gives no root) ";
inline constexpr const char* kMsgOutsideGerg =
    "The state lies outside the range of validity of GERG-2008 (60 to 700 K, up to 70 MPa) ";
inline constexpr const char* kMsgGasMethod = "The equation of state warns: ";
inline constexpr const char* kMsgZeroFlow = "Nothing can measure zero flow. ";
inline constexpr const char* kMsgNoMeter = "No meter is selected. ";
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
inline constexpr const char* kMsgNotGas = "The fluid is not a gas ";
inline constexpr const char* kMsgComposition = "The mole fractions of the composition sum to ";
inline constexpr const char* kMsgOverCapacity = "At maximum flow the velocity is above the meter's extended range. ";
inline constexpr const char* kMsgExtendedRange = "At maximum flow the meter runs in its extended range: ";
inline constexpr const char* kMsgTooSlow = "At minimum flow the flow is below the meter's minimum: ";
inline constexpr const char* kMsgThinCorner = "The gas density is too low for proper operation ";

// What follows kMsgPressure when the flanges or the pipe thread set the working
// pressure, or when there is none.
inline constexpr const char* kMsgFlangeLimit = " flanges limit the working pressure to ";
inline constexpr const char* kMsgThreadLimit = "The pipe thread limits the working pressure to ";
inline constexpr const char* kMsgNoWorkingPressure =
    "No working pressure is known for this spool's material, schedule and pressure code at the "
    "maximum temperature: check them on the Start page. ";

// A composition whose fractions miss 1 by more than this is a caution; by more than the
// second, a failure.
inline constexpr double kCompositionCaution = 0.001;
inline constexpr double kCompositionFailure = 0.01;

}  // namespace qv4
