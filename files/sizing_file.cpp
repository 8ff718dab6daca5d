#include "files/sizing_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "files/atomic_write.h"
#include "gas/gas_records.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "values/fmt.h"
#include "values/entry.h"
#include "values/filenames.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/text.h"

namespace qv4 {

const std::array<std::string_view, kMeterCount> kMeterFileNames = {
    "NoTM",   "MT10",   "Ball12", "MT11",   "MT12",   "Ball152", "TVlo",   "MT13",
    "MT14",   "Ball22", "MT15",   "TVstd",  "MT16",   "Ball33",  "TVhi",   "MT18",
    "Ball4",  "Ball6",  "MT19",   "Ball8",  "MT20",   "MT21",    "MT22",   "MT23",
    "NoSonic", "Ulmr6", "Ulmr8",  "Ulmr10", "Ulmr12", "Ulmr14",  "Ulmr16", "Ulmr18",
    "Ulmr20", "Ulmr22", "Ulmr24", "Ulmr30", "Ulmr36", "Ulmar30", "Ulmar36"};

const std::array<std::string_view, 5> kEndConnectionFileNames = {
    "EC_invalid", "EC_Weldneck", "EC_RTJ", "EC_Thread", "EC_Other"};

namespace {

constexpr std::size_t kPositionalMeterNames = 37;
// The notes line: 5000 characters of up to four bytes, line breaks written as two.
constexpr std::size_t kNotesLineMax = 4 * 2 * kNotesLen;
constexpr std::string_view kPlaceholderNumber = "0-0-0";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// ---- Writing ----

bool IsControl(char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F; }

// A single-line text: a line break inside it would split the file's line, and the
// reader refuses other control characters.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (IsControl(c)) c = ' ';
  return line;
}

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int value) {
  return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)]
                                                          : std::string_view();
}

// Notes as one line: every line break (CR LF, or a lone CR or LF) becomes backslash-n
// and a backslash of the notes becomes two, so that a typed "\n" is not read back as a
// line break; other control characters become blanks.
std::string EncodeNotes(std::string_view notes) {
  std::string line;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const char c = notes[i];
    if (c == '\r' || c == '\n') {
      line += "\\n";
      if (c == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') ++i;
    } else if (c == '\\') {
      line += "\\\\";
    } else {
      line += IsControl(c) ? ' ' : c;
    }
  }
  return line;
}

// The notes line back: backslash-n is CR LF, two backslashes are one; any other
// backslash stays as it is (older files wrote backslashes single).
std::string DecodeNotes(std::string_view line) {
  std::string notes;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'n' || line[i + 1] == '\\')) {
      notes += line[i + 1] == 'n' ? "\r\n" : "\\";
      ++i;
    } else {
      notes += line[i];
    }
  }
  return notes;
}

void WriteKeyed(std::ostream& out, std::string_view key, std::string_view text) {
  FmtWriteFile(out, key);
  FmtWriteFile(out, ",");
  FmtWriteFile(out, OneLine(text));
  FmtWriteFile(out, "\r\n");
}

void WriteStrings(std::ostream& out, const SizingState& s) {
  FmtToFile(out, "STRINGS\\n");
  WriteKeyed(out, "strEndUsr", s.strEndUsr);
  WriteKeyed(out, "strlocatn", s.strlocatn);
  WriteKeyed(out, "strEPC", s.strEPC);
  WriteKeyed(out, "strJobRef", s.strJobRef);
  WriteKeyed(out, "strTagNum", s.strTagNum);
  WriteKeyed(out, "strQuote", s.strQuote);
  WriteKeyed(out, "strContact", s.strContact);
  WriteKeyed(out, "cPipeMaterialStr", s.cPipeMaterialStr);
  WriteKeyed(out, "cEndConnectionStr", s.cEndConnectionStr);
  WriteKeyed(out, "FreqStr", s.FreqStr);
  WriteKeyed(out, "RPMstr", s.RPMstr);
  FmtToFile(out, "Revision,%u\\n", s.Revision);
  WriteKeyed(out, "Class", NameOf(kFlangeRatingTexts, static_cast<int>(s.flange)));
}

