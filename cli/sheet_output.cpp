// qv4cli's data sheet (--pdf, --paper) and envelope picture (--picture, --width): the
// same drawing as the window's, on Qt's offscreen platform, which needs no display. The
// Qt application is made only when one of them is asked for, so that every other run
// stays as quick as before.
#include "cli/command.h"
#include "cli/entry_text.h"
#include "cli/job_files.h"

#include "files/sizing_file.h"
#include "printer/platform.h"
#include "sheet/data_sheet_pdf.h"
#include "sheet/paper.h"
#include "sizing/prefs.h"
#include "values/text.h"

#include <QGuiApplication>

#include <filesystem>
#include <memory>

namespace qv4::cli {

namespace {

constexpr int kDefaultPictureWidth = 1600;
constexpr int kLeastPictureWidth = 200;
constexpr int kMostPictureWidth = 20000;

// The Qt application of the run, made on first use on the offscreen platform.
void StartOffscreenGui() {
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  print::QuietPlatformNotices();
  static int argc = 1;
  static char name[] = "qv4cli";
  static char* argv[] = {name, nullptr};
  static const auto application = std::make_unique<QGuiApplication>(argc, argv);
}

int PictureWidth(const FileOptions& files) {
  return files.width ? ReadWholeNumber(*files.width, kLeastPictureWidth, kMostPictureWidth, "--width")
                     : kDefaultPictureWidth;
}

PaperSize Paper(const FileOptions& files) {
  if (!files.paper) return UPrefs().paper;
  const std::optional<PaperSize> paper = sheet::ReadPaperName(Trim(*files.paper));
  if (!paper) throw BadInput("--paper: " + QuotedText(*files.paper) + " is not a4 or letter");
  return *paper;
}

// The job's file name for the footer: the sizing file written or read, else the name
// the window would propose.
std::string DocumentName(const FileOptions& files) {
  if (files.save) return std::filesystem::path(*files.save).filename().string();
  if (files.load) return std::filesystem::path(*files.load).filename().string();
  std::string name;
  GenerateFileName(Job(), false, name);
  return name + std::string(kSizingFileExtension);
}

}  // namespace

void AddSheetOptions(CLI::App& sub, FileOptions& files) {
  sub.add_option("--pdf", files.pdf, "write the data sheet (PDF): the sizing as a customer reads it");
  sub.add_option("--paper", files.paper, "paper of the data sheet: a4 or letter (default: the preferences', else the locale's)");
  sub.add_option("--picture", files.picture, "write the envelope picture alone (PNG, or the format its extension names)");
  sub.add_option("--width", files.width, "width of the picture in pixels (default 1600)");
}

void CheckSheetOptions(const FileOptions& files) {
  if (files.paper) Paper(files);
  if (files.width) PictureWidth(files);
}

batch::SheetWriter BatchSheetWriter(const std::optional<std::string>& paper) {
  FileOptions files;
  files.paper = paper;
  const PaperSize size = Paper(files);
  StartOffscreenGui();
  return sheet::RowSheetWriter(size);
}

std::string WriteSheetFiles(const FileOptions& files, std::string& failures) {
  if (!files.pdf && !files.picture) return {};
  StartOffscreenGui();
  const auto failed = [&failures](const std::string& path, const std::string& reason) {
    if (!failures.empty()) failures += "\n";
    failures += WriteFailure(path, WriteResult{false, reason});
  };
  std::string picture;
  if (files.picture) {
    if (!sheet::HasEnvelope(Job())) {
      failed(*files.picture, "no meter is chosen, so there is no operating envelope to draw");
    } else if (const WriteResult r = sheet::SavePicture(*files.picture, sheet::EnvelopePicture(Job(), PictureWidth(files))); !r) {
      failed(*files.picture, r.reason);
    } else {
      picture = *files.picture;
    }
  }
  if (files.pdf) {
    sheet::SheetOptions options;
    options.paper = sheet::PaperOf(Paper(files));
    options.documentName = DocumentName(files);
    if (const WriteResult r = sheet::SaveDataSheet(Job(), *files.pdf, options); !r) failed(*files.pdf, r.reason);
  }
  return picture;
}

}  // namespace qv4::cli
