#include "files/sizing_file.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "files/atomic_write.h"
#include "gas/gas_records.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "sizing/sizing_state.h"
#include "values/fmt.h"
#include "values/internal_error.h"
#include "values/text.h"

namespace qv4 {

const std::array<std::string_view, 39> kMeterFileNames = {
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

// ---- Writing ----

// A single-line text: a line break inside it would split the file's line.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int value) {
  return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)]
                                                          : std::string_view();
}

// Notes as one line: every line break (CR LF, or a lone CR or LF) becomes backslash-n.
std::string EncodeNotes(std::string_view notes) {
  std::string line;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const char c = notes[i];
    if (c == '\r' || c == '\n') {
      line += "\\n";
      if (c == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  return line;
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

class FileReader {
public:
  explicit FileReader(std::istream& in) : in_(in) {}

  const std::string& Next(std::size_t capacity = kRecordLineMax) {
    if (!ReadRecordLine(in_, line_, capacity)) line_.clear();
    return line_;
  }
  const std::string& Line() const { return line_; }

  void ScanFor(std::string_view key) {
    while (ReadRecordLine(in_, line_)) {
      if (NthField(0, ",", line_) == key) return;
    }
    std::string text;
    FmtToStr(text, "QV4.LoadQV4file.ScanFor() file error -- missing %s", key);
    throw InternalError(text);
  }

  std::string Field(std::size_t n) const { return NthField(n, ",", line_); }

  // Everything after the key's comma, at most capacity characters: a text saved with
  // commas loads back whole.
  std::string AfterKey(std::size_t capacity) const {
    const std::size_t comma = line_.find(',');
    if (comma == std::string::npos) return {};
    return CutText(std::string_view(line_).substr(comma + 1), capacity);
  }

  std::istream& Stream() { return in_; }

private:
  std::istream& in_;
  std::string line_;
};

// The first item of names equal to field gives the value; otherwise 0 and a failure.
template <std::size_t N>
int LookUp(const std::array<std::string_view, N>& names, const std::string& field, bool& ok) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == field) return static_cast<int>(i);
  ok = false;
  return 0;
}

// An unsigned decimal; anything else reads as 0.
std::uint32_t ReadUnsigned(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 10) return 0;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(value);
}

bool StartsWithY(const std::string& field) { return !field.empty() && field[0] == 'Y'; }

void ReadStrings(FileReader& r, SizingState& s) {
  r.ScanFor("STRINGS");
  for (std::string* text : {&s.strEndUsr, &s.strlocatn, &s.strEPC, &s.strJobRef, &s.strTagNum,
                            &s.strQuote, &s.strContact, &s.cPipeMaterialStr, &s.cEndConnectionStr}) {
    r.Next();
    *text = r.AfterKey(kClientTextLen);
  }
  for (std::string* text : {&s.FreqStr, &s.RPMstr}) {
    r.Next();
    *text = r.AfterKey(kResultTextLen);
  }
  r.Next();
  s.Revision = ReadUnsigned(r.Field(1));
  r.Next();  // Class: the flange class is read from the enumerations
}

bool ReadEnumerations(FileReader& r, SizingState& s) {
  r.ScanFor("ENUMERATIONS");
  r.Next();
  r.Next();
  bool ok = true;
  s.fluid = static_cast<cFluid>(LookUp(kFluidNames, r.Field(1), ok));
  s.choice = static_cast<cChoice>(LookUp(kChoiceNames, r.Field(2), ok));
  s.meter = static_cast<cMeter>(LookUp(kMeterFileNames, r.Field(3), ok));
  s.endConnection = static_cast<cEndConnections>(LookUp(kEndConnectionFileNames, r.Field(4), ok));
  s.crn = static_cast<CRN>(LookUp(kCrnNames, r.Field(5), ok));
  s.material = static_cast<cPipeMaterial>(LookUp(kPipeMaterialNames, r.Field(6), ok));
  s.schedule = static_cast<cPipeSchedule>(LookUp(kPipeScheduleNames, r.Field(7), ok));
  s.flange = static_cast<FlangeRating>(LookUp(kFlangeRatingTexts, r.Field(9), ok));
  return ok;
}

