// qv4cli batch: a whole request for quotation sized at once. Each row of the request is
// a job of its own, started as `qv4cli size` starts one (the preferences read first);
// the rows' sizing files (and data sheets), summary.csv and summary.json go into one
// folder. A row that cannot be sized is an error line of the summary and exit status 1;
// the other rows go on.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "batch/batch.h"
#include "batch/request.h"
#include "cli/command.h"
#include "cli/entry_text.h"
#include "cli/job_files.h"
#include "files/atomic_write.h"
#include "sizing/sizing_state.h"
#include "values/text.h"

namespace qv4::cli {

namespace {

struct BatchRequest {
  std::string csv;
  std::string out;
  std::optional<std::string> threads;
  std::optional<std::string> paper;
  std::optional<std::string> prefs;
  bool pdf = false;
  bool showTemplate = false;
};

// "rows done/all, failed, time left" on one line of the terminal, at most ten times a second.
class ProgressLine {
 public:
  explicit ProgressLine(int rows) : rows_(rows), shown_(isatty(STDERR_FILENO) != 0) {}

  void Show(int done, int failed) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (done < rows_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double left = done > 0 ? elapsed / done * (rows_ - done) : 0.0;
    std::fprintf(stderr, "\r%d/%d rows, %d failed, %.0f s left   ", done, rows_, failed, left);
    if (done == rows_) std::fprintf(stderr, "\n");
    std::fflush(stderr);
  }

 private:
  int rows_;
  bool shown_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_{};
};

void RunBatchCommand(const BatchRequest& request) {
  if (request.showTemplate) {
    std::cout << batch::TemplateText();
    return;
  }
  if (request.csv.empty() || request.out.empty()) throw BadInput("batch needs a request (JOBS.csv) and --out DIR");
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = request.threads ? ReadWholeNumber(*request.threads, 1, 256, "--jobs") : cores;
  batch::BatchOptions options;
  options.folder = request.out;
  options.threads = threads;
  if (request.pdf) {
    options.sheet = BatchSheetWriter(request.paper);
    if (!options.sheet) throw BadInput("--pdf: this qv4cli was built without the data sheet");
  } else if (request.paper) {
    throw BadInput("--paper needs --pdf");
  }
  const batch::RequestRead read = batch::LoadRequest(request.csv);
  if (!read.request) throw BadInput(read.problem);

  InitSizing();
  FileOptions files;
  files.prefs = request.prefs;
  ReadJobFiles(files);
  std::error_code error;
  std::filesystem::create_directories(request.out, error);
  if (error || !std::filesystem::is_directory(request.out))
    throw BadInput("--out: cannot make the folder " + QuotedText(request.out) + (error ? ": " + error.message() : ""));

  ProgressLine progress(static_cast<int>(read.request->rows.size()));
  options.progress = [&progress](int done, int failed) { progress.Show(done, failed); };
  const std::vector<batch::RowResult> rows = batch::RunBatch(*read.request, Job(), options);

  const std::filesystem::path folder(request.out);
  if (const batch::SummaryWritten written = batch::WriteSummaryFiles(rows, request.out); !written)
    throw BadInput(WriteFailure(written.path, written.result));
  int count[4] = {};
  for (const batch::RowResult& row : rows) ++count[static_cast<int>(row.verdict)];
  std::cout << rows.size() << " rows: " << count[0] << " passed, " << count[1] << " with caution, " << count[2]
            << " failed the range check, " << count[3] << " not sized; summary in "
            << (folder / "summary.csv").string() << "\n";
  if (count[3] > 0) {
    std::string message = std::to_string(count[3]) + " of " + std::to_string(rows.size()) + " rows could not be sized:";
    for (const batch::RowResult& row : rows)
      if (row.verdict == batch::RowVerdict::Error) message += "\n  " + row.error;
    throw BadInput(message);
  }
}

CommandRegistrar batch_registrar([](CLI::App& app) {
  auto* sub = app.add_subcommand("batch", "size every row of a request (CSV) and write a summary");
  auto request = std::make_shared<BatchRequest>();
  sub->add_option("request", request->csv, "the request: a CSV file, one row per tag (see --template)");
  sub->add_option("--out", request->out, "folder for the rows' sizing files, data sheets and the summary");
  sub->add_flag("--pdf", request->pdf, "write each row's data sheet too (TAG.pdf)");
  sub->add_option("--paper", request->paper, "paper of the data sheets: a4 or letter");
  sub->add_option("--jobs", request->threads, "rows sized at once (default: the number of cores)");
  sub->add_option("--prefs", request->prefs, "a user preferences file instead of the per-user one");
  sub->add_flag("--template", request->showTemplate, "print a documented request header and exit");
  sub->callback([request] { RunBatchCommand(*request); });
});

}  // namespace

}  // namespace qv4::cli
