#include "values/filenames.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "values/internal_error.h"

namespace qv4 {
namespace {

constexpr std::string_view kForbidden = "\"*/:<>?\\|";

// Removes forbidden and control characters and turns every run of dots into one.
std::string FilterChars(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (const char c : in) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || kForbidden.find(c) != std::string_view::npos) continue;
    if (c == '.' && !out.empty() && out.back() == '.') continue;
    out += c;
  }
  return out;
}

std::string FilterName(std::string_view name) {
  std::string out = FilterChars(name);
  out.erase(0, out.find_first_not_of('.'));  // all of it when it is only dots
  return out;
}

std::string FilterExtension(std::string_view extension) {
  std::string out = FilterChars(extension);
  if (out.empty() || out == ".") return "";
  return out[0] == '.' ? out : "." + out;
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string EnvFolder(const char* variable) {
  const char* v = std::getenv(variable);
  return v != nullptr && v[0] == '/' ? std::string(v) : std::string();
}

std::string AppDataFolder() {
  std::string base = EnvFolder("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = EnvFolder("HOME");
    base = (home.empty() ? std::string(".") : home) + "/.config";
  }
  return WithSlash(base) + "QV4/";
}

std::string Join(const std::string& folder, std::string_view extension, std::string_view name) {
  return WithSlash(folder) + FilterName(name) + FilterExtension(extension);
}

// Position of the last "." of the path's last component, or npos.
std::size_t ExtensionDot(std::string_view fspec) {
  const std::size_t slash = fspec.rfind('/');
  const std::size_t dot = fspec.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::string_view::npos;
  return dot;
}

std::string WithoutDots(std::string_view s) {
  std::string out(s);
  std::erase(out, '.');
  return out;
}

}  // namespace

std::string MakeSystemFspec(int selector, std::string_view extension, std::string_view name) {
  if (selector != kAppDataFolder) throw InternalError("FE.MakeSystemFspec() invalid selector");
  return Join(AppDataFolder(), extension, name);
}

std::string MakeAppDataFspec(std::string_view extension, std::string_view name) {
  return MakeSystemFspec(kAppDataFolder, extension, name);
}

std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  return WithSlash(exe.parent_path().string());
}

std::string MakeProgramFspec(std::string_view extension, std::string_view name) {
  return Join(ProgramFolder(), extension, name);
}

std::string TempFolder() {
  const std::string tmp = EnvFolder("TMPDIR");
  return WithSlash(tmp.empty() ? std::string("/tmp") : tmp);
}

std::string MakeTempFspec(std::string_view extension, std::string_view name) {
  return Join(TempFolder(), extension, name);
}

void ChangeExtension(std::string_view extension, std::string& fspec) {
  const std::size_t dot = ExtensionDot(fspec);
  if (dot != std::string::npos) fspec.erase(dot);
  fspec += FilterExtension(extension);
}

bool HasExtension(std::string_view extension, std::string_view fspec) {
  const std::size_t dot = ExtensionDot(fspec);
  const std::string_view own = dot == std::string_view::npos ? std::string_view() : fspec.substr(dot);
  return WithoutDots(own) == WithoutDots(extension);
}

bool MakeFolderFor(std::string_view fspec) {
  const std::filesystem::path folder = std::filesystem::path(fspec).parent_path();
  if (folder.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return !ec && std::filesystem::is_directory(folder, ec);
}

std::string NotAFileProblem(std::string_view fspec) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(std::filesystem::path(fspec), error);
  if (error) return {};
  if (std::filesystem::is_directory(status)) return "is a folder, not a file";
  if (!std::filesystem::is_regular_file(status)) return "is not a regular file";
  return {};
}

}  // namespace qv4
