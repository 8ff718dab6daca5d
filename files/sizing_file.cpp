#include "files/sizing_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <optional>
#include <span>
#include <ostream>
#include <vector>

#include "files/atomic_write.h"
#include "gas/gas_records.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/job_values.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "values/fmt.h"
#include "values/entry.h"
#include "values/filenames.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/record_lines.h"
#include "values/text.h"

namespace qv4 {

// The meters' words, from their catalogue rows.
const std::array<std::string_view, kMeterCount> kMeterFileNames = [] {
  std::array<std::string_view, kMeterCount> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kCatalogue[i].fileCode;
  return names;
}();

const std::array<std::string_view, 5> kEndConnectionFileNames = {
    "EC_invalid", "EC_Weldneck", "EC_RTJ", "EC_Thread", "EC_Other"};

namespace {

constexpr std::size_t kPositionalMeterNames = 37;
// The notes line is read whole (the notes are then cut to their 5000 characters).
constexpr std::size_t kNotesLineMax = kRecordTextMax;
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

// The name of an enumeration value; empty for a value outside the list (a job built
// by hand may hold one; the file then says nothing rather than something false).
std::string_view NameOf(std::span<const std::string_view> names, int value) {
  return value >= 0 && static_cast<std::size_t>(value) < names.size() ? names[static_cast<std::size_t>(value)]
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

// The texts of the STRINGS section, each with its key and capacity (then the lines
// Revision and Class).
struct TextKey {
  std::string_view key;
  std::string SizingFields::*member;
  std::size_t capacity;
};
constexpr TextKey kTextKeys[] = {
    {"strEndUsr", &SizingFields::strEndUsr, kClientTextLen},   {"strlocatn", &SizingFields::strlocatn, kClientTextLen},
    {"strEPC", &SizingFields::strEPC, kClientTextLen},         {"strJobRef", &SizingFields::strJobRef, kClientTextLen},
    {"strTagNum", &SizingFields::strTagNum, kClientTextLen},   {"strQuote", &SizingFields::strQuote, kClientTextLen},
    {"strContact", &SizingFields::strContact, kClientTextLen},
    {"cPipeMaterialStr", &SizingFields::cPipeMaterialStr, kFreeTextLen},
    {"cEndConnectionStr", &SizingFields::cEndConnectionStr, kFreeTextLen},
    {"FreqStr", &SizingFields::FreqStr, kResultTextLen},       {"RPMstr", &SizingFields::RPMstr, kResultTextLen},
};
constexpr std::string_view kRevisionKey = "Revision", kClassKey = "Class";

// The test flags of the BOOLEANS section, in the order of its Test_flags line.
struct FlagKey {
  std::string_view key;
  bool SizingFields::*member;
};
constexpr FlagKey kFlagKeys[] = {{"Hydro", &SizingFields::Hydro}, {"Xray", &SizingFields::Xray},
                                 {"HardTest", &SizingFields::HardTest}, {"PWHT", &SizingFields::PWHT},
                                 {"NACE", &SizingFields::NACE}, {"Fcal", &SizingFields::Fcal},
                                 {"Mcerts", &SizingFields::Mcerts}};

// The enumerations of the ENUMERATIONS section, in the order of its lines' fields: the
// name of the field, the value names and the job's value (FlowRegime, written from the
// operating point, is not read back).
struct EnumKey {
  std::string_view key;
  std::span<const std::string_view> names;
  int (*get)(const SizingFields&);
  void (*set)(SizingFields&, int);  // nullptr: not read back
};
template <auto Member>
int Get(const SizingFields& s) { return static_cast<int>(s.*Member); }
template <auto Member>
void Set(SizingFields& s, int value) { s.*Member = static_cast<std::remove_cvref_t<decltype(s.*Member)>>(value); }
int NoValue(const SizingFields&) { return -1; }
const EnumKey kEnumKeys[] = {
    {"cFluid", kFluidNames, Get<&SizingFields::fluid>, Set<&SizingFields::fluid>},
    {"cChoice", kChoiceNames, Get<&SizingFields::choice>, Set<&SizingFields::choice>},
    {"cMeter", kMeterFileNames, Get<&SizingFields::meter>, Set<&SizingFields::meter>},
    {"cEndConnections", kEndConnectionFileNames, Get<&SizingFields::endConnection>, Set<&SizingFields::endConnection>},
    {"CRN", kCrnNames, Get<&SizingFields::crn>, Set<&SizingFields::crn>},
    {"cPipeMaterial", kPipeMaterialNames, Get<&SizingFields::material>, Set<&SizingFields::material>},
    {"cPipeSchedule", kPipeScheduleNames, Get<&SizingFields::schedule>, Set<&SizingFields::schedule>},
    {"FlowRegime", kFlowRegimeNames, NoValue, nullptr},
    {"FlangeRating", kFlangeRatingTexts, Get<&SizingFields::flange>, Set<&SizingFields::flange>},
};

void WriteStrings(std::ostream& out, const SizingState& s) {
  FmtToFile(out, "STRINGS\\n");
  for (const TextKey& text : kTextKeys) WriteKeyed(out, text.key, s.*text.member);
  FmtToFile(out, "Revision,%u\\n", s.Revision);
  WriteKeyed(out, kClassKey, NameOf(kFlangeRatingTexts, static_cast<int>(s.flange)));
}

void WriteEnumerations(std::ostream& out, const SizingState& s) {
  const FlowRegime regime = ClassifyPoint(s, s.meter, uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf), uDVgetMKS(s.DV_Tf));
  FmtToFile(out, "ENUMERATIONS\\n");
  FmtWriteFile(out, "enum_flag_ID");
  for (const EnumKey& e : kEnumKeys) {
    FmtWriteFile(out, ",");
    FmtWriteFile(out, e.key);
  }
  FmtWriteFile(out, "\r\nenum_val,");
  for (const EnumKey& e : kEnumKeys) {
    const int value = e.set ? e.get(s) : static_cast<int>(regime);
    FmtWriteFile(out, NameOf(e.names, value));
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
  FmtWriteFile(out, "test_flag_ID");
  for (const FlagKey& flag : kFlagKeys) {
    FmtWriteFile(out, ",");
    FmtWriteFile(out, flag.key);
  }
  FmtWriteFile(out, "\r\nTest_flags");
  for (const FlagKey& flag : kFlagKeys) FmtToFile(out, ",%b", s.*flag.member);
  FmtWriteFile(out, "\r\n");
}

void WriteValues(std::ostream& out, const SizingState& s) {
  FmtToFile(out, "DVALS\\n");
  for (const JobValueRow& row : kJobDValRows) {
    if (!row.stored) continue;
    FmtWriteFile(out, uDVtoCDTstr(row.symbol, s.*row.dval));
    FmtWriteFile(out, "\r\n");
  }
  FmtToFile(out, "RVALS\\n");
  for (const JobValueRow& row : kJobRValRows) {
    FmtWriteFile(out, RVtoCDTstr(row.symbol, s.*row.rval));
    FmtWriteFile(out, "\r\n");
  }
}

// ---- Reading ----

// What a sizing file gives: read and checked into a copy of the job, which replaces
// the job only when the whole file has been read and what follows from it computed.
struct LoadedJob {
  SizingState job;
  std::uint64_t include = 0;  // the meters the selection may use
};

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

void ReadStrings(SizingReader& r, SizingState& job) {
  if (!r.ScanFor("STRINGS")) return;
  constexpr std::size_t kKeys = std::size(kTextKeys) + 2;  // and Revision, Class
  std::array<bool, kKeys> seen{};
  for (std::size_t i = 0; i < kKeys && r.Next("STRINGS"); ++i) {
    const std::string_view key = r.Field(0);
    const auto* text = std::find_if(std::begin(kTextKeys), std::end(kTextKeys), [&](const TextKey& t) { return t.key == key; });
    const std::size_t k = text != std::end(kTextKeys) ? static_cast<std::size_t>(text - std::begin(kTextKeys))
                          : key == kRevisionKey       ? kKeys - 2
                          : key == kClassKey          ? kKeys - 1
                                                      : kKeys;
    if (k == kKeys) {
      r.Fail("STRINGS", QuotedText(key) + " is not a line of this section");
      return;
    }
    if (seen[k]) {
      r.Fail(key, "the line appears twice");
      return;
    }
    seen[k] = true;
    const std::size_t comma = r.Line().find(',');
    const std::string_view value =
        comma == std::string::npos ? std::string_view() : std::string_view(r.Line()).substr(comma + 1);
    if (!r.Text(value, key)) return;
    if (text != std::end(kTextKeys)) {
      job.*text->member = CutText(value, text->capacity);
    } else if (key == kRevisionKey && !ReadUnsigned(r.Field(1), job.Revision)) {
      r.Fail(key, QuotedText(r.Field(1)) + " is not a whole number");
    }
  }
}

// The value of an enumeration by its name in field `field` of the line.
void LookUp(SizingReader& r, const EnumKey& e, std::size_t field, SizingState& job) {
  if (r.Failed()) return;
  const std::string_view name = r.Field(field);
  for (std::size_t i = 0; i < e.names.size(); ++i) {
    if (e.names[i] == name) {
      e.set(job, static_cast<int>(i));
      return;
    }
  }
  r.Fail(e.key, QuotedText(name) + " is not one of its names");
}

void ReadEnumerations(SizingReader& r, SizingState& job) {
  if (!r.ScanFor("ENUMERATIONS") || !r.Next("ENUMERATIONS") || !r.NextKeyed("enum_val")) return;
  for (std::size_t i = 0; i < std::size(kEnumKeys); ++i)
    if (kEnumKeys[i].set) LookUp(r, kEnumKeys[i], i + 1, job);
  // Only the gases have properties this program computes.
  if (!r.Failed() && job.fluid > cFluid::GasTcPc)
    r.Fail("cFluid", QuotedText(r.Field(1)) + " is not a gas this program sizes for");
}

void ReadSetsAndBooleans(SizingReader& r, LoadedJob& loaded) {
  if (r.ScanFor("SETS") && r.Next("SETS") && r.NextKeyed("UPrefs.IncludeMeters")) {
    for (int m = 0; m < kMeterCount; ++m)
      if (StartsWithY(r.Field(static_cast<std::size_t>(m) + 1))) loaded.include |= std::uint64_t{1} << m;
  }
  if (r.ScanFor("BOOLEANS") && r.Next("BOOLEANS") && r.NextKeyed("Test_flags")) {
    for (std::size_t i = 0; i < std::size(kFlagKeys); ++i) loaded.job.*kFlagKeys[i].member = StartsWithY(r.Field(i + 1));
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
      if (stored(table[i]) && name == table[i].symbol) index = i;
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
void CheckDValLine(SizingReader& r, const SizingState& job, const JobValueRow& entry, DValTextRead read,
                   DValRecord& out) {
  const DVal dv = job.*entry.dval;
  const std::string_view name = entry.symbol;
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
    if (std::string problem = DValValueProblem(v.mks, v.units, dv, EntryRangeOf(entry.dval)); !problem.empty()) {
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

void CheckRValLine(SizingReader& r, const SizingState& job, const JobValueRow& entry, RValTextRead read,
                   RValRecord& out) {
  const RVal rv = job.*entry.rval;
  if (!read.ok) {
    r.Fail(entry.symbol, FieldText(r.Fields(), read.field) + " is not a number as this field needs");
    return;
  }
  RValRecord& v = read.record;
  const RValRecord current = RVgetRecord(rv);
  // The relative density is also the operating point's result for every gas (any
  // value a gas has), and like Z it is recomputed after the load: only the values a
  // user types are held to their limits.
  const bool recomputed = current.io == IOMode::fOUT || entry.rval == &SizingState::RV_Gr;
  if (!recomputed) {
    if (std::string problem = RValValueProblem(v.value, rv, EntryRangeOf(entry.rval)); !problem.empty()) {
      r.Fail(entry.symbol, QuotedText(v.valText) + ": " + problem);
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

bool IsStored(const JobValueRow& row) { return row.stored; }

// Checks a value line and, when it passes, puts its record into the job's value.
void ReadValueLine(SizingReader& r, SizingState& job, const JobValueRow& row) {
  if (row.dval) {
    DValRecord record;
    CheckDValLine(r, job, row, uDVreadCDT(r.Fields(), job.*row.dval), record);
    if (!r.Failed()) uDVrestore(record, job.*row.dval);
  } else {
    RValRecord record;
    CheckRValLine(r, job, row, RVreadCDT(r.Fields(), job.*row.rval), record);
    if (!r.Failed()) RVrestore(record, job.*row.rval);
  }
}

// The value lines of a section, each matched by its name.
template <std::size_t N>
void ReadValueLines(SizingReader& r, SizingState& job, std::string_view section, const std::array<JobValueRow, N>& table) {
  if (!r.ScanFor(section)) return;
  const auto count = static_cast<std::size_t>(std::count_if(table.begin(), table.end(), IsStored));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < count && r.Next(section); ++i) {
    const int k = MatchName(r, table, i, section, seen, IsStored);
    if (k < 0) return;
    ReadValueLine(r, job, table[static_cast<std::size_t>(k)]);
  }
}

void ReadNotes(SizingReader& r, SizingState& job) {
  if (!r.ScanFor("NOTES") || !r.Next("NOTES", kNotesLineMax)) return;
  if (!r.Text(r.Line(), "NOTES")) return;
  job.Notes = CutText(DecodeNotes(r.Line()), kNotesLen);
}

// A check of a gas record's value against the range of the job value it stands for,
// in that value's display units.
RecordChecks::Check DValCheck(const SizingState& job, DVal SizingState::*member) {
  return [&job, member](double mks) {
    const DVal dv = job.*member;
    const std::string problem = DValValueProblem(mks, uDVgetUnits(dv), dv, EntryRangeOf(member));
    return problem.empty() ? problem : "the value " + FullForm(mks, 6) + " (MKS): " + problem;
  };
}

RecordChecks GasRecordChecks(const SizingState& job) {
  RecordChecks checks;
  checks.baseTemperature = DValCheck(job, &SizingState::DV_Tbase);
  checks.basePressure = DValCheck(job, &SizingState::DV_Pbase);
  checks.criticalTemperature = DValCheck(job, &SizingState::DV_Tc);
  checks.criticalPressure = DValCheck(job, &SizingState::DV_Pc);
  checks.molarMass = DValCheck(job, &SizingState::DV_Mr);
  checks.acentricFactor = [&job](double w) {
    return RValValueProblem(w, job.RV_W, EntryRangeOf(&SizingState::RV_W));
  };
  checks.fraction = [](double x) {
    const EntryRange range = MoleFractionRange();
    return x >= range.low && x <= range.high ? std::string() : "the mole fraction must be between 0 and 1.";
  };
  return checks;
}

// Reads the gas records into the job's natural gas and generic gas.
void ReadGases(SizingReader& r, SizingState& job) {
  if (!r.ScanFor("GAS")) return;
  const RecordChecks checks = GasRecordChecks(job);
  MixInputs mix;
  GasInputs gas;
  r.Take(ParseMixRecord(r.Lines(), mix, checks));
  if (!r.Failed()) r.Take(ParseGasRecord(r.Lines(), gas, checks));
  if (r.Failed()) return;
  ApplyMixRecord(mix, job.GasMix);
  ApplyGasRecord(gas, job.GenGas);
}

// Reads the whole file into a copy of the job; the outcome says where it stopped.
ReadOutcome ReadSizingFile(SizingReader& r, LoadedJob& loaded) {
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
  SizingState& job = loaded.job;
  ReadStrings(r, job);
  ReadGases(r, job);
  ReadEnumerations(r, job);
  ReadSetsAndBooleans(r, loaded);
  ReadValueLines(r, job, "DVALS", kJobDValRows);
  ReadValueLines(r, job, "RVALS", kJobRValRows);
  ReadNotes(r, job);
  r.ScanFor("END");
  return r.Outcome();
}

// What follows from a file: the base conditions, the absolute pressures, the meter's
// inside diameter and working pressure (not stored: the meter's follow-up gives them,
// as a selection does) and the operating point.
void FinishLoadedJob(SizingState& job) {
  job.GraphStale = true;
  BaseUpdate(job);
  GaugeToAbsolute(job);
  MeterFollowUp(job);
  PointCalc(job);
}

std::string Message(std::string_view fileName, const ReadProblem& p) {
  std::string text = QuotedText(fileName, kWholeText);
  text += p.line > 0 ? ", line " + std::to_string(p.line) : std::string(", at its end");
  if (!p.field.empty()) text += ", " + p.field;
  return text + ": " + p.what;
}
}  // namespace

bool WriteSizingFile(const SizingState& s, std::ostream& out) {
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

WriteResult SaveSizingFile(SizingState& s, std::string_view path, Durability durability) {
  const WriteResult result =
      WriteFileAtomically(path, [&s](std::ostream& out) { return WriteSizingFile(s, out); }, durability);
  if (result) ++s.Revision;
  return result;
}

LoadResult LoadSizingStream(SizingState& s, std::istream& in, std::string_view fileName) {
  SizingReader reader(in);
  if (reader.Lines().Oversized())
    return {false, false, QuotedText(fileName, kWholeText) + ": the file is larger than any sizing file (over 16 MiB)"};
  if (reader.Lines().Unreadable()) return {false, false, QuotedText(fileName, kWholeText) + ": the file cannot be read"};
  // The file is read into a copy of the job and what follows from it computed there: a
  // file refused (or a program fault on the way) leaves the job exactly as it was.
  LoadedJob loaded{s};
  const ReadOutcome outcome = ReadSizingFile(reader, loaded);
  if (!outcome) return {false, reader.NamesAnotherVersion(), Message(fileName, outcome.problem)};
  FinishLoadedJob(loaded.job);
  s = loaded.job;
  UPrefs().IncludeMeters = loaded.include;
  return {};
}

LoadResult LoadQV4file(SizingState& s, std::string_view path) {
  const std::string file(path);
  const std::string named = QuotedText(file, kWholeText);
  if (const std::string problem = NotAFileProblem(file); !problem.empty()) return {false, false, named + ": " + problem};
  std::ifstream in{file, std::ios::binary};
  if (!in) return {false, false, named + ": cannot be opened: " + std::strerror(errno)};
  return LoadSizingStream(s, in, path);
}

void GenerateFileName(const SizingState& s, bool withDate, std::string& name) {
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
