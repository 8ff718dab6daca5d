#include "gas/gas_records.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "gas/gerg2008.h"
#include "gas/mix_engine.h"
#include "gas/zmethods.h"
#include "values/fmt.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/text.h"
#include "values/unit_factors.h"

namespace qv4 {

namespace {

// Older records name GERG-2008 by its former identifier.
constexpr std::string_view kOlderZMethodIdentifiers =
    "IdealGasLaw,SKatz,PengR,RKwong,SgergGCN,SgergHCN,SgergGHC,SgergGHN,AGA8detailed,"
    "AGA8primary,AGA8turbo,Gerg04detailed,NX19m,";
constexpr std::string_view kFlagNames = "NO,YES,";
// Format marks of the two records (the line before GMIX_START and GGAS_START).
constexpr char kMixRecordFormat = '4';
constexpr char kGasRecordFormat = '0';

// US value per MKS value, by MKS unit text (K is handled apart: it has an offset).
struct UnitPair {
  std::string_view mks;
  double factor;
};
constexpr UnitPair kUsFactors[] = {
    {"j/kmole", 0.0004299226139294927},  {"j/kg", 0.0004299226139294927},
    {"pa", 0.00014503773773020924},      {"pa*s", 1000.0},
    {"K/pa", 12410.563127702999},        {"m/s", 3.28083989501312},
    {"j/kg*K", 0.00023884589662749592},  {"kg/m3", 0.06242796057614},
    {"kmole/m3", 0.06242796057614},      {"j/m3", 2.6839191993183404e-05},
    {"j", 0.000947817120313317},
};

PropTag Tag(int i) { return static_cast<PropTag>(i); }

// A fixed text field up to its first NUL.
template <std::size_t N>
std::string_view Text(const std::array<char, N>& field) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return std::string_view(field.data(), n);
}

// One property line: ",<letters>[<tag>],<mks>,<mks unit>,<us>,<us unit>".
void WritePropertyLine(std::ostream& out, std::string_view letters, int tag, double mks) {
  const PropTag t = Tag(tag);
  std::string format(",");
  format += letters;
  format += "[%s],%r,%s,%r,%s\\n";
  FmtToFile(out, format, PropTagIdentifier(t), mks, PropTagUnitSI(t), PropertyToUS(t, mks),
            PropTagUnitUS(t));
}

template <typename Block>
void WriteSection(std::ostream& out, std::string_view title, std::string_view letters,
                  const Block& block, int firstTag, int lastTag, int blockFirstTag) {
  FmtToFile(out, "%s\\n", title);
  for (int tag = firstTag; tag <= lastTag; ++tag)
    WritePropertyLine(out, letters, tag, block[static_cast<std::size_t>(tag - blockFirstTag)]);
}

// ---- Reading ----


// The text after the n-th comma: a text written last on its line may hold commas.
std::string_view Rest(std::string_view line, std::size_t n) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  return line.substr(start);
}

// Control characters (but tab) do not belong in a text line: a binary or damaged file.
bool HasControlCharacter(std::string_view text) {
  for (char c : text)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return true;
  return false;
}

// One record being read: the counted lines, the record's name for messages and the
// line that ends it, and the first problem met.
class RecordReader {
public:
  RecordReader(RecordLines& lines, std::string_view record, std::string_view endKey)
      : lines_(lines), record_(record), endKey_(endKey) {}

  bool Failed() const { return !outcome_.ok; }
  const ReadOutcome& Outcome() const { return outcome_; }
  const std::string& Line() const { return lines_.Line(); }
  std::string_view Field(std::size_t n) const { return fields_[n]; }

  // Records the first problem (at the current line, or at line); later ones are not
  // looked at.
  bool Fail(std::string_view field, std::string what) { return FailAt(lines_.Ended() ? 0 : lines_.Number(), field, std::move(what)); }
  bool FailAt(int line, std::string_view field, std::string what) {
    if (outcome_.ok) outcome_ = ReadOutcome::Failed(line, std::string(record_) + " " + std::string(field), std::move(what));
    return false;
  }
  int LineNumber() const { return lines_.Number(); }

