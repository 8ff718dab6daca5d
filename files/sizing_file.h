// The sizing file "*.QV4size": the whole job as sectioned comma-separated text with
// CR LF lines (STRINGS, GAS, ENUMERATIONS, SETS, BOOLEANS, DVALS, RVALS, NOTES, the
// version line and END), embedding the GMIX and GGAS gas records and the text forms of
// the job's DVals and RVals. Inside a section lines are read by position, not by key.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qv4 {

inline constexpr std::string_view kSizingFileVersion = "4.0.4.3";
inline constexpr std::string_view kSizingFileExtension = ".QV4size";

// Names under which each enumeration value is written; a name's position is its value.
// The first 37 meter names are positional codes kept as older files have them; 37 and 38
// have names of their own.
extern const std::array<std::string_view, 39> kMeterFileNames;
extern const std::array<std::string_view, 5> kEndConnectionFileNames;

// Writes the job (lines 1 to END) to a stream; Revision is not changed.
bool WriteSizingFile(std::ostream& out);

// Writes the job to path through a temporary file that replaces path only when complete,
// then increases Revision (the file holds the value before). False, with Revision and
// any previous file unchanged, when the file cannot be written.
bool SaveSizingFile(std::string_view path);

// Reads a sizing file into the job, then recomputes the operating point. True on
// success; false for a file that cannot be opened or whose first line does not start
// with "a", for an enumeration name in no list, and for a gas record with a number that
// does not convert. A missing section raises InternalError naming it. After a false
// result or an InternalError the job (with the meter-inclusion preferences) is exactly
// as it was before the call.
bool LoadQV4file(std::string_view path);
// The same from an open stream.
bool LoadSizingStream(std::istream& in);

// Proposed base name of a new file (no folder, no extension): "TM_" or "UFM_", the
// cleaned end user, location, quote and tag number (the last two when not left at
// "0-0-0"), each followed by "_", and with a date the stamp after one more "_".
void GenerateFileName(bool withDate, std::string& name);

}  // namespace qv4
