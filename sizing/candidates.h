// Every included meter of the job's family checked against the job, side by side:
// the verdict each meter would get if it were chosen, its flows at the job's
// conditions, the velocity and pressure loss at the job's maximum flow, its working
// pressure and how much of its range the job uses. Computing the table reads the job
// and the preferences and changes neither.
#pragma once

#include <string>
#include <vector>

#include "sizing/prefs.h"
#include "sizing/range_check.h"
#include "sizing/sizing_state.h"

namespace qv4 {


// One meter of the table. Flows in m3/s (actual), velocities in m/s, pressures in Pa.
struct CandidateRow {
  cMeter meter{};
  std::string name;  // catalogue texts
  std::string size;
  bool sonic = false;
  RangeVerdict check;  // the range check with this meter chosen
  double minFlow = 0.0;  // at the job's maximum pressure and minimum temperature, beside the least flow
  double maxFlow = 0.0;
  double extFlow = 0.0;
  double velocity = 0.0;         // at the job's maximum flow
  double pressureDrop = 0.0;     // at the job's maximum flow (turbines)
  double minFlowVelocity = 0.0;  // at the job's minimum flow (ultrasonic)
  double workingPressure = 0.0;
  bool workingPressureValid = false;
  double share = 0.0;  // the job's maximum flow over the meter's maximum flow

  bool Passes() const { return check.Passed(); }
  // The short words of the failed checks, each once, joined by ", ".
  std::string Verdict() const { return check.Words(true); }
};

struct CandidateTable {
  double worstFlow = 0.0;    // the job's maximum actual flow (m3/s)
  double leastFlow = 0.0;    // the job's minimum actual flow (m3/s)
  std::vector<CandidateRow> rows;  // smallest meter first
  int smallestPassing = -1;  // index of the first passing row, -1 when none passes
};

// The table for the family of the job's current meter, over the meters the
// preferences include. Each row's check is the range check of the job with that meter.
CandidateTable EvaluateCandidates(const SizingState& job, const UPrefsRecord& prefs);

}  // namespace qv4
