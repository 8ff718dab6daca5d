// The two per-user preference files in the application-data folder: "UPref.QV4config",
// the 920-byte image of UPrefs, and "WPref.QV4config", the 1056-byte window record
// (the main window's last placement and the last-used folder of the file dialogs).
// Both are little-endian records written field by field at fixed offsets; texts are
// NUL-terminated within their width (a text filling its width has no NUL).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/atomic_write.h"
#include "files/load_result.h"
#include "sizing/prefs.h"

namespace qv4 {

inline constexpr std::size_t kUPrefsFileSize = 920;
inline constexpr std::size_t kWindowFileSize = 1056;
using UPrefsBytes = std::array<std::uint8_t, kUPrefsFileSize>;
using WindowBytes = std::array<std::uint8_t, kWindowFileSize>;

// The window record. The last-used folder is kept as a split file specification:
// drive (or share) part, directory part, file-name part and extension part; joined
// they give a path whose folder the file dialogs open.
struct WindowPrefs {
  static constexpr std::size_t kDriveLen = 256;
  static constexpr std::size_t kDirectoryLen = 261;
  static constexpr std::size_t kNameLen = 256;
  static constexpr std::size_t kExtensionLen = 256;

  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint8_t showState = 0;  // 0 normal, 2 hidden, 3 minimised, 4 maximised
  std::string drive;
  std::string directory;
  std::string name = "*";
  std::string extension = ".*";
};

// ---- Record images
UPrefsBytes EncodeUPrefs(const UPrefsRecord& prefs);
// Every field of the image; texts stop at their first NUL or at their width.
UPrefsRecord DecodeUPrefs(std::span<const std::uint8_t, kUPrefsFileSize> bytes);
WindowBytes EncodeWindowPrefs(const WindowPrefs& window);
WindowPrefs DecodeWindowPrefs(std::span<const std::uint8_t, kWindowFileSize> bytes);

// ---- File locations
std::string UserPrefsPath();    // <application data>/UPref.QV4config
std::string WindowPrefsPath();  // <application data>/WPref.QV4config

// ---- User preferences
// Reads the file into UPrefs and applies it to the job's DVals (reference values,
// then each display-unit group's unit on every value of the group, as the Units page
// sets them) as one chain that stops at the first refused setting. True when the file
// exists, begins with "a", holds the whole record and every setting was accepted. A
// missing, foreign or short file, and one whose reference values are not finite numbers
// within the fields' ranges, changes nothing.
bool LoadUserPrefs();
LoadResult LoadUserPrefsFile(std::string_view path);
// The same from the bytes of a file (at least the 920 of the record); messages name the
// file fileName ("the file" when none is given).
LoadResult LoadUserPrefsImage(std::span<const std::uint8_t> bytes, std::string_view fileName = {});
// Applies UPrefs to the job's DVals (the chain above); true when all were accepted.
bool ApplyUPrefs();
// Copies the job's base temperature, base pressure and atmospheric pressure into UPrefs
// (kelvin and pascal), as the Prefs and Units pages do before saving.
void CopyReferenceValuesToPrefs();
// Sets the bits of the placeholders ("No meter", "No sonic") in IncludeMeters and
// writes UPrefs.
// The result says why the file could not be written (the previous file then stays as
// it was).
WriteResult SaveUserPrefs();
WriteResult SaveUserPrefsFile(std::string_view path);

// ---- Window file
// True and the stored record when the file exists (and holds the whole record);
// otherwise false, with window reset and its last-used folder set to the
// application-data folder (name "*", extension ".*").
bool LoadWindowFile(WindowPrefs& window);
bool LoadWindowFileAt(std::string_view path, WindowPrefs& window);
// Writes the record; the result says why the file could not be written.
WriteResult SaveWindowFile(const WindowPrefs& window);
WriteResult SaveWindowFileAt(std::string_view path, const WindowPrefs& window);

// The folder the record names (drive and directory parts joined).
std::string LastUsedFolder(const WindowPrefs& window);
// Takes drive and directory of a chosen file as the last-used folder (the save dialog
// of the Finish page); name and extension become "*" and ".*".
void SetLastUsedFolder(WindowPrefs& window, std::string_view fileSpec);

}  // namespace qv4
