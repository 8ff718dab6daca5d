// The engine side of printing the report: the page header that names the device type,
// and the temporary files that carry the report and its picture to the print program.
#pragma once

#include "sizing/sizing_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv4 {

// The page header by device type of a catalogue row (each with its trailing blank):
// "Sonic meter " for 1, "INVALID METER " for 2, "Turbine meter " for any other.
std::string_view PrintHeaderText(int deviceType);
// The page header of the job's current meter (placeholders included).
std::string_view PrintHeaderText(const SizingState& s);

// Writes contents to a new file in folder (the temporary folder when empty) named "~",
// the thread number modulo 10000, "-", a counter and extension, e.g. "~4711-0.TMP": the
// first counter from 0 for which neither that name nor the same name with ".TMP" exists.
// The file is created exclusively, so no existing file or link is ever opened, and is
// readable and writable by the user only. The path, or nothing when no file could be
// made or written in full (none is left behind then).
std::optional<std::string> WriteTempFile(std::string_view folder, std::string_view extension,
                                         std::string_view contents);

}  // namespace qv4
