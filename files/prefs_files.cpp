#include "files/prefs_files.h"

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "files/atomic_write.h"
#include "sizing/entry_ranges.h"
#include "sizing/sizing_state.h"
#include "sizing/unit_groups.h"
#include "values/entry.h"
#include "values/dval.h"
#include "values/filenames.h"
#include "values/numtext.h"
#include "values/text.h"

namespace qv4 {

namespace {

// Offsets of the user preferences record.
namespace up {
constexpr std::size_t kMark = 0, kConvValue1 = 1, kConvValue2 = 32, kConvUnit1 = 63,
                      kConvUnit2 = 146, kUnitSystem = 232, kTempUnit = 236, kPressureUnit = 319,
                      kDensityUnit = 402, kVolumeFlowUnit = 485, kMassFlowUnit = 568,
                      kVelocityUnit = 651, kPressureLossUnit = 734, kBaseTemperature = 820,
                      kBasePressure = 828, kAtmosphericPressure = 836, kUserName = 844,
                      kRangeAlerts = 908, kIncludeMeters = 912;
}  // namespace up

// Offsets of the window record.
namespace wp {
constexpr std::size_t kLeft = 0, kTop = 4, kWidth = 8, kHeight = 12, kShowState = 16, kDrive = 20,
                      kDirectory = 276, kName = 537, kExtension = 793;
}  // namespace wp

constexpr std::uint64_t kAlwaysIncluded = MeterBit(kNoMeter) | MeterBit(kNoSonic);

void PutU32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes[at + i]} << (8 * i);
  return v;
}
void PutF64(std::span<std::uint8_t> bytes, std::size_t at, double x) {
  const auto v = std::bit_cast<std::uint64_t>(x);
  PutU32(bytes, at, static_cast<std::uint32_t>(v));
  PutU32(bytes, at + 4, static_cast<std::uint32_t>(v >> 32));
}
double GetF64(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint64_t v = GetU32(bytes, at) | (std::uint64_t{GetU32(bytes, at + 4)} << 32);
  return std::bit_cast<double>(v);
}
// A text cut to width, at the start of a character so that no UTF-8 sequence is split
// (a name with accents reads back whole, only shorter); the rest of the field is zero.
void PutText(std::span<std::uint8_t> bytes, std::size_t at, std::size_t width, std::string_view text) {
  const std::size_t n = FittingBytes(text, width);
  for (std::size_t i = 0; i < width; ++i)
    bytes[at + i] = i < n ? static_cast<std::uint8_t>(text[i]) : 0;
}
std::string GetText(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width && bytes[at + i] != 0; ++i) text += static_cast<char>(bytes[at + i]);
  return text;
}

// Reads exactly n bytes of a file; false when it is missing or shorter.
bool ReadWholeRecord(std::string_view path, std::span<std::uint8_t> bytes) {
  if (!NotAFileProblem(path).empty()) return false;
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return false;
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return in.gcount() == static_cast<std::streamsize>(bytes.size());
}

// A folder that cannot be made is reported by the write that then fails in it.
WriteResult WriteRecord(std::string_view path, std::span<const std::uint8_t> bytes) {
  MakeFolderFor(path);
  return WriteFileAtomically(path, [bytes](std::ostream& out) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  });
}

// A reference value in MKS, written with 15 significant digits and set in its unit.
bool SetReference(double mks, std::string_view units, DVal dv) {
  return uDVsetValStrTempUnits(units, LONGREALtoStr(15, mks), dv);
}

// Empty when the stored reference value is a finite number within its field's range
// (a NaN, infinite or zero pressure would be taken as 0), else what is wrong.
std::string ReferenceProblem(double mks, std::string_view units, std::string_view field, DVal SizingState::*member) {
  const DVal dv = Job().*member;
  const std::string problem = DValValueProblem(mks, units, dv, EntryRangeOf(member));
  return problem.empty() ? problem : std::string(field) + " " + LONGREALtoStr(15, mks) + " " + std::string(units) + ": " + problem;
}

