#include "ui/window_prefs.h"

#include "files/prefs_files.h"
#include "files/sizing_file.h"
#include "values/text.h"

namespace qv4::ui {

bool FilePreferenceStore::LoadUserPrefs() { return qv4::LoadUserPrefs(); }
bool FilePreferenceStore::SaveUserPrefs() {
  const WriteResult saved = qv4::SaveUserPrefs();
  saveProblem_ = saved ? std::string() : QuotedText(UserPrefsPath(), kWholeText) + ": " + saved.reason;
  return saved.ok;
}

bool FilePreferenceStore::LoadWindowFile(WindowRecord& record) {
  WindowPrefs window;
  const bool found = qv4::LoadWindowFile(window);
  if (found) {
    record.left = window.left;
    record.top = window.top;
    record.width = window.width;
    record.height = window.height;
    record.showState = window.showState;
  }
  record.lastFolder = LastUsedFolder(window);
  return found;
}

void FilePreferenceStore::SaveWindowFile(const WindowRecord& record) {
  WindowPrefs window;
  window.left = record.left;
  window.top = record.top;
  window.width = record.width;
  window.height = record.height;
  window.showState = std::uint8_t(record.showState);
  if (!record.lastFolder.empty())
    SetLastUsedFolder(window, record.lastFolder.back() == '/' ? record.lastFolder : record.lastFolder + "/");
  qv4::SaveWindowFile(window);  // a file that cannot be written is not reported at shut-down
}

bool FilePreferenceStore::LoadSizingFile(const std::string& path) {
  const LoadResult loaded = LoadQV4file(path);
  loadProblem_ = loaded.ok ? std::string() : loaded.message;
  if (loaded.otherVersion) loadProblem_ += " (the file names another version: please check the software version)";
  return loaded.ok;
}

}  // namespace qv4::ui
