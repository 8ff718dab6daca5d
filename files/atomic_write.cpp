#include "files/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace qv4 {

namespace {

// Permissions of a new file under the current umask (read without changing it for long).
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// Removes the temporary file unless released.
struct TempFile {
  std::string name;
  bool keep = false;
  ~TempFile() {
    if (!keep && !name.empty()) std::remove(name.c_str());
  }
};

}  // namespace

bool WriteFileAtomically(std::string_view path, const std::function<bool(std::ostream&)>& write) {
  if (path.empty()) return false;
  const std::string target(path);
  std::string pattern = target + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  TempFile temp{pattern};

  struct stat existing {};
  const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
  ::fchmod(fd, mode);
  ::close(fd);

  {
    std::ofstream out(temp.name, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (!write(out)) return false;
    out.flush();
    if (!out) return false;
    out.close();
    if (out.fail()) return false;
  }
  // Make the contents durable before the name points at them.
  const int sync = ::open(temp.name.c_str(), O_RDONLY);
  if (sync >= 0) {
    ::fsync(sync);
    ::close(sync);
  }
  if (std::rename(temp.name.c_str(), target.c_str()) != 0) return false;
  temp.keep = true;
  return true;
}

}  // namespace qv4
