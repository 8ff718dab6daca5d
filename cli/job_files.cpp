// qv4cli new, and the file options of qv4cli size and candidates.
#include "cli/job_files.h"

#include <filesystem>
#include <iostream>

#include "cli/command.h"
#include "files/prefs_files.h"
#include "files/sizing_file.h"
#include "report/report.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/sizing_state.h"
#include "values/text.h"

namespace qv4::cli {

namespace {

// A file option given with an empty name is a mistake, not a request to skip it.
const std::string& FileName(const std::optional<std::string>& option, const char* name) {
  if (option->empty()) throw BadInput(std::string(name) + ": the file name is empty");
  return *option;
}

// The first line says whether the file names another version, as the window does.
std::string LoadFailure(const LoadResult& result) {
  return std::string(result.otherVersion ? "Error loading file - please check software version"
                                         : "Error loading file") +
         "\n" + result.message;
}

std::string WriteFailure(const std::string& path, const WriteResult& result) {
  return "cannot write " + QuotedText(path, kWholeText) + ": " + result.reason;
}

}  // namespace

void AddFileOptions(CLI::App& sub, FileOptions& files) {
  sub.add_option("--prefs", files.prefs, "user preferences file to read instead of the per-user one");
  sub.add_option("--load", files.load, "sizing file (.QV4size) to load before the other options");
  sub.add_option("--save", files.save, "write the job as a sizing file");
  sub.add_option("--report", files.report, "write the report text");
  sub.add_option("--csv", files.csv, "write the report as CSV");
  sub.add_flag("--name", files.name, "print the proposed base name of the sizing file");
}

void ReadJobFiles(const FileOptions& files) {
  // Every name is checked before anything is read or written.
  for (const auto& [option, name] : {std::pair{&files.prefs, "--prefs"}, {&files.load, "--load"},
                                     {&files.save, "--save"}, {&files.report, "--report"}, {&files.csv, "--csv"}})
    if (*option) FileName(*option, name);
  const bool ownPrefs = !files.prefs && std::filesystem::exists(UserPrefsPath());
  if (files.prefs) {
    const LoadResult prefs = LoadUserPrefsFile(*files.prefs);
    if (!prefs) throw BadInput("--prefs: " + prefs.message);
  } else if (ownPrefs) {
    LoadUserPrefs();  // as the program does: an unreadable file leaves the defaults
  }
  if (files.prefs || ownPrefs) {
    // The reference values of the preferences reach the gas objects and absolute pressures.
    BaseUpdate();
    GaugeToAbsolute();
    PointCalc();
  }
  if (files.load) {
    const LoadResult loaded = LoadQV4file(*files.load);
    if (!loaded) throw BadInput(LoadFailure(loaded));
  }
}

void WriteJobFiles(const FileOptions& files) {
  std::string failures;
  auto failed = [&failures](const std::string& path, const WriteResult& result) {
    if (!failures.empty()) failures += "\n";
    failures += WriteFailure(path, result);
  };
  if (files.csv) {
    std::string picture;
    GenerateFileName(true, picture);
    if (const WriteResult r = SaveReport(ReportMode::Csv, picture + ".bmp", *files.csv); !r) failed(*files.csv, r);
  }
  if (files.report) {
    if (const WriteResult r = SaveReport(ReportMode::Text, "", *files.report); !r) failed(*files.report, r);
  }
  if (files.save) {
    if (const WriteResult r = SaveSizingFile(*files.save); !r) failed(*files.save, r);
  }
  if (files.name) {
    std::string name;
    GenerateFileName(false, name);
    std::cout << name << "\n";
  }
  if (!failures.empty()) throw BadInput(failures);
}

namespace {

CommandRegistrar new_registrar([](CLI::App& app) {
  auto* sub = app.add_subcommand("new", "write a new job's sizing file");
  auto path = std::make_shared<std::string>();
  sub->add_option("FILE", *path, "sizing file to write (.QV4size)")->required();
  sub->callback([path] {
    if (path->empty()) throw BadInput("new: the file name is empty");
    InitSizing();
    ReadJobFiles(FileOptions{});
    if (const WriteResult r = SaveSizingFile(*path); !r) throw BadInput(WriteFailure(*path, r));
  });
});

}  // namespace

}  // namespace qv4::cli