// Empty when the record's three reference values may be applied.
std::string ReferenceValuesProblem(const UPrefsRecord& p) {
  const std::string refused[] = {
      ReferenceProblem(p.baseTemperatureK, "K", "base temperature", &SizingState::DV_Tbase),
      ReferenceProblem(p.basePressurePa, "pa", "base pressure", &SizingState::DV_Pbase),
      ReferenceProblem(p.atmosphericPressurePa, "pa", "atmospheric pressure", &SizingState::DV_Patm)};
  for (const std::string& problem : refused)
    if (!problem.empty()) return problem;
  return {};
}

// The chain of settings; empty when all were accepted, else what was refused.
std::string ApplyChain() {
  const UPrefsRecord& p = UPrefs();
  SizingState& s = Job();
  if (std::string problem = ReferenceValuesProblem(p); !problem.empty()) return problem;
  if (!SetReference(p.baseTemperatureK, "K", s.DV_Tbase) || !SetReference(p.basePressurePa, "pa", s.DV_Pbase) ||
      !SetReference(p.atmosphericPressurePa, "pa", s.DV_Patm))
    return "a reference value was refused";
  for (UnitGroup group : UnitGroupsInApplyOrder()) {
    const UnitGroupSpec& spec = UnitGroupOf(group);
    if (!SetGroupUnits(group, p.*spec.prefsUnit))
      return std::string(spec.name) + " unit " + QuotedText(p.*spec.prefsUnit) + " is not accepted";
  }
  return {};
}

}  // namespace

UPrefsBytes EncodeUPrefs(const UPrefsRecord& p) {
  UPrefsBytes b{};
  b[up::kMark] = static_cast<std::uint8_t>(p.formatMark);
  PutText(b, up::kConvValue1, UPrefsRecord::kConvValueLen, p.convValue1);
  PutText(b, up::kConvValue2, UPrefsRecord::kConvValueLen, p.convValue2);
  PutText(b, up::kConvUnit1, UPrefsRecord::kUnitLen, p.convUnit1);
  PutText(b, up::kConvUnit2, UPrefsRecord::kUnitLen, p.convUnit2);
  PutU32(b, up::kUnitSystem, p.unitSystem);
  PutText(b, up::kTempUnit, UPrefsRecord::kUnitLen, p.tempUnit);
  PutText(b, up::kPressureUnit, UPrefsRecord::kUnitLen, p.pressureUnit);
  PutText(b, up::kDensityUnit, UPrefsRecord::kUnitLen, p.densityUnit);
  PutText(b, up::kVolumeFlowUnit, UPrefsRecord::kUnitLen, p.volumeFlowUnit);
  PutText(b, up::kMassFlowUnit, UPrefsRecord::kUnitLen, p.massFlowUnit);
  PutText(b, up::kVelocityUnit, UPrefsRecord::kUnitLen, p.velocityUnit);
  PutText(b, up::kPressureLossUnit, UPrefsRecord::kUnitLen, p.pressureLossUnit);
  PutF64(b, up::kBaseTemperature, p.baseTemperatureK);
  PutF64(b, up::kBasePressure, p.basePressurePa);
  PutF64(b, up::kAtmosphericPressure, p.atmosphericPressurePa);
  PutText(b, up::kUserName, UPrefsRecord::kUserNameLen, p.UserName);
  b[up::kRangeAlerts] = p.RangeAlerts ? 1 : 0;
  PutU32(b, up::kIncludeMeters, static_cast<std::uint32_t>(p.IncludeMeters));
  PutU32(b, up::kIncludeMeters + 4, static_cast<std::uint32_t>(p.IncludeMeters >> 32));
  return b;
}

