#include "report/print_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "sizing/catalogue.h"
#include "sizing/sizing_state.h"
#include "values/filenames.h"

namespace qv4 {

namespace {

constexpr int kSonicDevice = 1;
constexpr int kInvalidDevice = 2;
constexpr unsigned kThreadModulus = 10000;
constexpr unsigned kMaxCounter = 65536;  // names tried before giving up
constexpr std::string_view kTextExtension = ".TMP";

std::string NamePrefix(std::string_view folder) {
  std::string prefix(folder.empty() ? TempFolder() : std::string(folder));
  if (prefix.back() != '/') prefix += '/';
  return prefix + "~" + std::to_string(unsigned(::gettid()) % kThreadModulus) + "-";
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    contents.remove_prefix(std::size_t(n));
  }
  return true;
}

}  // namespace

std::string_view PrintHeaderText(int deviceType) {
  switch (deviceType) {
    case kSonicDevice:
      return "Sonic meter ";
    case kInvalidDevice:
      return "INVALID METER ";
    default:
      return "Turbine meter ";
  }
}

std::string_view PrintHeaderText(const SizingState& s) { return PrintHeaderText(GetMeterSpec(s.meter).IsSonic); }

std::optional<std::string> WriteTempFile(std::string_view folder, std::string_view extension,
                                         std::string_view contents) {
  const std::string prefix = NamePrefix(folder);
  for (unsigned counter = 0; counter < kMaxCounter; ++counter) {
    const std::string stem = prefix + std::to_string(counter);
    if (extension != kTextExtension && Exists(stem + std::string(kTextExtension))) continue;
    const std::string path = stem + std::string(extension);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;  // the folder cannot take a new file
    }
    const bool written = WriteAll(fd, contents);
    if (::close(fd) != 0 || !written) {
      ::unlink(path.c_str());
      return std::nullopt;
    }
    return path;
  }
  return std::nullopt;
}

}  // namespace qv4
