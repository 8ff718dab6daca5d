// Saving that never destroys the previous file: the new contents go to a temporary
// file in the target's folder, which replaces the target by a rename only when it was
// written completely and reached the disk. Used for every file the program writes.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qv4 {

// The outcome of a write: ok, or why the file could not be written ("No space left
// on device", "Permission denied", ...).
struct WriteResult {
  bool ok = true;
  std::string reason;
  explicit operator bool() const { return ok; }
};

// Runs write into memory, then puts the contents into a fresh temporary file beside
// path and renames it over path; the folder is synced after the rename. A path that is
// a symbolic link is followed: its target is replaced and the link stays. Temporary
// files of this program that a killed save left beside path (older than the running
// program) are removed. Fails (path untouched, no temporary left) when write returns
// false, the path names something other than a regular file, or any step fails; an
// exception from write passes on. A new file gets the
// permissions of an ordinary new file; a replaced one keeps its own, and its owner and
// group where the process may give them (as root, saving over another user's file
// leaves it that user's).
// With Durability::Later the file and its folder are not synced, nor is the folder swept
// for the file's stale temporaries: the caller writes many files, having swept the folder
// once with RemoveStaleTemporariesIn, and then makes them all durable at once with
// SyncFileSystem (a batch of sizing files, where a sync or a sweep per file would cost
// more than the sizing).
enum class Durability { Now, Later };
WriteResult WriteFileAtomically(std::string_view path, const std::function<bool(std::ostream&)>& write,
                                Durability durability = Durability::Now);
// Removes every temporary of this program that a killed save left in folder (those older
// than the running program).
void RemoveStaleTemporariesIn(std::string_view folder);
// Makes every file written on the file system holding folder durable (syncfs).
WriteResult SyncFileSystem(std::string_view folder);

// The name pattern of the temporary files, for tests: "." + file name + this + 6 characters.
inline constexpr std::string_view kTemporaryMark = ".qv4save-";

}  // namespace qv4