void WriteEnumerations(std::ostream& out, const SizingState& s) {
  const FlowRegime regime = ClassifyPoint(s.meter, uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf),
                                          uDVgetMKS(s.DV_Tf));
  FmtToFile(out, "ENUMERATIONS\\n");
  FmtToFile(out,
            "enum_flag_ID,cFluid,cChoice,cMeter,cEndConnections,CRN,cPipeMaterial,cPipeSchedule,"
            "FlowRegime,FlangeRating\\n");
  const std::string_view names[] = {
      NameOf(kFluidNames, static_cast<int>(s.fluid)),
      NameOf(kChoiceNames, static_cast<int>(s.choice)),
      NameOf(kMeterFileNames, static_cast<int>(s.meter)),
      NameOf(kEndConnectionFileNames, static_cast<int>(s.endConnection)),
      NameOf(kCrnNames, static_cast<int>(s.crn)),
      NameOf(kPipeMaterialNames, static_cast<int>(s.material)),
      NameOf(kPipeScheduleNames, static_cast<int>(s.schedule)),
      NameOf(kFlowRegimeNames, static_cast<int>(regime)),
      NameOf(kFlangeRatingTexts, static_cast<int>(s.flange)),
  };
  FmtWriteFile(out, "enum_val,");
  for (std::string_view name : names) {
    FmtWriteFile(out, name);
    FmtWriteFile(out, ",");
  }
  FmtWriteFile(out, "\r\n");
}

void WriteSets(std::ostream& out) {
  FmtToFile(out, "SETS\\n");
  FmtWriteFile(out, "Meters,");
  for (std::size_t i = 0; i < kPositionalMeterNames; ++i) {
    if (i > 0) FmtWriteFile(out, ",");
    FmtWriteFile(out, kMeterFileNames[i]);
  }
  FmtWriteFile(out, "\r\nUPrefs.IncludeMeters,");
  for (int m = 0; m < kMeterCount; ++m)
    FmtWriteFile(out, (UPrefs().IncludeMeters >> m) & 1 ? "YES," : "NO,");
  FmtWriteFile(out, "\r\n");
}

void WriteBooleans(std::ostream& out, const SizingState& s) {
  FmtToFile(out, "BOOLEANS\\n");
  FmtToFile(out, "test_flag_ID,Hydro,Xray,HardTest,PWHT,NACE,Fcal,Mcerts\\n");
  FmtToFile(out, "Test_flags,%b,%b,%b,%b,%b,", s.Hydro, s.Xray, s.HardTest, s.PWHT, s.NACE);
  FmtToFile(out, "%b,%b\\n", s.Fcal, s.Mcerts);
}

void WriteValues(std::ostream& out, const SizingState& s) {
  FmtToFile(out, "DVALS\\n");
  for (const NamedDVal& entry : JobDVals()) {
    if (!entry.stored) continue;
    FmtWriteFile(out, uDVtoCDTstr(entry.name, s.*entry.value));
    FmtWriteFile(out, "\r\n");
  }
  FmtToFile(out, "RVALS\\n");
  for (const NamedRVal& entry : JobRVals()) {
    FmtWriteFile(out, RVtoCDTstr(entry.name, s.*entry.value));
    FmtWriteFile(out, "\r\n");
  }
}

// ---- Reading ----

// Everything a sizing file gives, read and checked before the job changes.
struct LoadedJob {
  std::array<std::string, 11> texts;  // in the order of kTextKeys
  std::uint32_t revision = 0;
  cFluid fluid{};
  cChoice choice{};
  cMeter meter{};
  cEndConnections endConnection{};
  CRN crn{};
  cPipeMaterial material{};
  cPipeSchedule schedule{};
  FlangeRating flange{};
  std::uint64_t include = 0;
  std::array<bool, 7> flags{};
  std::array<DValRecord, 33> dvals;  // by the index of JobDVals (the unstored one unused)
  std::array<RValRecord, 5> rvals;
  std::string notes;
  MixInputs mix;
  GasInputs gas;
};

// Keys of the STRINGS section: the texts, then Revision and Class.
constexpr std::string_view kStringKeys[] = {"strEndUsr", "strlocatn", "strEPC", "strJobRef", "strTagNum",
                                            "strQuote", "strContact", "cPipeMaterialStr", "cEndConnectionStr",
                                            "FreqStr", "RPMstr", "Revision", "Class"};