  // The next line, split; false at the end of the input.
  bool Next(std::string_view what) {
    if (Failed()) return false;
    if (!lines_.Next()) return Fail(what, "the file ends here");
    fields_.Split(lines_.Line());
    return true;
  }

  // Reads lines until one whose field 0 is key; the record's end line or the end of the
  // input first is a problem.
  bool ScanFor(std::string_view key) {
    if (Failed()) return false;
    while (lines_.Next()) {
      fields_.Split(lines_.Line());
      if (fields_[0] == key) return true;
      if (!endKey_.empty() && fields_[0] == endKey_) return Fail(key, "the " + std::string(key) + " line is missing before " + std::string(endKey_));
    }
    return Fail(key, "the file ends before the " + std::string(key) + " line");
  }

  // Field n of the current line as a number; required finite for an input. what names
  // the field (a text, or a function that makes it only when a problem needs it).
  template <typename What>
  bool Number(std::size_t n, const What& what, double& value, bool input) {
    if (Failed()) return false;
    const std::string_view text = TrimBlanks(fields_[n]);
    double v = 0.0;
    if (!FullFormToReal(text, v)) return Fail(Name(what), QuotedText(fields_[n]) + " is not a number");
    if (input && !std::isfinite(v)) return Fail(Name(what), "the value is not a finite number");
    value = v;
    return true;
  }
  static std::string Name(std::string_view what) { return std::string(what); }
  template <typename Make>
  static std::string Name(const Make& make) requires std::invocable<Make> { return make(); }

  // An input value with its own physical test and the caller's check.
  template <typename What, typename Physical>
  bool Input(std::size_t n, const What& what, double& value, Physical physical, std::string_view expected,
             const RecordChecks::Check& check) {
    if (!Number(n, what, value, true)) return false;
    if (!physical(value))
      return Fail(Name(what), "the value " + std::string(TrimBlanks(fields_[n]).substr(0, 40)) + " " + std::string(expected));
    if (!check || Failed()) return !Failed();
    const std::string problem = check(value);
    return problem.empty() || Fail(Name(what), problem);
  }
  bool Checked(std::string_view what, double value, const RecordChecks::Check& check) {
    return CheckedAt(lines_.Number(), what, value, check);
  }
  bool CheckedAt(int line, std::string_view what, double value, const RecordChecks::Check& check) {
    if (!check || Failed()) return !Failed();
    const std::string problem = check(value);
    return problem.empty() || FailAt(line, what, problem);
  }

  // A text field without control characters.
  bool Text(std::string_view text, std::string_view what) {
    return !HasControlCharacter(text) || Fail(what, "the text holds control characters");
  }

private:
  RecordLines& lines_;
  std::string_view record_;
  std::string_view endKey_;
  LineFields fields_;
  ReadOutcome outcome_;
};

// Index of a values-line field in its list, or a problem.
int ValuesLineItem(RecordReader& r, std::string_view list, std::size_t n, std::string_view what) {
  const int index = ListIndexOf(list, TrimBlanks(r.Field(n)));
  if (index < 0) r.Fail(what, QuotedText(r.Field(n)) + " is not one of " + std::string(list.substr(0, 80)));
  return index < 0 ? 0 : index;
}

const ListItems<kPropTagCount>& TagIdentifiers() {
  static const ListItems<kPropTagCount> ids(kPropTagIdentifiers);
  return ids;
}

const ListItems<kComponentCount>& ComponentNames() {
  static const ListItems<kComponentCount> names(kComponentNames);
  return names;
}

// The tag a property line names in field 1 ("I[Tc]" for letters "I"); a line without a
// name is the one its position gives. None for a name that is not of this section.
std::optional<int> PropertyLineTag(std::string_view field, std::string_view letters, int position) {
  if (field.empty()) return position;
  std::string_view id = field;
  if (!id.starts_with(letters)) return std::nullopt;
  id.remove_prefix(letters.size());
  if (!id.starts_with('[') || !id.ends_with(']')) return std::nullopt;  // a lone "[" ends with no "]"
  id = id.substr(1, id.size() - 2);
  const int tag = TagIdentifiers().Find(id, position);
  if (tag < 0) return std::nullopt;
  return tag;
}

