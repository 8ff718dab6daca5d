#include "batch/batch.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "files/sizing_file.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "values/text.h"

namespace qv4::batch {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// "FILE, row N (line L)": rows count from the first under the header.
std::string RowPlace(const Request& request, const RequestRow& row) {
  const auto index = static_cast<std::size_t>(&row - request.rows.data()) + 1;
  return request.fileName + ", row " + std::to_string(index) + " (line " + std::to_string(row.line) + ")";
}

// The header of the request's tag column.
std::string TagHeader(const Request& request) {
  for (const Column& column : request.columns)
    if (column.kind == ColumnKind::Tag) return column.header;
  return "tag";
}

std::string ProblemText(const Request& request, const RequestRow& row, const RowProblem& problem) {
  std::string text = RowPlace(request, row);
  if (!problem.column.empty()) text += ", column " + QuotedText(problem.column);
  return text + ": " + problem.why;
}

// The tag of a row (its first tag column's cell), trimmed.
std::string TagOf(const Request& request, const RequestRow& row) {
  for (std::size_t i = 0; i < request.columns.size() && i < row.cells.size(); ++i)
    if (request.columns[i].kind == ColumnKind::Tag) return std::string(TrimBlanks(row.cells[i]));
  return {};
}

std::string LowerText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The figures of the summary for the job's meter.
void Measure(SizingState& job, RowResult& result) {
  const cMeter m = job.meter;
  result.meter = MeterValue(m);
  const MeterSpec spec = GetMeterSpec(m);
  result.meterName = std::string(spec.name) + std::string(spec.size);
  result.check = JobVerdict(job);
  result.verdict = !result.check.Passed()        ? RowVerdict::Failed
                   : result.check.findings.empty() ? RowVerdict::Passed
                                                   : RowVerdict::Caution;
  const double worst = WorstCaseActualFlow(job);
  const double least = ActualFlow(job, uDVgetMKS(job.DV_Qbmin), uDVgetMKS(job.DV_Pfmax), uDVgetMKS(job.DV_Tfmin));
  result.worstFlow = worst * 3600.0;
  if (IsPlaceholder(m)) {
    result.velocity = result.workingPressure = result.minShare = result.maxShare = kNaN;
    return;
  }
  result.velocity = MeterVelocity(worst, m, job.schedule, job.material);
  result.workingPressure = uDVgetRecord(job.DV_Pwork).valid ? uDVgetMKS(job.DV_Pwork) / 1e5 : kNaN;
  const double most = MaxActualFlow(m, job.schedule, job.material);
  result.minShare = most > 0.0 ? 100.0 * least / most : kNaN;
  result.maxShare = most > 0.0 ? 100.0 * worst / most : kNaN;
}

void SizeRow(const Request& request, const RequestRow& row, const SizingState& start, const BatchOptions& options,
             RowResult& result) {
  const std::string base = result.file;
  result.file.clear();
  SizingState job = start;
  if (const std::optional<RowProblem> problem = EnterRow(job, request, row)) {
    result.error = ProblemText(request, row, *problem);
    return;
  }
  PointCalc(job);
  Measure(job, result);
  const std::filesystem::path folder(options.folder);
  const std::string path = (folder / (base + std::string(kSizingFileExtension))).string();
  if (const WriteResult written = SaveSizingFile(job, path, Durability::Later); !written) {
    result.verdict = RowVerdict::Error;
    result.error = RowPlace(request, row) + ": cannot write " + QuotedText(path) + ": " + written.reason;
    return;
  }
  result.file = base + std::string(kSizingFileExtension);
  if (options.sheet) {
    const std::string pdf = (folder / (base + ".pdf")).string();
    if (const std::string failed = options.sheet(job, pdf); !failed.empty()) {
      result.verdict = RowVerdict::Error;
      result.error = RowPlace(request, row) + ": cannot write " + QuotedText(pdf) + ": " + failed;
    }
  }
}

std::string Figure(double x, int digits) {
  if (!std::isfinite(x)) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, x);
  return text;
}

std::string FindingWords(const RangeVerdict& check) {
  std::string words = check.Words(true);
  const std::string cautions = check.Words(false);
  if (!cautions.empty()) words += (words.empty() ? "" : "; ") + std::string("caution: ") + cautions;
  return words;
}

}  // namespace

const char* VerdictName(RowVerdict verdict) {
  switch (verdict) {
    case RowVerdict::Passed: return "passed";
    case RowVerdict::Caution: return "caution";
    case RowVerdict::Failed: return "failed";
    case RowVerdict::Error: break;
  }
  return "error";
}

