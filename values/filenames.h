// File-name helpers (module FE): paths in the application-data folder, the program's
// folder and the temporary folder, and extension handling.
//
// Folders on Linux: application data is $XDG_CONFIG_HOME/QV4 (default ~/.config/QV4;
// not created here, see MakeFolderFor), the program folder is the folder of the
// running executable, the temporary folder is $TMPDIR or /tmp.
//
// Names and extensions pass through a filter first: the characters " * / : < > ? \ |
// and control characters are removed, runs of "." become one, and a name loses its
// leading dots, so a name can never leave its folder. A "." is put in front of a
// non-empty extension that does not start with one.
#pragma once

#include <string>
#include <string_view>

namespace qv4 {

// Folder selector of MakeSystemFspec: the per-user application-data folder.
inline constexpr int kAppDataFolder = 26;

// Folder of the selector joined with the filtered name and extension. Raises
// InternalError "FE.MakeSystemFspec() invalid selector" for an unknown selector.
std::string MakeSystemFspec(int selector, std::string_view extension, std::string_view name);
// MakeSystemFspec with the application-data folder (the preference files live there).
std::string MakeAppDataFspec(std::string_view extension, std::string_view name);
// A file beside the running program.
std::string MakeProgramFspec(std::string_view extension, std::string_view name);
// The program's folder, ending in "/".
std::string ProgramFolder();
// A file in the temporary folder.
std::string MakeTempFspec(std::string_view extension, std::string_view name);
// The temporary folder, ending in "/".
std::string TempFolder();

// Replaces the extension of the path's last component (appends one when it has none).
void ChangeExtension(std::string_view extension, std::string& fspec);
// The extension of the path equals the given one, compared with every "." removed.
bool HasExtension(std::string_view extension, std::string_view fspec);

// Creates the folder (and its parents) that will hold the file fspec, as a writer does
// before it first writes into the application-data folder. False when it cannot.
bool MakeFolderFor(std::string_view fspec);

// Why fspec cannot be read as a file ("is a folder, not a file", "is not a regular
// file": a device or a pipe, which may never end); empty for a regular file and for a
// path the reader's own opening will report (one that does not exist).
std::string NotAFileProblem(std::string_view fspec);

}  // namespace qv4