// Reads the count property lines of a section (tags first .. first + count - 1) into
// values, matching each line by the tag it names (by position when it names none).
// inputs marks the values the reader takes in (those must be finite).
template <std::size_t N>
void ReadProperties(RecordReader& r, std::string_view section, std::string_view letters, int first,
                    std::array<double, N>& values, std::uint64_t inputs, std::array<int, N>* lines = nullptr) {
  std::uint64_t seen = 0;
  for (int i = 0; i < static_cast<int>(N); ++i) {
    if (!r.Next(section)) return;
    const std::optional<int> tag = PropertyLineTag(r.Field(1), letters, first + i);
    if (!tag || *tag < first || *tag >= first + static_cast<int>(N)) {
      r.Fail(section, QuotedText(r.Field(1)) + " is not a property of this section");
      return;
    }
    const int k = *tag - first;
    if (seen & (std::uint64_t{1} << k)) {
      r.Fail(section, QuotedText(r.Field(1)) + " appears twice");
      return;
    }
    seen |= std::uint64_t{1} << k;
    if (!r.Number(2, [&] { return std::string(letters) + "[" + std::string(TagIdentifiers()[*tag]) + "]"; },
                  values[static_cast<std::size_t>(k)], (inputs >> k) & 1))
      return;
    if (lines) (*lines)[static_cast<std::size_t>(k)] = r.LineNumber();
  }
}

// The base or flowing point of a state section: Tt and Pp are the inputs, checked as
// physical and by the caller's checks.
template <std::size_t N>
bool ReadStatePoint(RecordReader& r, std::string_view section, std::string_view letters, std::array<double, N>& block,
                    double& t, double& p, const RecordChecks::Check& tCheck, const RecordChecks::Check& pCheck) {
  std::array<int, N> lines{};
  if (!r.ScanFor(section)) return false;
  ReadProperties(r, section, letters, kStateFirstTag, block, 3, &lines);
  if (r.Failed()) return false;
  t = block[0];
  p = block[1];
  const std::string tWhat = std::string(letters) + "[Tt]", pWhat = std::string(letters) + "[Pp]";
  if (!(t > 0.0)) return r.FailAt(lines[0], tWhat, "the temperature is not above 0 K");
  if (!(p >= 0.0)) return r.FailAt(lines[1], pWhat, "the pressure is negative");
  return r.CheckedAt(lines[0], tWhat, t, tCheck) && r.CheckedAt(lines[1], pWhat, p, pCheck);
}

// Reads count keyed lines (the key in field keyField) in any order; a line without a key
// is taken by position. rests[i] receives the text of key i's line from field restFrom
// on, lines[i] its line number.
bool ReadKeyedLines(RecordReader& r, std::string_view section, std::size_t keyField,
                    std::span<const std::string_view> keys, std::span<std::string> rests, std::size_t restFrom,
                    std::span<int> lines) {
  std::vector<bool> seen(keys.size(), false);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!r.Next(section)) return false;
    const std::string_view key = r.Field(keyField);
    std::size_t k = i;
    if (!key.empty()) {
      k = 0;
      while (k < keys.size() && keys[k] != key) ++k;
      if (k == keys.size()) return r.Fail(section, QuotedText(key) + " is not a line of this section");
    }
    if (seen[k]) return r.Fail(section, QuotedText(keys[k]) + " appears twice");
    seen[k] = true;
    rests[k] = std::string(Rest(r.Line(), restFrom));
    lines[k] = r.LineNumber();
  }
  return true;
}

// ---- Mixture record, part by part ----

