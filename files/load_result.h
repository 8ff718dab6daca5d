// The outcome of loading a file the user gave: ok, or a message that names the file,
// the line or field and says what was wrong.
#pragma once

#include <string>

namespace qv4 {

struct LoadResult {
  bool ok = true;
  bool otherVersion = false;  // the file says it was written by another version
  std::string message;
  explicit operator bool() const { return ok; }
};

}  // namespace qv4