constexpr std::size_t kTextCount = 11;
constexpr std::size_t kTextCapacity[kTextCount] = {kClientTextLen, kClientTextLen, kClientTextLen, kClientTextLen,
                                                   kClientTextLen, kClientTextLen, kClientTextLen, kFreeTextLen,
                                                   kFreeTextLen,   kResultTextLen, kResultTextLen};
// Display settings the program uses; larger ones would make texts that do not fit.
constexpr int kMaxDisplayWidth = 32;
constexpr int kMaxSignificantDigits = 17;

// The sizing file being read: counted lines, the current line's fields and the first
// problem met.
class SizingReader {
public:
  explicit SizingReader(std::istream& in) : lines_(in) {}

  RecordLines& Lines() { return lines_; }
  bool Failed() const { return !outcome_.ok; }
  const ReadOutcome& Outcome() const { return outcome_; }
  void Take(const ReadOutcome& outcome) {
    if (outcome_.ok) outcome_ = outcome;
  }
  bool Fail(std::string_view field, std::string what) {
    Take(ReadOutcome::Failed(lines_.Ended() ? 0 : lines_.Number(), std::string(field), std::move(what)));
    return false;
  }
  const std::string& Line() const { return lines_.Line(); }
  std::string_view Field(std::size_t n) const { return fields_[n]; }
  const LineFields& Fields() const { return fields_; }

  bool Next(std::string_view what, std::size_t capacity = kRecordLineMax) {
    if (Failed()) return false;
    if (!lines_.Next(capacity)) return Fail(what, "the file ends here");
    Split();
    return true;
  }
  // The next line, which must be the keyed line of its section.
  bool NextKeyed(std::string_view key) {
    if (!Next(key)) return false;
    return fields_[0] == key || Fail(key, "the " + std::string(key) + " line is missing here");
  }
  // Lines between sections are skipped.
  bool ScanFor(std::string_view key) {
    if (Failed()) return false;
    while (lines_.Next()) {
      Split();
      if (fields_[0] == key) return true;
    }
    return Fail(key, "the file ends before the " + std::string(key) + " section");
  }

  // Whether the file names another version of the format or program: its first line
  // is another letter, or its Version line another text (looked for to the end).
  bool NamesAnotherVersion() {
    std::string_view first = firstLine_;
    if (first.starts_with(kByteOrderMark)) first.remove_prefix(kByteOrderMark.size());
    if (first.size() == 1 && first != "a" && std::isalpha(static_cast<unsigned char>(first[0]))) return true;
    while (!version_ && lines_.Next()) Split();
    return version_ && *version_ != kSizingFileVersion;
  }
  bool Text(std::string_view text, std::string_view field) {
    return std::none_of(text.begin(), text.end(), IsControl) || Fail(field, "the text holds control characters");
  }

private:
  void Split() {
    fields_.Split(lines_.Line());
    if (lines_.Number() == 1) firstLine_ = lines_.Line();
    if (fields_[0] == "Version" && !version_) version_ = std::string(fields_[1]);
  }

  RecordLines lines_;
  LineFields fields_;
  ReadOutcome outcome_;
  std::string firstLine_;
  std::optional<std::string> version_;
};

// An unsigned decimal (blanks around it allowed).
bool ReadUnsigned(std::string_view text, std::uint32_t& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (v > 0xFFFFFFFFu) return false;
  value = static_cast<std::uint32_t>(v);
  return true;
}

bool StartsWithY(std::string_view field) { return !field.empty() && field[0] == 'Y'; }

void ReadStrings(SizingReader& r, LoadedJob& job) {
  if (!r.ScanFor("STRINGS")) return;
  std::array<bool, std::size(kStringKeys)> seen{};
  for (std::size_t i = 0; i < std::size(kStringKeys) && r.Next("STRINGS"); ++i) {
    const std::string_view key = r.Field(0);
    const auto* found = std::find(std::begin(kStringKeys), std::end(kStringKeys), key);
    if (found == std::end(kStringKeys)) {
      r.Fail("STRINGS", QuotedText(key) + " is not a line of this section");
      return;
    }
    const std::size_t k = static_cast<std::size_t>(found - std::begin(kStringKeys));
    if (seen[k]) {
      r.Fail(key, "the line appears twice");
      return;
    }
    seen[k] = true;
    const std::size_t comma = r.Line().find(',');
    const std::string_view text =
        comma == std::string::npos ? std::string_view() : std::string_view(r.Line()).substr(comma + 1);
    if (!r.Text(text, key)) return;
    if (k < kTextCount) {
      job.texts[k] = CutText(text, kTextCapacity[k]);
    } else if (kStringKeys[k] == "Revision" && !ReadUnsigned(r.Field(1), job.revision)) {
      r.Fail(key, QuotedText(r.Field(1)) + " is not a whole number");
    }
  }
}