void WriteSlate(std::ostream& out, const MixRecord& m) {
  static const ListItems<kComponentCount> symbols(kComponentSymbols);
  static const ListItems<kSpeciesCount> species(kGergSpeciesNames);
  FmtToFile(out, "\\nSLATE,\\nName,%s\\n", Text(m.name));
  FmtToFile(out, "Gas,Symbol,S[],X[],Xz[],NZz[]\\n");
  for (int i = 0; i < kComponentCount; ++i) {
    FmtToFile(out, "%s,%s,%r,%r,", ComponentNames()[i], symbols[i],
              m.raw[i], m.normalised[i]);
    if (m.z_method == ZMethod::AGA8detailed) {
      if (i < kSpeciesCount)
        FmtToFile(out, "%r,%b,\\n", m.eos_composition[i], m.species_present[i]);
      else
        FmtToFile(out, "0.0,NO\\n");
    } else if (m.z_method == ZMethod::GergDetailed) {
      if (kGergOneToOne[i]) {
        const int s = SlateToGergSpecies[i];
        FmtToFile(out, "%r,%b,\\n", m.eos_composition[s], m.species_present[s]);
      } else {
        FmtToFile(out, "0.0,NO\\n");
      }
    } else {
      FmtToFile(out, "\\n");
    }
  }
  if (m.z_method == ZMethod::GergDetailed) {
    FmtToFile(out, "Gerg08 Species gX[]\\n");
    for (int s = 0; s < kSpeciesCount; ++s)
      FmtToFile(out, ",%s,%r,%b\\n", species[s], m.eos_composition[s],
                m.species_present[s]);
  }
}

void WriteEosInternal(std::ostream& out, Mix mix, const MixRecord& m) {
  FmtToFile(out, "EOS_INTERNAL\\n");
  switch (m.z_method) {
    case ZMethod::IdealGasLaw: FmtToFile(out, ",IdealGasLaw no persistant storage\\n"); break;
    case ZMethod::SKatz: FmtToFile(out, ",Standing-Katz no persistant storage\\n"); break;
    case ZMethod::PengR: FmtToFile(out, ",Peng-Robinson no persistant storage\\n"); break;
    case ZMethod::RKwong: FmtToFile(out, ",Redlich-Kwong no persistant storage\\n"); break;
    case ZMethod::SgergGCN:
    case ZMethod::SgergHCN:
    case ZMethod::SgergGHC:
    case ZMethod::SgergGHN:
      FmtToFile(out, ",HNch,%r\\n", m.eos_composition[0]);
      FmtToFile(out, ",virB,%r\\n", m.eos_composition[1]);
      FmtToFile(out, ",virC,%r\\n", m.eos_composition[2]);
      break;
    case ZMethod::AGA8detailed: {
      // This system keeps no AGA-8 work area: its values are written as zero.
      const double zero = 0.0;
      FmtToFile(out, ",Told,%r\\n", zero);
      FmtToFile(out, ",K3,%r\\n", zero);
      FmtToFile(out, ",vB,%r\\n", zero);
      for (unsigned u = 1; u <= 18; ++u) FmtToFile(out, ",Bstar[%u],%r\\n", u, zero);
      for (unsigned u = 13; u <= 58; ++u) FmtToFile(out, ",Cstar[%u],%r,CT[%u],%r\\n", u, zero, u, zero);
      break;
    }
    case ZMethod::AGA8primary: FmtToFile(out, ",AGA8primary no persistant storage\\n"); break;
    case ZMethod::AGA8turbo: FmtToFile(out, ",AGA8turbo no persistant storage\\n"); break;
    case ZMethod::GergDetailed: {
      const GergWork* w = GergWorkOf(mix);
      const GergWork none{};
      if (!w) w = &none;
      FmtToFile(out, ",gTau,%r\\n", w->tau);
      FmtToFile(out, ",gDelta,%r\\n", w->delta);
      FmtToFile(out, ",gW,%r\\n", w->gW);
      FmtToFile(out, ",pPc,%r,_pa?_\\n", w->pPc);
      FmtToFile(out, ",pDc,%r,_kmole/m3?_\\n", w->pDc);
      FmtToFile(out, ",pTc,%r,K\\n", w->pTc);
      break;
    }
    case ZMethod::NX19m: FmtToFile(out, ",NX-19 no persistant storage\\n"); break;
  }
}

}  // namespace

