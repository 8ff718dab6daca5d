// The file options of qv4cli size and candidates: preferences and a sizing file read
// before the job options (as the program reads them at start-up), and the sizing file,
// text report, CSV file, data sheet, envelope picture and proposed file name produced
// after the sizing.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "batch/batch.h"
#include "files/atomic_write.h"

namespace qv4::cli {

struct FileOptions {
  std::optional<std::string> prefs;   // --prefs: a user preferences file instead of the per-user one
  std::optional<std::string> load;    // --load
  std::optional<std::string> save;    // --save
  std::optional<std::string> report;  // --report (text mode)
  std::optional<std::string> csv;     // --csv
  std::optional<std::string> pdf;     // --pdf: the data sheet
  std::optional<std::string> paper;   // --paper: a4 or letter (else the preferences', else the locale's)
  std::optional<std::string> picture; // --picture: the envelope picture alone
  std::optional<std::string> width;   // --width: the picture's width in pixels
  bool name = false;                  // --name
};

// The data sheet's and the picture's options, and their writing (cli/sheet_output.cpp;
// without Qt, cli/no_sheet_output.cpp offers neither). WriteSheetFiles checks what it is
// given before anything is written (bad input), writes what was asked for, and adds a
// line to failures for each file it could not write; it returns the file name the CSV
// gives for the picture written (empty when none was).
void AddSheetOptions(CLI::App& sub, FileOptions& files);
void CheckSheetOptions(const FileOptions& files);
std::string WriteSheetFiles(const FileOptions& files, std::string& failures);

// The batch's data sheets on the offscreen platform (started here), on the paper given
// (else the preferences'); empty when this qv4cli has no data sheet.
batch::SheetWriter BatchSheetWriter(const std::optional<std::string>& paper);

void AddFileOptions(CLI::App& sub, FileOptions& files);
// "cannot write 'PATH': REASON"
std::string WriteFailure(const std::string& path, const WriteResult& result);
// After the start-up of the job: preferences, then the sizing file. A file that cannot
// be read is bad input with its message (file, line, field).
void ReadJobFiles(const FileOptions& files);
// After the sizing: every file asked for, each tried even when another fails, then the
// name proposal on standard output. Failed writes are bad input naming each path and
// the reason.
void WriteJobFiles(const FileOptions& files);

}  // namespace qv4::cli