template <typename E, std::size_t N>
void LookUp(SizingReader& r, const std::array<std::string_view, N>& names, std::size_t field, std::string_view what,
            E& value) {
  if (r.Failed()) return;
  const std::string_view name = r.Field(field);
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) {
      value = static_cast<E>(i);
      return;
    }
  }
  r.Fail(what, QuotedText(name) + " is not one of its names");
}

void ReadEnumerations(SizingReader& r, LoadedJob& job) {
  if (!r.ScanFor("ENUMERATIONS") || !r.Next("ENUMERATIONS") || !r.NextKeyed("enum_val")) return;
  LookUp(r, kFluidNames, 1, "cFluid", job.fluid);
  LookUp(r, kChoiceNames, 2, "cChoice", job.choice);
  LookUp(r, kMeterFileNames, 3, "cMeter", job.meter);
  LookUp(r, kEndConnectionFileNames, 4, "cEndConnections", job.endConnection);
  LookUp(r, kCrnNames, 5, "CRN", job.crn);
  LookUp(r, kPipeMaterialNames, 6, "cPipeMaterial", job.material);
  LookUp(r, kPipeScheduleNames, 7, "cPipeSchedule", job.schedule);
  LookUp(r, kFlangeRatingTexts, 9, "FlangeRating", job.flange);
  // Only the gases have properties this program computes.
  if (!r.Failed() && job.fluid > cFluid::GasTcPc)
    r.Fail("cFluid", QuotedText(r.Field(1)) + " is not a gas this program sizes for");
}

void ReadSetsAndBooleans(SizingReader& r, LoadedJob& job) {
  if (r.ScanFor("SETS") && r.Next("SETS") && r.NextKeyed("UPrefs.IncludeMeters")) {
    for (int m = 0; m < kMeterCount; ++m)
      if (StartsWithY(r.Field(static_cast<std::size_t>(m) + 1))) job.include |= std::uint64_t{1} << m;
  }
  if (r.ScanFor("BOOLEANS") && r.Next("BOOLEANS") && r.NextKeyed("Test_flags")) {
    for (std::size_t i = 0; i < job.flags.size(); ++i) job.flags[i] = StartsWithY(r.Field(i + 1));
  }
}

// The index in table of the value line named name (by position when the line has no
// name), or a problem.
template <typename Entry, std::size_t N>
int MatchName(SizingReader& r, const std::array<Entry, N>& table, std::size_t position, std::string_view section,
              std::uint64_t& seen, bool (*stored)(const Entry&)) {
  const std::string_view name = r.Field(0);
  std::size_t index = N;
  if (name.empty()) {
    for (std::size_t i = 0, k = 0; i < N; ++i) {
      if (!stored(table[i])) continue;
      if (k++ == position) index = i;
    }
  } else {
    for (std::size_t i = 0; i < N; ++i)
      if (stored(table[i]) && name == table[i].name) index = i;
  }
  if (index == N) {
    r.Fail(section, QuotedText(name) + " is not a value of this section");
    return -1;
  }
  if (seen & (std::uint64_t{1} << index)) {
    r.Fail(name, "the value appears twice");
    return -1;
  }
  seen |= std::uint64_t{1} << index;
  return static_cast<int>(index);
}

std::string FieldText(const LineFields& fields, int n) {
  return "field " + std::to_string(n) + " " + (fields.Followed(static_cast<std::size_t>(n)) ? QuotedText(fields[static_cast<std::size_t>(n)]) : std::string("(missing)"));
}

