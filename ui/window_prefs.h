// What the main window needs of the preference files: reading the user preferences
// and reading and writing the window record. The preference-file module implements
// PreferenceStore; until it is installed a placeholder keeps the window record in
// memory for the run and reports the user preferences as unreadable.
#pragma once

#include <optional>
#include <string>

namespace qv4::ui {

// The main window's stored placement and the last-used folder of the file dialogs.
struct WindowRecord {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int showState = 0;       // 0 normal, 2 hidden, 3 minimised, 4 maximised
  std::string lastFolder;  // the folder the file dialogs start in
};

class PreferenceStore {
public:
  virtual ~PreferenceStore() = default;
  // Reads the user preferences file and applies it to the job; false when it is
  // missing or unreadable (the defaults then stay in force).
  virtual bool LoadUserPrefs() = 0;
  // Reads the window file; false when it is missing.
  virtual bool LoadWindowFile(WindowRecord& record) = 0;
  // Writes the window file.
  virtual void SaveWindowFile(const WindowRecord& record) = 0;
};

// Keeps the window record of this run in memory; no user preferences.
class PlaceholderPreferenceStore : public PreferenceStore {
public:
  bool LoadUserPrefs() override { return false; }
  bool LoadWindowFile(WindowRecord& record) override;
  void SaveWindowFile(const WindowRecord& record) override { saved_ = record; }

private:
  std::optional<WindowRecord> saved_;
};

}  // namespace qv4::ui
