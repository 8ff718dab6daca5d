// Module QVreport: the sizing report of the current job as a file of lines, in text
// mode (the report the print program prints) and in CSV mode (the ".csv" written beside
// the sizing file). Both modes build the same lines from the same templates; text mode
// thins every run of blanks by one, CSV mode makes each line a record whose cells are
// parted where a template or a value has two or more blanks, a cell that holds a comma,
// a quote or a line break quoted (RFC 4180). Values are the display texts of the job's
// DVals and RVals.
#pragma once

#include "sizing/sizing_state.h"

#include <iosfwd>
#include <string_view>

#include "files/atomic_write.h"
#include "values/version.h"

namespace qv4 {

enum class ReportMode : int { Text = 0, Csv = 1 };

inline constexpr std::string_view kReportVersion = kProgramVersion;
inline constexpr std::size_t kReportLineMax = 600;

// Writes the report lines to a stream. pictureName is the file name of the graph
// picture or empty. Raises InternalError "QVreport.SaveReport() invalid fluid" or
// "QVreport.SaveReport() invalid meter type" for a job outside the report's cases.
void WriteReport(const SizingState& s, ReportMode mode, std::string_view pictureName, std::ostream& out);

// Creates or replaces the file at path with the report (the previous file stays until
// the new one is complete); the result says why a file could not be written.
WriteResult SaveReport(const SizingState& s, ReportMode mode, std::string_view pictureName, std::string_view path);

}  // namespace qv4