double PropertyToUS(PropTag tag, double mks) {
  const std::string_view unit = PropTagUnitSI(tag);
  if (unit == "K") return KelvinToFahrenheit(mks);
  for (const UnitPair& pair : kUsFactors)
    if (pair.mks == unit) return mks * pair.factor;
  return mks;  // kg/kmole and the tags without a unit
}

bool WriteMixCSV(Mix mix, std::ostream& out) {
  const MixRecord* rec = MixData(mix);
  if (!rec) return false;
  const MixRecord& m = *rec;
  FmtToFile(out, "\\n%c\\nGMIX_START\\n", kMixRecordFormat);
  FmtToFile(out,
            "Tbase,Pbase,Z method,H method,Gas data source,Z rounding,Wet basis heating value,"
            "HTcOverride,ThermoEnable,SgergRtp\\n");
  FmtToFile(out, "%r,%r,", At(m.base, PropTag::Tt), At(m.base, PropTag::Pp));
  FmtToFile(out, "%s,%s,%s,%b,%b,", ZMethodIdentifier(m.z_method), HMethodIdentifier(m.h_method),
            GasDataSourceIdentifier(m.data_source), m.z_rounding, m.wet_basis);
  FmtToFile(out, "%b,%b,%s\\n", m.htc_override, m.thermo_enable,
            SgergRefTPIdentifier(m.reference_code));
  FmtToFile(out, "OVRRD\\n");
  WriteSlate(out, m);
  WriteSection(out, "GROSS", "G", m.gross, 42, 50, kGrossFirstTag);
  WriteSection(out, "IDEAL", "I", m.ideal, 0, 7, kIdealFirstTag);
  WriteSection(out, "AIR", "Air", m.air, 17, 23, kStateFirstTag);
  WriteSection(out, "BASE", "B", m.base, 17, 23, kStateFirstTag);
  WriteSection(out, "NORMAL", "N", m.normal, 17, 23, kStateFirstTag);
  WriteSection(out, "FLOWING", "F", m.flowing, 17, 23, kStateFirstTag);
  WriteSection(out, "SREF", "Sref", m.reference, 37, 41, kReferenceFirstTag);
  WriteSection(out, "HEAT", "H", m.heat, 17, 36, kHeatFirstTag);
  WriteSection(out, "THERMO", "Th", m.thermo, 8, 18, kThermoFirstTag);
  WriteEosInternal(out, mix, m);
  FmtToFile(out, ",Omens,%n\\n", m.omens);
  FmtToFile(out, "GMIX_END\\n");
  return true;
}

void SettleMix(Mix mix, double p, double t) {
  MixRecord* m = MixData(mix);
  if (!m) throw InternalError("GAS1", 1, "GAS1.SettleMix() invalid mix");
  m->dirty = m->flowing_stale = true;
  MixGetFlowing(PropTag::Z, p, t, mix);
}