// Checks one DVal line read for entry and settles what follows from its units.
void CheckDValLine(SizingReader& r, const NamedDVal& entry, DValTextRead read, DValRecord& out) {
  const DVal dv = Job().*entry.value;
  const std::string_view name = entry.name;
  switch (read.fault) {
    case DValTextFault::none: break;
    case DValTextFault::conversion:
      r.Fail(name, FieldText(r.Fields(), read.field) + " is not a number as this field needs");
      return;
    case DValTextFault::dimensionality:
      r.Fail(name, "the dimension exponents are not those of this value");
      return;
    case DValTextFault::io:
      r.Fail(name, QuotedText(r.Field(17)) + " is not the direction of this value");
      return;
  }
  DValRecord& v = read.record;
  if (const std::string problem = DValUnitsProblem(v.units, dv); !problem.empty()) {
    r.Fail(name, problem);
    return;
  }
  if (v.width > kMaxDisplayWidth || v.sigDigits > kMaxSignificantDigits) {
    r.Fail(name, "the display width or digits are out of range");
    return;
  }
  // The formulaic mark and (for units with a factor) the factor follow from the units;
  // the display value must be the MKS value in those units.
  UnitFlags flags = 0;
  DimVector dims = kZeroDims;
  double fromVal = v.val;
  ConvertUnits(flags, v.formulaic, dims, v.units, fromVal, true, v.val);
  if (!v.formulaic) {
    dims = kZeroDims;
    ConvertUnits(flags, v.formulaic, dims, v.units, v.factor, true, 1.0);
  }
  const DValRecord current = uDVgetRecord(dv);
  if (current.io != IOMode::fOUT) {
    if (!std::isfinite(v.mks) || !std::isfinite(v.val)) {
      r.Fail(name, "the value is not a finite number");
      return;
    }
    const bool agree = std::isfinite(fromVal) && std::fabs(fromVal - v.mks) <= 1e-9 * std::fabs(v.mks) + 1e-300;
    if (!agree) {
      r.Fail(name, "the value " + FullForm(v.val, 10) + " " + v.units + " does not match its MKS value " + FullForm(v.mks, 10));
      return;
    }
    if (std::string problem = DValValueProblem(v.mks, v.units, dv, EntryRangeOf(entry.value)); !problem.empty()) {
      r.Fail(name, uDVformat(v) + " " + v.units + ": " + problem);
      return;
    }
  }
  // The limits are the program's own, not the file's.
  v.minMKS = current.minMKS;
  v.maxMKS = current.maxMKS;
  v.hasMin = current.hasMin;
  v.hasMax = current.hasMax;
  v.valText = uDVformat(v);
  out = v;
}

void CheckRValLine(SizingReader& r, const NamedRVal& entry, RValTextRead read, RValRecord& out) {
  const RVal rv = Job().*entry.value;
  if (!read.ok) {
    r.Fail(entry.name, FieldText(r.Fields(), read.field) + " is not a number as this field needs");
    return;
  }
  RValRecord& v = read.record;
  const RValRecord current = RVgetRecord(rv);
  // The relative density is also the operating point's result for every gas (any
  // value a gas has), and like Z it is recomputed after the load: only the values a
  // user types are held to their limits.
  const bool recomputed = current.io == IOMode::fOUT || entry.value == &SizingState::RV_Gr;
  if (!recomputed) {
    if (std::string problem = RValValueProblem(v.value, rv, EntryRangeOf(entry.value)); !problem.empty()) {
      r.Fail(entry.name, QuotedText(v.valText) + ": " + problem);
      return;
    }
  }
  v.min = current.min;
  v.max = current.max;
  v.hasMin = current.hasMin;
  v.hasMax = current.hasMax;
  v.valText = RVformat(v);
  out = v;
}

bool IsStored(const NamedDVal& entry) { return entry.stored; }
bool IsStored(const NamedRVal&) { return true; }
DValTextRead ReadCDT(const LineFields& fields, DVal dv) { return uDVreadCDT(fields, dv); }
RValTextRead ReadCDT(const LineFields& fields, RVal rv) { return RVreadCDT(fields, rv); }
void CheckLine(SizingReader& r, const NamedDVal& e, const DValTextRead& read, DValRecord& out) { CheckDValLine(r, e, read, out); }
void CheckLine(SizingReader& r, const NamedRVal& e, const RValTextRead& read, RValRecord& out) { CheckRValLine(r, e, read, out); }