std::vector<RowResult> RunBatch(const Request& request, const SizingState& start, const BatchOptions& options) {
  const std::size_t count = request.rows.size();
  std::vector<RowResult> results(count);
  // Tags and file names first, in the order of the rows: a repeated one is the later
  // row's error whatever the threads do. Names are compared without regard to case, as
  // a folder on such a file system would.
  std::map<std::string, int> used;
  std::vector<bool> todo(count, false);
  for (std::size_t r = 0; r < count; ++r) {
    const RequestRow& row = request.rows[r];
    RowResult& result = results[r];
    result.row = static_cast<int>(r) + 1;
    result.line = row.line;
    result.tag = TagOf(request, row);
    const std::string name = SafeFileName(result.tag);
    if (row.cells.size() != request.columns.size()) {
      todo[r] = true;  // EnterRow names the fault
    } else if (name.empty()) {
      result.error = RowPlace(request, row) + ", column " + QuotedText(TagHeader(request)) + ": a tag is needed (it names the row's files)";
    } else if (const auto [at, fresh] = used.emplace(LowerText(name), static_cast<int>(r)); !fresh) {
      result.error = RowPlace(request, row) + ", column " + QuotedText(TagHeader(request)) + ": the tag " + QuotedText(result.tag) +
                     " gives the file name " + QuotedText(name) + ", which " + RowPlace(request, request.rows[at->second]).substr(request.fileName.size() + 2) +
                     " already uses";
    } else {
      result.file = name;
      todo[r] = true;
    }
  }

  // The rows' files are written without a sweep each: the folder is swept once here.
  RemoveStaleTemporariesIn(options.folder);
  std::vector<char> started(count, 0);  // each row's flag is set by the one thread that takes it
  std::atomic<std::size_t> next{0};
  std::mutex progressLock;
  int done = 0, failed = 0;
  for (std::size_t r = 0; r < count; ++r) {
    if (todo[r]) continue;
    ++done;
    ++failed;
  }
  auto work = [&] {
    while (true) {
      if (options.cancel && options.cancel->load()) return;
      const std::size_t r = next.fetch_add(1);
      if (r >= count) return;
      if (!todo[r]) continue;
      started[r] = 1;
      SizeRow(request, request.rows[r], start, options, results[r]);
      const std::lock_guard lock(progressLock);
      ++done;
      if (results[r].verdict == RowVerdict::Error) ++failed;
      if (options.progress) options.progress(done, failed);
    }
  };
  const int threads = std::max(1, std::min<int>(options.threads, static_cast<int>(count)));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  // The sizing files were written without a sync each: all of them reach the disk here.
  if (const WriteResult synced = SyncFileSystem(options.folder); !synced) {
    for (RowResult& result : results) {
      if (result.file.empty()) continue;
      result.verdict = RowVerdict::Error;
      result.error = "cannot write " + QuotedText(result.file) + ": " + synced.reason;
      result.file.clear();
    }
  }
  if (options.cancel && options.cancel->load()) {
    // The rows left out are not in the summary.
    std::vector<RowResult> kept;
    for (std::size_t r = 0; r < count; ++r)
      if (!todo[r] || started[r]) kept.push_back(std::move(results[r]));
    return kept;
  }
  return results;
}

void WriteSummaryCsv(const std::vector<RowResult>& rows, std::ostream& out) {
  out << CsvRecord({"row", "line", "tag", "file", "meter", "meter name", "verdict", "findings",
                    "worst flow [m3/hr]", "velocity [m/s]", "working pressure [bar g]",
                    "min flow share [%]", "max flow share [%]", "error"})
      << "\r\n";
  for (const RowResult& r : rows) {
    const bool sized = r.meter >= 0;
    out << CsvRecord({std::to_string(r.row), std::to_string(r.line), r.tag, r.file,
                      sized ? std::to_string(r.meter) : "", r.meterName, VerdictName(r.verdict),
                      sized ? FindingWords(r.check) : "", sized ? Figure(r.worstFlow, 3) : "",
                      sized ? Figure(r.velocity, 3) : "", sized ? Figure(r.workingPressure, 2) : "",
                      sized ? Figure(r.minShare, 1) : "", sized ? Figure(r.maxShare, 1) : "", r.error})
        << "\r\n";
  }
}

void WriteSummaryJson(const std::vector<RowResult>& rows, std::ostream& out) {
  using Json = nlohmann::ordered_json;
  auto number = [](double x) { return std::isfinite(x) ? Json(x) : Json(); };
  Json all = Json::array();
  for (const RowResult& r : rows) {
    Json row{{"row", r.row}, {"line", r.line}, {"tag", r.tag}, {"file", r.file.empty() ? Json() : Json(r.file)},
             {"verdict", VerdictName(r.verdict)}};
    if (r.meter >= 0) {
      Json findings = Json::array();
      for (const RangeFinding& f : r.check.findings)
        findings.push_back(Json{{"check", f.word}, {"text", f.text}, {"fails", f.fails}});
      row["meter"] = r.meter;
      row["meter_name"] = r.meterName;
      row["findings"] = findings;
      row["worst_flow_m3_per_hr"] = number(r.worstFlow);
      row["velocity_m_per_s"] = number(r.velocity);
      row["working_pressure_bar_gauge"] = number(r.workingPressure);
      row["min_flow_share_percent"] = number(r.minShare);
      row["max_flow_share_percent"] = number(r.maxShare);
    }
    if (!r.error.empty()) row["error"] = r.error;
    all.push_back(std::move(row));
  }
  out << all.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
}

SummaryWritten WriteSummaryFiles(const std::vector<RowResult>& rows, const std::string& folder) {
  using Writer = void (*)(const std::vector<RowResult>&, std::ostream&);
  for (const auto& file : {std::pair<const char*, Writer>{"summary.csv", WriteSummaryCsv},
                           std::pair<const char*, Writer>{"summary.json", WriteSummaryJson}}) {
    const Writer write = file.second;
    const std::string path = (std::filesystem::path(folder) / file.first).string();
    const WriteResult written = WriteFileAtomically(path, [&rows, write](std::ostream& out) {
      write(rows, out);
      return static_cast<bool>(out);
    });
    if (!written) return {path, written};
  }
  return {};
}

}  // namespace qv4::batch
