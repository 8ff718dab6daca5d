// Committing what a user typed into a value field. The text is checked first (a
// well-formed number, a unit of the value's dimension where the field takes one, the
// field's physical range); a refused entry beeps and shows a warning that names the
// field and says what it expects. Either way the edit then shows the stored value, so
// a field never shows a text that differs from the value in use.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "sizing/sizing_state.h"
#include "values/entry.h"

namespace qv4::ui {

class Page;

// The warning for a refused entry: "<field>: <problem>".
void ShowEntryRefusal(const QString& field, const std::string& problem);

// Checks and stores the text of edit id into dv; true when a new value was stored.
// Re-entering the text the edit already shows (tabbing through) changes nothing and
// warns of nothing.
bool CommitDValEntry(Page& page, std::uint32_t id, const QString& field, DVal dv,
                     const EntryRange& range = {});
// The same for an RVal (a number without a unit, in the value's shown scale).
bool CommitRValEntry(Page& page, std::uint32_t id, const QString& field, RVal rv,
                     const EntryRange& range = {});

// The same for a value of the program's job, entered as the engine enters it: checked
// against the value's range, stored, and followed by what follows from it (absolute
// pressures, base conditions, the meter's ratings, the results at the crosshair, the
// envelope's stale mark).
bool CommitJobEntry(Page& page, std::uint32_t id, const QString& field, DVal SizingState::*member);
bool CommitJobEntry(Page& page, std::uint32_t id, const QString& field, RVal SizingState::*member);

}  // namespace qv4::ui
