// The file options of qv4cli size and candidates: preferences and a sizing file read
// before the job options (as the program reads them at start-up), and the sizing file,
// text report, CSV file and proposed file name produced after the sizing.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace qv4::cli {

struct FileOptions {
  std::optional<std::string> prefs;   // --prefs: a user preferences file instead of the per-user one
  std::optional<std::string> load;    // --load
  std::optional<std::string> save;    // --save
  std::optional<std::string> report;  // --report (text mode)
  std::optional<std::string> csv;     // --csv
  bool name = false;                  // --name
};

void AddFileOptions(CLI::App& sub, FileOptions& files);
// After the start-up of the job: preferences, then the sizing file. A file that cannot
// be read is bad input with its message (file, line, field).
void ReadJobFiles(const FileOptions& files);
// After the sizing: every file asked for, each tried even when another fails, then the
// name proposal on standard output. Failed writes are bad input naming each path and
// the reason.
void WriteJobFiles(const FileOptions& files);

}  // namespace qv4::cli