// The value lines of a section, each matched by its name and checked into out (by the
// index of its value in table).
template <typename Entry, std::size_t N, typename Record>
void ReadValueLines(SizingReader& r, std::string_view section, const std::array<Entry, N>& table,
                    std::array<Record, N>& out) {
  if (!r.ScanFor(section)) return;
  const auto count = static_cast<std::size_t>(
      std::count_if(table.begin(), table.end(), [](const Entry& e) { return IsStored(e); }));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < count && r.Next(section); ++i) {
    const int k = MatchName(r, table, i, section, seen, static_cast<bool (*)(const Entry&)>(IsStored));
    if (k < 0) return;
    const Entry& entry = table[static_cast<std::size_t>(k)];
    CheckLine(r, entry, ReadCDT(r.Fields(), Job().*entry.value), out[static_cast<std::size_t>(k)]);
  }
}

void ReadValues(SizingReader& r, LoadedJob& job) {
  ReadValueLines(r, "DVALS", JobDVals(), job.dvals);
  ReadValueLines(r, "RVALS", JobRVals(), job.rvals);
}

void ReadNotes(SizingReader& r, LoadedJob& job) {
  if (!r.ScanFor("NOTES") || !r.Next("NOTES", kNotesLineMax)) return;
  if (!r.Text(r.Line(), "NOTES")) return;
  job.notes = CutText(DecodeNotes(r.Line()), kNotesLen);
}

// A check of a gas record's value against the range of the job value it stands for,
// in that value's display units.
RecordChecks::Check DValCheck(DVal SizingState::*member) {
  return [member](double mks) {
    const DVal dv = Job().*member;
    const std::string problem = DValValueProblem(mks, uDVgetUnits(dv), dv, EntryRangeOf(member));
    return problem.empty() ? problem : "the value " + FullForm(mks, 6) + " (MKS): " + problem;
  };
}

RecordChecks GasRecordChecks() {
  RecordChecks checks;
  checks.baseTemperature = DValCheck(&SizingState::DV_Tbase);
  checks.basePressure = DValCheck(&SizingState::DV_Pbase);
  checks.criticalTemperature = DValCheck(&SizingState::DV_Tc);
  checks.criticalPressure = DValCheck(&SizingState::DV_Pc);
  checks.molarMass = DValCheck(&SizingState::DV_Mr);
  checks.acentricFactor = [](double w) {
    return RValValueProblem(w, Job().RV_W, EntryRangeOf(&SizingState::RV_W));
  };
  checks.fraction = [](double x) {
    const EntryRange range = MoleFractionRange();
    return x >= range.low && x <= range.high ? std::string() : "the mole fraction must be between 0 and 1.";
  };
  return checks;
}

// Reads the whole file into job; the outcome says where it stopped.
ReadOutcome ReadSizingFile(SizingReader& r, LoadedJob& job) {
  std::string_view first;
  if (r.Next("format letter")) {
    first = r.Line();
    if (first.starts_with(kByteOrderMark)) first.remove_prefix(kByteOrderMark.size());
  }
  if (!r.Failed() && (first.empty() || first[0] != 'a')) {
    if (first.size() == 1 && std::isalpha(static_cast<unsigned char>(first[0])))
      r.Fail("format letter", "the file has format letter " + QuotedText(first) + "; this program reads format \"a\"");
    else
      r.Fail("format letter", "this is not a sizing file (its first line is " + QuotedText(first) + ", not the format letter \"a\")");
    return r.Outcome();
  }
  ReadStrings(r, job);
  if (r.ScanFor("GAS")) {
    const RecordChecks checks = GasRecordChecks();
    r.Take(ParseMixRecord(r.Lines(), job.mix, checks));
    if (!r.Failed()) r.Take(ParseGasRecord(r.Lines(), job.gas, checks));
  }
  ReadEnumerations(r, job);
  ReadSetsAndBooleans(r, job);
  ReadValues(r, job);
  ReadNotes(r, job);
  r.ScanFor("END");
  return r.Outcome();
}

// ---- The job as it was before a load ----