UPrefsRecord DecodeUPrefs(std::span<const std::uint8_t, kUPrefsFileSize> b) {
  UPrefsRecord p;
  p.formatMark = static_cast<char>(b[up::kMark]);
  p.convValue1 = GetText(b, up::kConvValue1, UPrefsRecord::kConvValueLen);
  p.convValue2 = GetText(b, up::kConvValue2, UPrefsRecord::kConvValueLen);
  p.convUnit1 = GetText(b, up::kConvUnit1, UPrefsRecord::kUnitLen);
  p.convUnit2 = GetText(b, up::kConvUnit2, UPrefsRecord::kUnitLen);
  p.unitSystem = GetU32(b, up::kUnitSystem);
  p.tempUnit = GetText(b, up::kTempUnit, UPrefsRecord::kUnitLen);
  p.pressureUnit = GetText(b, up::kPressureUnit, UPrefsRecord::kUnitLen);
  p.densityUnit = GetText(b, up::kDensityUnit, UPrefsRecord::kUnitLen);
  p.volumeFlowUnit = GetText(b, up::kVolumeFlowUnit, UPrefsRecord::kUnitLen);
  p.massFlowUnit = GetText(b, up::kMassFlowUnit, UPrefsRecord::kUnitLen);
  p.velocityUnit = GetText(b, up::kVelocityUnit, UPrefsRecord::kUnitLen);
  p.pressureLossUnit = GetText(b, up::kPressureLossUnit, UPrefsRecord::kUnitLen);
  p.baseTemperatureK = GetF64(b, up::kBaseTemperature);
  p.basePressurePa = GetF64(b, up::kBasePressure);
  p.atmosphericPressurePa = GetF64(b, up::kAtmosphericPressure);
  p.UserName = GetText(b, up::kUserName, UPrefsRecord::kUserNameLen);
  p.RangeAlerts = b[up::kRangeAlerts] != 0;
  p.IncludeMeters =
      GetU32(b, up::kIncludeMeters) | (std::uint64_t{GetU32(b, up::kIncludeMeters + 4)} << 32);
  return p;
}

WindowBytes EncodeWindowPrefs(const WindowPrefs& w) {
  WindowBytes b{};
  PutU32(b, wp::kLeft, static_cast<std::uint32_t>(w.left));
  PutU32(b, wp::kTop, static_cast<std::uint32_t>(w.top));
  PutU32(b, wp::kWidth, static_cast<std::uint32_t>(w.width));
  PutU32(b, wp::kHeight, static_cast<std::uint32_t>(w.height));
  b[wp::kShowState] = w.showState;
  PutText(b, wp::kDrive, WindowPrefs::kDriveLen, w.drive);
  PutText(b, wp::kDirectory, WindowPrefs::kDirectoryLen, w.directory);
  PutText(b, wp::kName, WindowPrefs::kNameLen, w.name);
  PutText(b, wp::kExtension, WindowPrefs::kExtensionLen, w.extension);
  return b;
}

WindowPrefs DecodeWindowPrefs(std::span<const std::uint8_t, kWindowFileSize> b) {
  WindowPrefs w;
  w.left = static_cast<std::int32_t>(GetU32(b, wp::kLeft));
  w.top = static_cast<std::int32_t>(GetU32(b, wp::kTop));
  w.width = static_cast<std::int32_t>(GetU32(b, wp::kWidth));
  w.height = static_cast<std::int32_t>(GetU32(b, wp::kHeight));
  w.showState = b[wp::kShowState];
  w.drive = GetText(b, wp::kDrive, WindowPrefs::kDriveLen);
  w.directory = GetText(b, wp::kDirectory, WindowPrefs::kDirectoryLen);
  w.name = GetText(b, wp::kName, WindowPrefs::kNameLen);
  w.extension = GetText(b, wp::kExtension, WindowPrefs::kExtensionLen);
  return w;
}

std::string UserPrefsPath() { return MakeAppDataFspec("QV4config", "UPref"); }
std::string WindowPrefsPath() { return MakeAppDataFspec("QV4config", "WPref"); }

