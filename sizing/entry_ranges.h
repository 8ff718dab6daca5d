// The physical range of every job value a user can type, beyond the value's own
// limits: what no gas meter job can hold (a negative flow, a critical temperature of
// 1e9 K, a molar mass of 0). Pages check typed entries against it; the sizing-file
// reader checks loaded values against the same ranges.
#pragma once

#include "sizing/sizing_state.h"
#include "values/entry.h"

namespace qv4 {

// The range of a job DVal in MKS, or of a job RVal unscaled. Values that are never
// typed have an unbounded range.
EntryRange EntryRangeOf(DVal SizingState::*value);
EntryRange EntryRangeOf(RVal SizingState::*value);
// A component's mole fraction (0 to 1).
EntryRange MoleFractionRange();

}  // namespace qv4
