// qv4cli new, and the file options of qv4cli size.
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

namespace qv4::cli {

void AddFileOptions(CLI::App& sub, FileOptions& files) {
  sub.add_option("--prefs", files.prefs, "user preferences file to read instead of the per-user one");
  sub.add_option("--load", files.load, "sizing file (.QV4size) to load before the other options");
  sub.add_option("--save", files.save, "write the job as a sizing file");
  sub.add_option("--report", files.report, "write the report text");
  sub.add_option("--csv", files.csv, "write the report as CSV");
  sub.add_flag("--name", files.name, "print the proposed base name of the sizing file");
}

void ReadJobFiles(const FileOptions& files) {
  if (!files.prefs.empty()) {
    if (!std::filesystem::exists(files.prefs)) throw BadInput("--prefs: no file \"" + files.prefs + "\"");
    if (!LoadUserPrefsFile(files.prefs)) throw BadInput("--prefs: \"" + files.prefs + "\" is not readable");
  } else if (std::filesystem::exists(UserPrefsPath())) {
    LoadUserPrefs();  // as the program does: an unreadable file leaves the defaults
  }
  if (!files.prefs.empty() || std::filesystem::exists(UserPrefsPath())) {
    // The reference values of the preferences reach the gas objects and absolute pressures.
    BaseUpdate();
    GaugeToAbsolute();
    PointCalc();
  }
  if (!files.load.empty() && !LoadQV4file(files.load)) {
    throw BadInput("Error loading file - please check software version: " + files.load);
  }
}

void WriteJobFiles(const FileOptions& files) {
  if (!files.csv.empty()) {
    std::string picture;
    GenerateFileName(true, picture);
    SaveReport(ReportMode::Csv, picture + ".bmp", files.csv);
  }
  if (!files.report.empty()) SaveReport(ReportMode::Text, "", files.report);
  if (!files.save.empty() && !SaveSizingFile(files.save)) {
    throw BadInput("--save: cannot write \"" + files.save + "\"");
  }
  if (files.name) {
    std::string name;
    GenerateFileName(false, name);
    std::cout << name << "\n";
  }
}

namespace {

CommandRegistrar new_registrar([](CLI::App& app) {
  auto* sub = app.add_subcommand("new", "write a new job's sizing file");
  auto path = std::make_shared<std::string>();
  sub->add_option("FILE", *path, "sizing file to write (.QV4size)")->required();
  sub->callback([path] {
    InitSizing();
    ReadJobFiles(FileOptions{});
    if (!SaveSizingFile(*path)) throw BadInput("cannot write \"" + *path + "\"");
  });
});

}  // namespace

}  // namespace qv4::cli
