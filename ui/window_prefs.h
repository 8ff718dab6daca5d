// What the window needs of the files module: reading and writing the user preferences
// and the window record, and loading a sizing file into the job. The program uses
// FilePreferenceStore, which reads and writes the preference files of the user's
// application-data folder; tests put in a store of their own.
#pragma once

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
  // Writes UPrefs as the user preferences file; false when it could not be written.
  virtual bool SaveUserPrefs() = 0;
  // Why the last save of the user preferences failed: the file and the reason; empty
  // otherwise.
  virtual std::string SaveProblem() const { return {}; }
  // Reads the window file; false when it is missing.
  virtual bool LoadWindowFile(WindowRecord& record) = 0;
  // Writes the window file.
  virtual void SaveWindowFile(const WindowRecord& record) = 0;
  // Loads the sizing file at path into the job; false when it could not be loaded
  // (the job is then as it was).
  virtual bool LoadSizingFile(const std::string& path) = 0;
  // Why the last load failed, naming the line and the field, where the loader says;
  // empty otherwise.
  virtual std::string LoadProblem() const { return {}; }
};

// The preference files of the files module ("UPref.QV4config", "WPref.QV4config") and
// its sizing-file loader.
class FilePreferenceStore : public PreferenceStore {
public:
  bool LoadUserPrefs() override;
  bool SaveUserPrefs() override;
  // Also when the file is missing, the last-used folder is then the application-data folder.
  bool LoadWindowFile(WindowRecord& record) override;
  void SaveWindowFile(const WindowRecord& record) override;
  bool LoadSizingFile(const std::string& path) override;
  // The loader's message: the file, the line, the field and what was wrong.
  std::string LoadProblem() const override { return loadProblem_; }
  std::string SaveProblem() const override { return saveProblem_; }

private:
  std::string loadProblem_;
  std::string saveProblem_;
};

}  // namespace qv4::ui