// Every field of a mixture record but its equation-of-state work area.
void CopyMixFields(MixRecord& to, const MixRecord& from) {
  to.validity = from.validity;
  to.version = from.version;
  to.name = from.name;
  to.raw = from.raw;
  to.normalised = from.normalised;
  to.present = from.present;
  to.dirty = from.dirty;
  to.flowing_stale = from.flowing_stale;
  to.wet_basis = from.wet_basis;
  to.z_rounding = from.z_rounding;
  to.htc_override = from.htc_override;
  to.given = from.given;
  to.data_source = from.data_source;
  to.h_method = from.h_method;
  to.ideal = from.ideal;
  to.air = from.air;
  to.base = from.base;
  to.normal = from.normal;
  to.flowing = from.flowing;
  to.reference_code = from.reference_code;
  to.reference = from.reference;
  to.heat = from.heat;
  to.gross = from.gross;
  to.thermo_enable = from.thermo_enable;
  to.thermo = from.thermo;
  to.omens = from.omens;
  to.z_method = from.z_method;
  to.eos_composition = from.eos_composition;
  to.species_present = from.species_present;
}

// The whole job as plain records: taken before a checked file is applied, restored if
// applying it meets a program fault.
class JobSnapshot {
public:
  JobSnapshot() : state_(Job()), include_(UPrefs().IncludeMeters) {
    for (std::size_t i = 0; i < JobDVals().size(); ++i) dvals_[i] = uDVgetRecord(state_.*JobDVals()[i].value);
    for (std::size_t i = 0; i < JobRVals().size(); ++i) rvals_[i] = RVgetRecord(state_.*JobRVals()[i].value);
    CopyMixFields(gasMix_, *MixData(state_.GasMix));
    CopyMixFields(airMix_, *MixData(state_.AirMix));
    genGas_ = *GasData(state_.GenGas);
  }

  void Restore() const {
    Job() = state_;
    UPrefs().IncludeMeters = include_;
    for (std::size_t i = 0; i < JobDVals().size(); ++i) uDVrestore(dvals_[i], state_.*JobDVals()[i].value);
    for (std::size_t i = 0; i < JobRVals().size(); ++i) RVrestore(rvals_[i], state_.*JobRVals()[i].value);
    RestoreMix(state_.GasMix, gasMix_);
    RestoreMix(state_.AirMix, airMix_);
    *GasData(state_.GenGas) = genGas_;
  }

private:
  // The work area may hold the failed load's composition: the mixture rebuilds it.
  static void RestoreMix(Mix mix, const MixRecord& saved) {
    MixRecord& m = *MixData(mix);
    CopyMixFields(m, saved);
    m.dirty = m.flowing_stale = true;
  }

  SizingState state_;
  std::uint64_t include_;
  std::array<DValRecord, 33> dvals_;
  std::array<RValRecord, 5> rvals_;
  MixRecord gasMix_, airMix_;
  GGasRecord genGas_;
};

// Puts a checked file into the job and recomputes what follows from it.
void ApplyLoadedJob(const LoadedJob& job) {
  SizingState& s = Job();
  std::string* texts[kTextCount] = {&s.strEndUsr, &s.strlocatn, &s.strEPC, &s.strJobRef, &s.strTagNum, &s.strQuote,
                                    &s.strContact, &s.cPipeMaterialStr, &s.cEndConnectionStr, &s.FreqStr, &s.RPMstr};
  for (std::size_t i = 0; i < kTextCount; ++i) *texts[i] = job.texts[i];
  s.Revision = job.revision;
  s.fluid = job.fluid;
  s.choice = job.choice;
  s.meter = job.meter;
  s.endConnection = job.endConnection;
  s.crn = job.crn;
  s.material = job.material;
  s.schedule = job.schedule;
  s.flange = job.flange;
  UPrefs().IncludeMeters = job.include;
  bool* flags[] = {&s.Hydro, &s.Xray, &s.HardTest, &s.PWHT, &s.NACE, &s.Fcal, &s.Mcerts};
  for (std::size_t i = 0; i < job.flags.size(); ++i) *flags[i] = job.flags[i];
  for (std::size_t i = 0; i < JobDVals().size(); ++i)
    if (JobDVals()[i].stored) uDVrestore(job.dvals[i], s.*JobDVals()[i].value);
  for (std::size_t i = 0; i < JobRVals().size(); ++i) RVrestore(job.rvals[i], s.*JobRVals()[i].value);
  s.Notes = job.notes;
  ApplyMixRecord(job.mix, s.GasMix);
  ApplyGasRecord(job.gas, s.GenGas);

  s.GraphStale = true;
  BaseUpdate();
  GaugeToAbsolute();
  // The working pressure is not stored: the meter's follow-up gives it (with the
  // inside diameter) as a selection does.
  MeterFollowUp();
  PointCalc();
}

