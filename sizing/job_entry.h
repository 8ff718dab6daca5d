// Entering a value of a job as a user does, on a page or with qv4cli: the text is
// checked (a number, a unit of the value's dimension where the value takes one, the
// field's physical range), stored, and what follows from the value is run — the
// absolute pressures, the base conditions, the composition estimated from gravity,
// the meter's ratings, the results at the crosshair — and the envelope is marked stale
// where the value is one of its inputs. What follows a value is its row's effects in
// the table of the job's values.
#pragma once

#include <string>
#include <string_view>

#include "sizing/sizing_state.h"

namespace qv4 {

struct EntryOutcome {
  bool stored = false;
  std::string problem;  // what is wrong with the text when it was refused
};

EntryOutcome EnterJobValue(SizingState& s, DVal SizingState::*member, std::string_view text);
EntryOutcome EnterJobValue(SizingState& s, RVal SizingState::*member, std::string_view text);

// Runs what follows an entry of the value with these effects (EntryEffect bits).
void FollowJobEntry(SizingState& s, std::uint8_t effects);

// A whole natural-gas composition entered at once (a typed slate): the fractions are
// stored as given, not normalised, so that a sum off 1 stays a finding; the envelope
// and the results at the crosshair follow.
void EnterComposition(SizingState& s, const Slate& slate);
// A laboratory analysis: the gas becomes natural gas by mole fractions, with the
// analysis as its composition.
void EnterAnalysis(SizingState& s, const Slate& slate);

}  // namespace qv4
