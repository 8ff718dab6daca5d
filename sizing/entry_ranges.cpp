#include "sizing/entry_ranges.h"

#include <array>

#include "gas/zmethods.h"

namespace qv4 {

namespace {

// Widest values a job can sensibly hold, in MKS. Pressures go well beyond the 70 MPa
// extended range of GERG-2008 (such states are computed with a warning) but stop at
// 100 MPa; flows stop at 1e6 m3/s, far above the largest meter's capacity.
constexpr double kMaxPressure = 1e8;      // Pa
// An absolute pressure is a gauge one plus at most the highest atmospheric pressure.
constexpr double kMaxAbsolutePressure = kMaxPressure + kAirPmax;
constexpr double kMaxTemperature = 5000;  // K
constexpr double kMaxFlow = 1e6;          // m3/s
constexpr double kMaxMassFlow = 1e9;      // kg/s: the largest flow at the densest gas
constexpr double kMaxMolarMass = 1000;    // kg/kmol

struct DValRange {
  DVal SizingState::*value;
  EntryRange range;
};

// Base conditions must lie within the range of the dry-air correlation that every gas
// update evaluates at them; the atmospheric pressure no higher than its top. The values'
// own lower limits keep temperatures above absolute zero and the critical pressure above
// zero.
const std::array<DValRange, 18> kDValRanges = {{
    {&SizingState::DV_Tbase, {kAirTmin, kAirTmax}},
    {&SizingState::DV_Pbase, {kAirPmin, kAirPmax}},
    {&SizingState::DV_Patm, {0.0, kAirPmax, true}},
    {&SizingState::DV_PgMin, {0.0, kMaxPressure}},
    {&SizingState::DV_PgMax, {0.0, kMaxPressure}},
    {&SizingState::DV_Tfmin, {0.0, kMaxTemperature}},
    {&SizingState::DV_Tfmax, {0.0, kMaxTemperature}},
    {&SizingState::DV_Qbmin, {0.0, kMaxFlow}},
    {&SizingState::DV_Qbmax, {0.0, kMaxFlow}},
    {&SizingState::DV_qvMin, {0.0, kMaxFlow}},
    {&SizingState::DV_qvMax, {0.0, kMaxFlow}},
    {&SizingState::DV_qmMin, {0.0, kMaxMassFlow}},
    {&SizingState::DV_qmMax, {0.0, kMaxMassFlow}},
    {&SizingState::DV_Tc, {0.0, kMaxTemperature}},
    {&SizingState::DV_Pc, {0.0, kMaxPressure}},
    {&SizingState::DV_Tf, {0.0, kMaxTemperature}},
    {&SizingState::DV_Pf, {0.0, kMaxAbsolutePressure}},
    {&SizingState::DV_Qb, {0.0, kMaxFlow}},
}};

}  // namespace

EntryRange EntryRangeOf(DVal SizingState::*value) {
  if (value == &SizingState::DV_Mr) return {0.0, kMaxMolarMass, true};
  for (const DValRange& row : kDValRanges)
    if (row.value == value) return row.range;
  return {};
}

EntryRange EntryRangeOf(RVal SizingState::*value) {
  // The acentric factor of real gases lies well inside -1 to 2.
  if (value == &SizingState::RV_W) return {-1.0, 2.0};
  if (value == &SizingState::RV_pCO2 || value == &SizingState::RV_pN2) return {0.0, 1.0};
  return {};
}

EntryRange MoleFractionRange() { return {0.0, 1.0}; }

}  // namespace qv4
