// The file options of qv4cli size: preferences and a sizing file read before the job
// options (as the program reads them at start-up), and the sizing file, text report,
// CSV file and proposed file name produced after the sizing.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace qv4::cli {

struct FileOptions {
  std::string prefs;   // --prefs: a user preferences file instead of the per-user one
  std::string load;    // --load
  std::string save;    // --save
  std::string report;  // --report (text mode)
  std::string csv;     // --csv
  bool name = false;   // --name
};

void AddFileOptions(CLI::App& sub, FileOptions& files);
// After the start-up of the job: preferences, then the sizing file.
void ReadJobFiles(const FileOptions& files);
// After the sizing: the files asked for, then the name proposal on standard output.
void WriteJobFiles(const FileOptions& files);

}  // namespace qv4::cli
