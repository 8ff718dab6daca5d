// Sizing a whole request: every row on a job of its own (a copy of the starting job),
// sized and checked, its sizing file (and data sheet) written into one folder, and a
// summary line per row. Rows run on several threads at once; the results, and the
// summary's order, are those of the rows, whatever the number of threads.
#pragma once

#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "batch/request.h"
#include "files/atomic_write.h"
#include "sizing/range_check.h"
#include "sizing/sizing_state.h"

namespace qv4::batch {

enum class RowVerdict { Passed, Caution, Failed, Error };
// "passed", "caution", "failed", "error"
const char* VerdictName(RowVerdict verdict);

// One row's outcome. Flows in m3/h (actual), velocity in m/s, pressure in bar gauge,
// shares in percent; NaN where there is no meter.
struct RowResult {
  int row = 0;   // 1 for the first row under the header
  int line = 0;  // the line of the file
  std::string tag;
  std::string file;  // the sizing file's name in the folder; empty when none was written
  RowVerdict verdict = RowVerdict::Error;
  std::string error;  // the row's problem: "line N, column 'X': why"
  int meter = -1;
  std::string meterName;  // name and size
  RangeVerdict check;
  double worstFlow = 0.0, velocity = 0.0, workingPressure = 0.0, minShare = 0.0, maxShare = 0.0;
};

// Writes the data sheet of a sized job to a path; returns what went wrong, or "".
using SheetWriter = std::function<std::string(const SizingState& job, const std::string& path)>;

struct BatchOptions {
  std::string folder;     // where the rows' files go (it must exist)
  int threads = 1;
  SheetWriter sheet;      // empty: no data sheets
  // Called after each row (from the thread that sized it, one call at a time).
  std::function<void(int done, int failed)> progress;
  const std::atomic<bool>* cancel = nullptr;  // rows not started when it is set are left out
};

// Sizes every row of the request on a copy of start.
std::vector<RowResult> RunBatch(const Request& request, const SizingState& start, const BatchOptions& options);

// The summary: CSV (RFC 4180, a header line) and JSON (an array of objects).
void WriteSummaryCsv(const std::vector<RowResult>& rows, std::ostream& out);
void WriteSummaryJson(const std::vector<RowResult>& rows, std::ostream& out);

// Writes summary.csv and summary.json into the folder, each whole or not at all. On
// failure: the path that could not be written and why.
struct SummaryWritten {
  std::string path;
  WriteResult result;
  explicit operator bool() const { return result.ok; }
};
SummaryWritten WriteSummaryFiles(const std::vector<RowResult>& rows, const std::string& folder);

}  // namespace qv4::batch
