// The sizing file "*.QV4size": the whole job as sectioned comma-separated text with
// CR LF lines (STRINGS, GAS, ENUMERATIONS, SETS, BOOLEANS, DVALS, RVALS, NOTES, the
// version line and END), embedding the GMIX and GGAS gas records and the text forms of
// the job's DVals and RVals. Keyed lines are matched by their key, value lines by their
// name (by position only where a line has none).
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>

#include "files/atomic_write.h"
#include "files/load_result.h"
#include "sizing/sizing_state.h"
#include "sizing/sizing_types.h"
#include "values/version.h"

namespace qv4 {

inline constexpr std::string_view kSizingFileVersion = kProgramVersion;
inline constexpr std::string_view kSizingFileExtension = ".QV4size";

// Names under which each enumeration value is written; a name's position is its value.
// The first 37 meter names are positional codes kept as older files have them; 37 and 38
// have names of their own.
extern const std::array<std::string_view, kMeterCount> kMeterFileNames;
extern const std::array<std::string_view, 5> kEndConnectionFileNames;

// Writes the job (lines 1 to END) to a stream; Revision is not changed. The gas objects
// are evaluated first at their base conditions and the job's operating point (see
// SettleMix), so that the same job always gives the same bytes.
bool WriteSizingFile(const SizingState& s, std::ostream& out);

// Writes the job to path (see WriteFileAtomically), then increases Revision (the file
// holds the value before). On failure Revision and any previous file stay as they were.
// Durability::Later leaves the sync to the caller (see WriteFileAtomically).
WriteResult SaveSizingFile(SizingState& s, std::string_view path, Durability durability = Durability::Now);

// Reads a sizing file into the job (otherVersion: the file's first line is another
// format letter or its Version line another version), then recomputes the base conditions, absolute
// pressures, the meter's inside diameter and working pressure, and the operating
// point. Every value is checked as a typed entry of the same field would be (its unit
// of the value's dimension, its number within the field's limits and physical range);
// a file that fails any check is refused and the job (with the meter-inclusion
// preferences) stays exactly as it was. A UTF-8 byte-order mark is skipped.
LoadResult LoadQV4file(SizingState& s, std::string_view path);
// The same from an open stream; fileName is used in the messages.
LoadResult LoadSizingStream(SizingState& s, std::istream& in, std::string_view fileName = "the file");

// Proposed base name of a new file (no folder, no extension): "TM_" or "UFM_", the
// cleaned end user, location, quote and tag number (the last two when not left at
// "0-0-0"), each followed by "_", and with a date the stamp after one more "_".
void GenerateFileName(const SizingState& s, bool withDate, std::string& name);

}  // namespace qv4