ReadOutcome ParseMixRecord(RecordLines& lines, MixInputs& in, const RecordChecks& checks) {
  RecordReader r(lines, "GMIX", "GMIX_END");
  r.ScanFor("GMIX_START");
  r.Next("column header");
  if (r.Next("values line")) {
    r.Input(0, "Tbase", in.tbase, [](double t) { return t >= kAirTmin && t <= kAirTmax; },
            "K lies outside 273.15 to 298.15 K", checks.baseTemperature);
    r.Input(1, "Pbase", in.pbase, [](double p) { return p >= kAirPmin && p <= kAirPmax; },
            "Pa lies outside 71705 to 110316 Pa", checks.basePressure);
    const std::string_view zName = TrimBlanks(r.Field(2));
    int z = ListIndexOf(kZMethodIdentifiers, zName);
    if (z < 0) z = ListIndexOf(kOlderZMethodIdentifiers, zName);
    if (z < 0 || !MethodInstalled(static_cast<ZMethod>(z)))
      r.Fail("Z method", QuotedText(zName) + " is not an equation of state this program evaluates");
    in.zMethod = static_cast<ZMethod>(z < 0 ? 0 : z);
    in.hMethod = static_cast<HMethod>(ValuesLineItem(r, kHMethodIdentifiers, 3, "H method"));
    in.dataSource = static_cast<GasDataSource>(ValuesLineItem(r, kGasDataSourceIdentifiers, 4, "data source"));
    // The test set carries no component data: a mixture cannot be computed with it.
    if (in.dataSource == GasDataSource::GasDataTest) r.Fail("data source", "\"GasDataTest\" holds no component data");
    in.zRounding = ValuesLineItem(r, kFlagNames, 5, "Z rounding") == 1;
    in.wetBasis = ValuesLineItem(r, kFlagNames, 6, "wet basis") == 1;
    in.htcOverride = ValuesLineItem(r, kFlagNames, 7, "HTcOverride") == 1;
    in.thermoEnable = ValuesLineItem(r, kFlagNames, 8, "ThermoEnable") == 1;
    in.referenceCode = static_cast<SgergRefTP>(ValuesLineItem(r, kSgergRefTPIdentifiers, 9, "SgergRtp"));
  }

  r.ScanFor("OVRRD");
  r.ScanFor("SLATE");
  if (r.Next("name") && r.Field(0) != "Name") r.Fail("name", "the Name line is missing");
  if (!r.Failed()) {
    const std::string_view name = Rest(r.Line(), 1);
    in.name = std::string(name.substr(0, FittingBytes(name, kMixNameLength)));
    r.Text(in.name, "name");
  }
  r.Next("column header");
  std::array<bool, kComponentCount> seen{};
  for (int i = 0; i < kComponentCount && !r.Failed(); ++i) {
    if (!r.Next("slate")) break;
    int c = i;
    if (!r.Field(0).empty()) c = ComponentNames().Find(r.Field(0), i);
    if (c < 0) {
      r.Fail("slate", QuotedText(r.Field(0)) + " is not a component");
      break;
    }
    const auto what = [c] { return "mole fraction of " + std::string(ComponentNames()[c]); };
    if (seen[static_cast<std::size_t>(c)]) {
      r.Fail(what(), "the component appears twice");
      break;
    }
    seen[static_cast<std::size_t>(c)] = true;
    double& x = in.raw[static_cast<std::size_t>(c)];
    r.Input(2, what, x, [](double v) { return v >= 0.0; }, "is negative", checks.fraction);
  }
  if (!r.Failed() && SlateIsAllZero(in.raw))
    r.Fail("slate", (in.name.empty() ? std::string("the mixture") : "the mixture " + QuotedText(in.name)) + ": " +
                        kAllZeroSlateProblem);

  if (r.ScanFor("GROSS")) ReadProperties(r, "GROSS", "G", kGrossFirstTag, in.gross, 0);
  // The flowing section's first two lines are the saved flowing point.
  StateBlock flowing{};
  ReadStatePoint(r, "FLOWING", "F", flowing, in.flowingT, in.flowingP, checks.flowingTemperature,
                 checks.flowingPressure);
  if (r.ScanFor("SREF")) ReadProperties(r, "SREF", "Sref", kReferenceFirstTag, in.reference, 0);
  // An overridden temperature of the heating values is kept in the heating section.
  if (in.htcOverride && !r.Failed()) {
    HeatBlock heat{};
    constexpr std::uint64_t kThc = std::uint64_t{1} << (Index(PropTag::THc) - kHeatFirstTag);
    if (r.ScanFor("HEAT")) ReadProperties(r, "HEAT", "H", kHeatFirstTag, heat, kThc);
    in.htc = At(heat, PropTag::THc);  // refused with the record when its line was not read
  }
  r.ScanFor("GMIX_END");
  return r.Outcome();
}

void ApplyMixRecord(const MixInputs& in, Mix mix) {
  MixRecord& m = *MixData(mix);
  m.htc_override = in.htcOverride;
  SetTbase0(in.tbase, mix);
  SetPbase0(in.pbase, mix);
  m.z_method = in.zMethod;
  m.h_method = in.hMethod;
  m.data_source = in.dataSource;
  m.z_rounding = in.zRounding;
  m.wet_basis = in.wetBasis;
  m.thermo_enable = in.thermoEnable;
  m.reference_code = in.referenceCode;
  MixSetName(in.name, mix);
  m.raw = in.raw;
  Normalize0(mix);
  m.gross = in.gross;
  m.reference = in.reference;
  if (in.htcOverride) At(m.heat, PropTag::THc) = in.htc;
  m.dirty = m.flowing_stale = true;
  MixUpdate(mix);
  MixGetFlowing(PropTag::Z, in.flowingP, in.flowingT, mix);
}