void ReadSetsAndBooleans(FileReader& r, SizingState& s) {
  r.ScanFor("SETS");
  r.Next();
  r.Next();
  std::uint64_t include = 0;
  for (int m = 0; m < kMeterCount; ++m)
    if (StartsWithY(r.Field(static_cast<std::size_t>(m) + 1))) include |= std::uint64_t{1} << m;
  UPrefs().IncludeMeters = include;

  r.ScanFor("BOOLEANS");
  r.Next();
  r.Next();
  bool* flags[] = {&s.Hydro, &s.Xray, &s.HardTest, &s.PWHT, &s.NACE, &s.Fcal, &s.Mcerts};
  for (std::size_t i = 0; i < 7; ++i) *flags[i] = StartsWithY(r.Field(i + 1));
}

void ReadValues(FileReader& r, SizingState& s) {
  std::string name;
  r.ScanFor("DVALS");
  for (const NamedDVal& entry : JobDVals()) {
    if (!entry.stored) continue;
    uCDTstrToDV(name, r.Next(), s.*entry.value);
  }
  r.ScanFor("RVALS");
  for (const NamedRVal& entry : JobRVals()) CDTstrToRV(name, r.Next(), s.*entry.value);
}

void ReadNotes(FileReader& r, SizingState& s) {
  r.ScanFor("NOTES");
  std::string notes = r.Next(kNotesLineMax);
  EscapeNewlines(notes, false);
  s.Notes = CutText(notes, kNotesLen);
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

struct DValCopy {
  std::string text;
  bool valid = true;
};

class JobSnapshot {
public:
  JobSnapshot() : state_(Job()), include_(UPrefs().IncludeMeters) {
    for (const NamedDVal& entry : JobDVals()) {
      const DVal dv = state_.*entry.value;
      dvals_.push_back({uDVtoCDTstr(entry.name, dv), uDVgetRecord(dv).valid});
    }
    for (const NamedRVal& entry : JobRVals()) {
      const RVal rv = state_.*entry.value;
      rvals_.push_back({RVtoCDTstr(entry.name, rv), RVgetRecord(rv).valid});
    }
    CopyMixFields(gasMix_, *MixData(state_.GasMix));
    CopyMixFields(airMix_, *MixData(state_.AirMix));
    genGas_ = *GasData(state_.GenGas);
  }

  void Restore() const {
    Job() = state_;
    UPrefs().IncludeMeters = include_;
    std::string name;
    std::size_t i = 0;
    for (const NamedDVal& entry : JobDVals()) {
      const DVal dv = state_.*entry.value;
      uCDTstrToDV(name, dvals_[i].text, dv);
      uDVsetValid(dvals_[i++].valid, dv);
    }
    i = 0;
    for (const NamedRVal& entry : JobRVals()) {
      const RVal rv = state_.*entry.value;
      CDTstrToRV(name, rvals_[i].text, rv);
      RVsetValid(rvals_[i++].valid, rv);
    }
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
  std::vector<DValCopy> dvals_, rvals_;
  MixRecord gasMix_, airMix_;
  GGasRecord genGas_;
};

bool ReadSizingFile(std::istream& in) {
  FileReader r(in);
  const std::string& first = r.Next();
  if (first.empty() || first[0] != 'a') return false;
  SizingState& s = Job();
  bool ok = true;
  ReadStrings(r, s);
  r.ScanFor("GAS");
  if (!ReadMixCSV(s.GasMix, in)) ok = false;
  if (!GasReadCSV(s.GenGas, in)) ok = false;
  if (!ReadEnumerations(r, s)) ok = false;
  ReadSetsAndBooleans(r, s);
  ReadValues(r, s);
  ReadNotes(r, s);
  r.ScanFor("END");
  s.GraphStale = true;
  BaseUpdate();
  GaugeToAbsolute();
  PointCalc();
  return ok;
}

}  // namespace

bool WriteSizingFile(std::ostream& out) {
  const SizingState& s = Job();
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

bool SaveSizingFile(std::string_view path) {
  if (!WriteFileAtomically(path, WriteSizingFile)) return false;
  ++Job().Revision;
  return true;
}

bool LoadSizingStream(std::istream& in) {
  const JobSnapshot before;
  bool ok = false;
  try {
    ok = ReadSizingFile(in);
  } catch (...) {
    before.Restore();
    throw;
  }
  if (!ok) before.Restore();
  return ok;
}

bool LoadQV4file(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return false;
  return LoadSizingStream(in);
}

void GenerateFileName(bool withDate, std::string& name) {
  const SizingState& s = Job();
  auto cleaned = [](std::string_view text, std::size_t length) {
    std::string t(text);
    RemoveChars(std::string_view("\t\n\r !\"#$&*,./:;<>?\\^`|~"), t);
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
