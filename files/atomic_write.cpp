#include "files/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>

#include "values/filenames.h"

namespace qv4 {

namespace {

// When this program started, less a margin: temporary files older than this belong to an
// earlier run. File times come from the kernel's coarse clock (and some file systems keep
// whole seconds, or two), so a file this run writes at once may carry a time a little before
// the precise start; the margin keeps such a file.
const std::timespec kProgramStart = [] {
  std::timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  now.tv_sec -= 2;
  return now;
}();

WriteResult Failed(std::string reason) { return {false, std::move(reason)}; }
WriteResult FromErrno() { return Failed(std::strerror(errno)); }

// Permissions of a new file under the current umask (read without changing it for long).
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file they name (which need not exist yet); a loop of
// links ends after 40 steps with the last name.
std::string ResolveLinks(std::string path) {
  for (int step = 0; step < 40; ++step) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(static_cast<std::size_t>(n));
    path = target.starts_with('/') ? target : FolderOf(path) + "/" + target;
  }
  return path;
}

bool Older(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Removes the temporaries that an earlier run left behind in folder: those of name, or of
// every file when name is empty.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = "." + name + std::string(kTemporaryMark);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName(entry->d_name);
    if (name.empty()) {
      // ".<any name>.qv4save-XXXXXX"
      const std::size_t mark = entryName.rfind(kTemporaryMark);
      if (!entryName.starts_with('.') || mark == std::string_view::npos || mark < 2 ||
          entryName.size() != mark + kTemporaryMark.size() + 6)
        continue;
    } else if (entryName.size() != prefix.size() + 6 || !entryName.starts_with(prefix)) {
      continue;
    }
    const std::string path = folder + "/" + std::string(entryName);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && Older(st.st_mtim, kProgramStart))
      ::unlink(path.c_str());
  }
  ::closedir(dir);
}

WriteResult WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno();
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);  // not every file system syncs folders; the rename itself is done
  ::close(fd);
}

}  // namespace

WriteResult WriteFileAtomically(std::string_view path, const std::function<bool(std::ostream&)>& write,
                                Durability durability) {
  if (path.empty()) return Failed("no file name was given");
  std::ostringstream contents;
  if (!write(contents) || !contents) return Failed("the contents could not be produced");

  const std::string target = ResolveLinks(std::string(path));
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  if (name.empty()) return Failed("the path names a folder, not a file");
  // Only a regular file is replaced: a rename would put a plain file in place of a
  // folder's name, a device or a pipe.
  if (std::string problem = NotAFileProblem(target); !problem.empty()) return Failed(std::move(problem));
  // A deferred write is one of many into a folder swept once by its caller: a sweep per
  // file would read the whole folder for every file written.
  if (durability == Durability::Now) RemoveStaleTemporaries(folder, name);

  std::string temp = folder + "/." + name + std::string(kTemporaryMark) + "XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return FromErrno();
  struct stat existing {};
  const bool replacing = ::stat(target.c_str(), &existing) == 0;
  // A replaced file keeps its owner and group where this process may give them (root may,
  // a member of the group may give the group), then its mode, which a change of owner
  // would clear of its set-id bits.
  if (replacing && ::fchown(fd, existing.st_uid, existing.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
  ::fchmod(fd, replacing ? (existing.st_mode & 07777) : NewFileMode());

  WriteResult result = WriteAll(fd, contents.str());
  // Make the contents durable before the name points at them.
  if (result && durability == Durability::Now && ::fsync(fd) != 0) result = FromErrno();
  if (::close(fd) != 0 && result) result = FromErrno();
  if (result && ::rename(temp.c_str(), target.c_str()) != 0) result = FromErrno();
  if (!result) {
    ::unlink(temp.c_str());
    return result;
  }
  if (durability == Durability::Now) SyncFolder(folder);
  return result;
}

void RemoveStaleTemporariesIn(std::string_view folder) { RemoveStaleTemporaries(std::string(folder), ""); }

WriteResult SyncFileSystem(std::string_view folder) {
  const int fd = ::open(std::string(folder).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return FromErrno();
  WriteResult result;
  if (::syncfs(fd) != 0) result = FromErrno();
  ::close(fd);
  return result;
}

}  // namespace qv4