ReadOutcome ReadMixCSV(Mix mix, std::istream& in) {
  if (!MixData(mix)) throw InternalError("GAS1", 1, "GAS1.ReadMixCSV() invalid mix");
  RecordLines lines(in);
  MixInputs inputs;
  const ReadOutcome outcome = ParseMixRecord(lines, inputs);
  if (outcome) ApplyMixRecord(inputs, mix);
  return outcome;
}

bool WriteGasCSV(GGas gas, std::ostream& out) {
  const GGasRecord* rec = GasData(gas);
  if (!rec) return false;
  const GGasRecord& g = *rec;
  FmtToFile(out, "\\n%c\\nGGAS_START\\n", kGasRecordFormat);
  FmtToFile(out, "IDENT\\n");
  FmtToFile(out, ",GasSymbol,%s\\n", Text(g.symbol));
  FmtToFile(out, ",GasCASnum,%s\\n", Text(g.cas));
  FmtToFile(out, ",GasISOnum,%s\\n", Text(g.iso));
  FmtToFile(out, ",GasName,%s\\n", Text(g.name));
  FmtToFile(out, ",GasMformula,%s\\n", Text(g.formula));
  FmtToFile(out, ",GasSformula,%s\\n", Text(g.structure));
  FmtToFile(out, ",GasSynonyms,%s\\n", Text(g.synonyms));
  FmtToFile(out, ",EqnOfState,%s\\n", Text(g.eos_name));
  FmtToFile(out, ",Thermo, \\n");
  WriteSection(out, "IDEAL", "I", g.ideal, 0, 7, kIdealFirstTag);
  WriteSection(out, "AIR", "Air", g.air, 17, 23, kStateFirstTag);
  WriteSection(out, "BASE", "B", g.base, 17, 23, kStateFirstTag);
  WriteSection(out, "NORMAL", "N", g.normal, 17, 23, kStateFirstTag);
  WriteSection(out, "FLOWING", "F", g.flowing, 17, 23, kStateFirstTag);
  WriteSection(out, "THERMO", "Th", g.thermo, 8, 18, kThermoFirstTag);
  FmtToFile(out, "GGAS_END\\n");
  return true;
}

void SettleGas(GGas gas, double p, double t) {
  GGasRecord* g = GasData(gas);
  if (!g) throw InternalError("GAS2", 0, "GAS2.SettleGas() invalid GGas");
  g->ideal_changed = g->base_changed = true;
  GasUpdate(gas);
  GetGasFlowing(PropTag::Z, p, t, gas);
}

namespace {

template <std::size_t N>
void StoreText(std::array<char, N>& field, std::string_view text) {
  field.fill('\0');
  text = text.substr(0, FittingBytes(text, N));
  for (std::size_t i = 0; i < text.size(); ++i) field[i] = text[i];
}

constexpr std::string_view kIdentityKeys[] = {"GasSymbol", "GasCASnum", "GasISOnum", "GasName", "GasMformula",
                                              "GasSformula", "GasSynonyms", "EqnOfState", "Thermo"};
constexpr std::size_t kIdentityLengths[] = {32, 32, 32, 64, 32, 64, 64, 32, 32};

}  // namespace

