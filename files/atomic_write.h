// Saving that never destroys the previous file: the new contents go to a temporary
// file in the target's folder, which replaces the target by a rename only when it was
// written completely. Used for every file the program writes.
#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>

namespace qv4 {

// Runs write on a fresh temporary file beside path and, when write returns true and
// every byte reached the disk, renames it over path. False (path untouched, the
// temporary removed) when the file cannot be created, write returns false or the
// stream fails. An exception from write removes the temporary and passes on.
// A new file gets the permissions of an ordinary new file; a replaced one keeps its own.
bool WriteFileAtomically(std::string_view path, const std::function<bool(std::ostream&)>& write);

}  // namespace qv4