std::string Message(std::string_view fileName, const ReadProblem& p) {
  std::string text = QuotedText(fileName, kWholeText);
  text += p.line > 0 ? ", line " + std::to_string(p.line) : std::string(", at its end");
  if (!p.field.empty()) text += ", " + p.field;
  return text + ": " + p.what;
}
}  // namespace

bool WriteSizingFile(std::ostream& out) {
  const SizingState& s = Job();
  // The gas records' computed blocks describe the gases at their base conditions and at
  // the job's operating point, however they were evaluated last: a job saved twice, or
  // loaded and saved again, gives the same bytes.
  const double pf = uDVgetMKS(s.DV_Pf), tf = uDVgetMKS(s.DV_Tf);
  SettleMix(s.GasMix, pf, tf);
  SettleGas(s.GenGas, pf, tf);
  FmtToFile(out, "a\\n");
  WriteStrings(out, s);
  FmtToFile(out, "GAS\\n");
  WriteMixCSV(s.GasMix, out);
  WriteGasCSV(s.GenGas, out);
  WriteEnumerations(out, s);
  WriteSets(out);
  WriteBooleans(out, s);
  WriteValues(out, s);
  FmtToFile(out, "NOTES\\n");
  FmtWriteFile(out, EncodeNotes(s.Notes));
  FmtWriteFile(out, "\r\n");
  FmtToFile(out, "Version,%s\\n", kSizingFileVersion);
  FmtToFile(out, "END\\n");
  return static_cast<bool>(out);
}

WriteResult SaveSizingFile(std::string_view path) {
  const WriteResult result = WriteFileAtomically(path, WriteSizingFile);
  if (result) ++Job().Revision;
  return result;
}

LoadResult LoadSizingStream(std::istream& in, std::string_view fileName) {
  SizingReader reader(in);
  if (reader.Lines().Oversized())
    return {false, false, QuotedText(fileName, kWholeText) + ": the file is larger than any sizing file (over 16 MiB)"};
  if (reader.Lines().Unreadable()) return {false, false, QuotedText(fileName, kWholeText) + ": the file cannot be read"};
  LoadedJob job;
  const ReadOutcome outcome = ReadSizingFile(reader, job);
  if (!outcome) return {false, reader.NamesAnotherVersion(), Message(fileName, outcome.problem)};
  const JobSnapshot before;
  try {
    ApplyLoadedJob(job);
  } catch (...) {
    before.Restore();
    throw;
  }
  return {};
}

LoadResult LoadQV4file(std::string_view path) {
  const std::string file(path);
  const std::string named = QuotedText(file, kWholeText);
  if (const std::string problem = NotAFileProblem(file); !problem.empty()) return {false, false, named + ": " + problem};
  std::ifstream in{file, std::ios::binary};
  if (!in) return {false, false, named + ": cannot be opened: " + std::strerror(errno)};
  return LoadSizingStream(in, path);
}

void GenerateFileName(bool withDate, std::string& name) {
  const SizingState& s = Job();
  auto cleaned = [](std::string_view text, std::size_t length) {
    std::string t(text);
    RemoveChars(std::string_view("\t\n\r !\"#$&*,./:;<>?\\^`|~"), t);
    // No control character (nor NUL) belongs in a file name.
    t.erase(std::remove_if(t.begin(), t.end(), IsControl), t.end());
    return CutText(t, length);
  };
  name = IsSonic(s.meter) ? "UFM_" : "TM_";
  name += cleaned(s.strEndUsr, 32) + "_";
  name += cleaned(s.strlocatn, 20) + "_";
  if (s.strQuote != kPlaceholderNumber) name += cleaned(s.strQuote, 20) + "_";
  if (s.strTagNum != kPlaceholderNumber) name += cleaned(s.strTagNum, 20) + "_";
  if (withDate) name += "_" + NowStamp();
}

}  // namespace qv4