ReadOutcome ParseGasRecord(RecordLines& lines, GasInputs& in, const RecordChecks& checks) {
  RecordReader r(lines, "GGAS", "GGAS_END");
  r.ScanFor("GGAS_START");
  r.ScanFor("IDENT");
  // Identity texts are the rest of their line: names such as "Redlich-Kwong,
  // Wichert-Aziz" hold a comma.
  std::array<int, 9> textLines{};
  if (ReadKeyedLines(r, "IDENT", 1, kIdentityKeys, in.texts, 2, textLines)) {
    for (std::size_t i = 0; i < in.texts.size() && !r.Failed(); ++i) {
      in.texts[i].resize(FittingBytes(in.texts[i], kIdentityLengths[i]));
      if (HasControlCharacter(in.texts[i])) r.FailAt(textLines[i], kIdentityKeys[i], "the text holds control characters");
    }
  }
  int method = 0;
  if (!r.Failed()) {
    // Only the ideal-gas law and Peng-Robinson are evaluated for a generic gas.
    if (!FieldIndexOf(method, "|", in.texts[7], kGasZMethodTexts) ||
        (method != static_cast<int>(GasZMethod::ZIdeal) && method != static_cast<int>(GasZMethod::ZPengR)))
      r.FailAt(textLines[7], "EqnOfState",
               QuotedText(in.texts[7]) + " is not an equation of state this program evaluates for a generic gas");
  }
  in.zMethod = static_cast<GasZMethod>(method);

  std::array<int, 8> idealLines{};
  if (r.ScanFor("IDEAL")) ReadProperties(r, "IDEAL", "I", kIdealFirstTag, in.ideal, 0xFF, &idealLines);
  if (!r.Failed()) {
    struct Positive {
      PropTag tag;
      const RecordChecks::Check* check;
    };
    const Positive positive[] = {{PropTag::Tc, &checks.criticalTemperature}, {PropTag::Pc, &checks.criticalPressure},
                                 {PropTag::Mr, &checks.molarMass}, {PropTag::Mu, nullptr}, {PropTag::kP, nullptr}};
    for (const Positive& v : positive) {
      const std::string what = "I[" + std::string(PropTagIdentifier(v.tag)) + "]";
      const double x = At(in.ideal, v.tag);
      const int line = idealLines[static_cast<std::size_t>(Index(v.tag) - kIdealFirstTag)];
      if (!(x > 0.0)) {
        r.FailAt(line, what, "the value must be above 0");
        break;
      }
      if (v.check && !r.CheckedAt(line, what, x, *v.check)) break;
    }
    r.CheckedAt(idealLines[Index(PropTag::cW) - kIdealFirstTag], "I[cW]", At(in.ideal, PropTag::cW),
                checks.acentricFactor);
  }
  StateBlock block{};
  ReadStatePoint(r, "BASE", "B", block, in.baseT, in.baseP, checks.baseTemperature, checks.basePressure);
  ReadStatePoint(r, "FLOWING", "F", block, in.flowingT, in.flowingP, checks.flowingTemperature, checks.flowingPressure);
  r.ScanFor("GGAS_END");
  return r.Outcome();
}

void ApplyGasRecord(const GasInputs& in, GGas gas) {
  GGasRecord& g = *GasData(gas);
  StoreText(g.symbol, in.texts[0]);
  StoreText(g.cas, in.texts[1]);
  StoreText(g.iso, in.texts[2]);
  StoreText(g.name, in.texts[3]);
  StoreText(g.formula, in.texts[4]);
  StoreText(g.structure, in.texts[5]);
  StoreText(g.synonyms, in.texts[6]);
  StoreText(g.eos_name, in.texts[7]);
  StoreText(g.thermo_text, in.texts[8]);
  g.z_method = in.zMethod;
  g.ideal = in.ideal;
  At(g.base, PropTag::Tt) = in.baseT;
  At(g.base, PropTag::Pp) = in.baseP;
  g.ideal_changed = g.base_changed = true;
  GasUpdate(gas);
  At(g.flowing, PropTag::Tt) = in.flowingT;
  At(g.flowing, PropTag::Pp) = in.flowingP;
  UpdateGasProperties(g.flowing, g.z_method, g.ideal);
  g.flowing_recompute = false;
}

ReadOutcome GasReadCSV(GGas gas, std::istream& in) {
  if (!GasData(gas)) throw InternalError("GAS2", 0, "GAS2.GasReadCSV() invalid GGas");
  RecordLines lines(in);
  GasInputs inputs;
  const ReadOutcome outcome = ParseGasRecord(lines, inputs);
  if (outcome) ApplyGasRecord(inputs, gas);
  return outcome;
}

}  // namespace qv4
