// Loading a sizing file into the job from the window, and telling the user when that
// failed. A damaged file is bad input, not a program fault: whether the loader answers
// false or raises its internal error, the user sees a warning that names the file and
// says in plain words what is wrong, with the technical detail on a second line, and
// the job stays as it was.
#pragma once

#include "ui/window_prefs.h"

#include <optional>
#include <string>

namespace qv4::ui {

// Why a sizing file was not loaded.
struct FailedLoad {
  std::string path;
  bool missing = false;  // there is no such file
  std::string detail;    // the loader's own words (empty for a missing file)
};

// Loads the sizing file at path through store; nothing when it loaded.
std::optional<FailedLoad> LoadSizingFile(PreferenceStore& store, const std::string& path);

// The warning for a failed load.
void ReportFailedLoad(const FailedLoad& failure);

}  // namespace qv4::ui