bool LoadUserPrefs() { return LoadUserPrefsFile(UserPrefsPath()).ok; }

LoadResult LoadUserPrefsFile(std::string_view path) {
  if (const std::string problem = NotAFileProblem(path); !problem.empty())
    return {false, false, QuotedText(path, kWholeText) + ": " + problem};
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return {false, false, QuotedText(path, kWholeText) + ": cannot be opened: " + std::strerror(errno)};
  UPrefsBytes bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return LoadUserPrefsImage(std::span<const std::uint8_t>(bytes.data(), static_cast<std::size_t>(in.gcount())), path);
}

LoadResult LoadUserPrefsImage(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  const std::string file = fileName.empty() ? std::string("the file") : QuotedText(fileName, kWholeText);
  // A foreign file is recognised by its first byte before anything is taken from it.
  if (bytes.empty() || bytes[0] != 'a')
    return {false, !bytes.empty() && std::isalpha(bytes[0]) != 0, file + ": not a preferences file of this program"};
  if (bytes.size() < kUPrefsFileSize)
    return {false, false, file + ": holds " + std::to_string(bytes.size()) + " bytes, not the " + std::to_string(kUPrefsFileSize) + " of the record"};
  const UPrefsRecord record = DecodeUPrefs(bytes.first<kUPrefsFileSize>());
  // A record whose reference values are refused changes nothing at all.
  if (std::string problem = ReferenceValuesProblem(record); !problem.empty())
    return {false, false, file + ": " + problem};
  UPrefs() = record;
  const std::string problem = ApplyChain();
  if (problem.empty()) return {};
  return {false, false, file + ": " + problem};
}

bool ApplyUPrefs() { return ApplyChain().empty(); }

void CopyReferenceValuesToPrefs() {
  SizingState& s = Job();
  UPrefs().baseTemperatureK = uDVgetMKS(s.DV_Tbase);
  UPrefs().basePressurePa = uDVgetMKS(s.DV_Pbase);
  UPrefs().atmosphericPressurePa = uDVgetMKS(s.DV_Patm);
}

WriteResult SaveUserPrefs() { return SaveUserPrefsFile(UserPrefsPath()); }

WriteResult SaveUserPrefsFile(std::string_view path) {
  UPrefs().IncludeMeters |= kAlwaysIncluded;
  const UPrefsBytes bytes = EncodeUPrefs(UPrefs());
  return WriteRecord(path, bytes);
}

bool LoadWindowFile(WindowPrefs& window) { return LoadWindowFileAt(WindowPrefsPath(), window); }

bool LoadWindowFileAt(std::string_view path, WindowPrefs& window) {
  WindowBytes bytes{};
  if (ReadWholeRecord(path, bytes)) {
    window = DecodeWindowPrefs(bytes);
    return true;
  }
  window = WindowPrefs{};
  SetLastUsedFolder(window, MakeAppDataFspec("", "*"));
  return false;
}

WriteResult SaveWindowFile(const WindowPrefs& window) { return SaveWindowFileAt(WindowPrefsPath(), window); }

WriteResult SaveWindowFileAt(std::string_view path, const WindowPrefs& window) {
  const WindowBytes bytes = EncodeWindowPrefs(window);
  return WriteRecord(path, bytes);
}

std::string LastUsedFolder(const WindowPrefs& window) { return window.drive + window.directory; }

void SetLastUsedFolder(WindowPrefs& window, std::string_view fileSpec) {
  // Paths here have no drive letter: the whole folder goes into the directory part.
  const std::size_t slash = fileSpec.rfind('/');
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : fileSpec.substr(0, slash + 1);
  window.drive.clear();
  window.directory = std::string(folder.substr(0, WindowPrefs::kDirectoryLen));
  window.name = "*";
  window.extension = ".*";
}

}  // namespace qv4
