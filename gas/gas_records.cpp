#include "gas/gas_records.h"

#include <istream>
#include <ostream>

#include "gas/gerg2008.h"
#include "gas/mix_engine.h"
#include "values/fmt.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/text.h"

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

// Reading state of one record: the stream, the current line and the number result.
class RecordReader {
public:
  RecordReader(std::istream& in, const char* scanError, const char* module, int number)
      : in_(in), scanError_(scanError), module_(module), number_(number) {}

  // Reads the next line; an exhausted stream gives an empty line.
  const std::string& Next() {
    if (!ReadRecordLine(in_, line_)) line_.clear();
    return line_;
  }
  const std::string& Line() const { return line_; }

  // Reads lines until one whose field 0 equals key.
  void ScanFor(std::string_view key) {
    while (ReadRecordLine(in_, line_)) {
      if (NthField(0, ",", line_) == key) return;
    }
    in_.setstate(std::ios::failbit);
    std::string text;
    FmtToStr(text, scanError_, key);
    throw InternalError(module_, number_, text);
  }

  std::string Field(std::size_t n) const { return NthField(n, ",", line_); }

  // The text after the n-th comma up to the end of the line: a text field written last
  // on its line may hold commas of its own.
  std::string Rest(std::size_t n) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t comma = line_.find(',', start);
      if (comma == std::string::npos) return {};
      start = comma + 1;
    }
    return line_.substr(start);
  }

  // Field n of the next line as a number into value; a text that does not convert
  // leaves value as it was and clears the result.
  void NextNumber(std::size_t n, double& value) {
    Next();
    Number(Field(n), value);
  }
  void Number(const std::string& text, double& value) {
    if (!StrToReal(Trimmed(text), value)) ok_ = false;
  }
  bool Ok() const { return ok_; }

  static std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
  }

private:
  std::istream& in_;
  std::string line_;
  const char* scanError_;
  const char* module_;
  int number_;
  bool ok_ = true;
};

// Index of a values-line field in its list; an unknown text ends the record.
int ValuesLineItem(std::string_view list, const std::string& field, const char* what) {
  const int index = ListIndexOf(list, RecordReader::Trimmed(field));
  if (index < 0) {
    throw InternalError("GAS1", 11,
                        "GAS1.ReadMixCSV() invalid " + std::string(what) + " " +
                            field.substr(0, 40));
  }
  return index;
}

// ---- Mixture record, part by part ----

void WriteSlate(std::ostream& out, const MixRecord& m) {
  FmtToFile(out, "\\nSLATE,\\nName,%s\\n", Text(m.name));
  FmtToFile(out, "Gas,Symbol,S[],X[],Xz[],NZz[]\\n");
  for (int i = 0; i < kComponentCount; ++i) {
    FmtToFile(out, "%s,%s,%r,%r,", ListItem(kComponentNames, i), ListItem(kComponentSymbols, i),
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
      FmtToFile(out, ",%s,%r,%b\\n", ListItem(kGergSpeciesNames, s), m.eos_composition[s],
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

bool ReadRecordLine(std::istream& in, std::string& line, std::size_t capacity) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (!in.good() || !buf) {
    in.setstate(std::ios::failbit);
    return false;
  }
  bool any = false;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      if (!any) in.setstate(std::ios::failbit);
      break;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() < capacity) line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

double PropertyToUS(PropTag tag, double mks) {
  const std::string_view unit = PropTagUnitSI(tag);
  if (unit == "K") return mks * 1.8 - 459.67;
  for (const UnitPair& pair : kUsFactors)
    if (pair.mks == unit) return mks * pair.factor;
  return mks;  // kmole/kg and the tags without a unit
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

bool ReadMixCSV(Mix mix, std::istream& in) {
  if (!MixData(mix)) throw InternalError("GAS1", 1, "GAS1.ReadMixCSV() invalid mix");
  RecordReader r(in, "GAS1.ReadMixCSV.ScanFor() file error -- missing %s", "GAS1", 9);

  r.ScanFor("GMIX_START");
  r.Next();  // column header
  r.Next();
  // Every field of the values line is checked before the mixture changes.
  double tbase = At(MixData(mix)->base, PropTag::Tt);
  double pbase = At(MixData(mix)->base, PropTag::Pp);
  r.Number(r.Field(0), tbase);
  r.Number(r.Field(1), pbase);
  const std::string zName = RecordReader::Trimmed(r.Field(2));
  int z = ListIndexOf(kZMethodIdentifiers, zName);
  if (z < 0) z = ListIndexOf(kOlderZMethodIdentifiers, zName);
  if (z < 0 || !MethodInstalled(static_cast<ZMethod>(z)))
    throw InternalError("GAS1", 10, "GAS1.ReadMixCSV() method not installed");
  const int h = ValuesLineItem(kHMethodIdentifiers, r.Field(3), "H method");
  const int source = ValuesLineItem(kGasDataSourceIdentifiers, r.Field(4), "data source");
  const bool rounding = ValuesLineItem(kFlagNames, r.Field(5), "Z rounding") == 1;
  const bool wet = ValuesLineItem(kFlagNames, r.Field(6), "wet basis") == 1;
  const bool htcOverride = ValuesLineItem(kFlagNames, r.Field(7), "HTcOverride") == 1;
  const bool thermo = ValuesLineItem(kFlagNames, r.Field(8), "ThermoEnable") == 1;
  const int refCode = ValuesLineItem(kSgergRefTPIdentifiers, r.Field(9), "SgergRtp");

  MixRecord& m = *MixData(mix);
  m.htc_override = htcOverride;
  SetTbase0(tbase, mix);
  SetPbase0(pbase, mix);
  m.z_method = static_cast<ZMethod>(z);
  m.h_method = static_cast<HMethod>(h);
  m.data_source = static_cast<GasDataSource>(source);
  m.z_rounding = rounding;
  m.wet_basis = wet;
  m.thermo_enable = thermo;
  m.reference_code = static_cast<SgergRefTP>(refCode);

  r.ScanFor("OVRRD");
  r.ScanFor("SLATE");
  r.Next();
  MixSetName(r.Rest(1), mix);  // cut to the name field
  r.Next();  // column header
  for (int i = 0; i < kComponentCount; ++i) r.NextNumber(2, m.raw[i]);
  Normalize0(mix);

  r.ScanFor("GROSS");
  for (double& value : m.gross) r.NextNumber(2, value);

  r.ScanFor("FLOWING");
  double t = At(m.flowing, PropTag::Tt), p = At(m.flowing, PropTag::Pp);
  r.NextNumber(2, t);
  r.NextNumber(2, p);

  r.ScanFor("SREF");
  for (double& value : m.reference) r.NextNumber(2, value);

  m.dirty = m.flowing_stale = true;
  r.ScanFor("GMIX_END");
  MixUpdate(mix);
  MixGetFlowing(PropTag::Z, p, t, mix);
  return r.Ok();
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

namespace {

template <std::size_t N>
void StoreText(std::array<char, N>& field, std::string_view text) {
  field.fill('\0');
  text = text.substr(0, FittingBytes(text, N));
  for (std::size_t i = 0; i < text.size(); ++i) field[i] = text[i];
}

}  // namespace

bool GasReadCSV(GGas gas, std::istream& in) {
  if (!GasData(gas)) throw InternalError("GAS2", 0, "GAS2.GasReadCSV() invalid GGas");
  RecordReader r(in, "GAS2.GasReadCSV.ScanFor() file error -- missing %s", "GAS2", 0);

  r.ScanFor("GGAS_START");
  r.ScanFor("IDENT");
  // Identity texts are the rest of their line: names such as "Redlich-Kwong,
  // Wichert-Aziz" hold a comma.
  std::string texts[9];
  for (std::string& text : texts) {
    r.Next();
    text = r.Rest(2);
  }
  int method = 0;
  if (!FieldIndexOf(method, "|", texts[7], kGasZMethodTexts))
    throw InternalError("GAS2", 0, "GAS2.GasDecodeZmethodStr() invalid string");

  GGasRecord& g = *GasData(gas);
  StoreText(g.symbol, texts[0]);
  StoreText(g.cas, texts[1]);
  StoreText(g.iso, texts[2]);
  StoreText(g.name, texts[3]);
  StoreText(g.formula, texts[4]);
  StoreText(g.structure, texts[5]);
  StoreText(g.synonyms, texts[6]);
  StoreText(g.eos_name, texts[7]);
  StoreText(g.thermo_text, texts[8]);
  g.z_method = static_cast<GasZMethod>(method);

  r.ScanFor("IDEAL");
  for (double& value : g.ideal) r.NextNumber(2, value);
  r.ScanFor("BASE");
  for (double& value : g.base) r.NextNumber(2, value);
  g.ideal_changed = g.base_changed = true;
  GasUpdate(gas);

  r.ScanFor("FLOWING");
  for (double& value : g.flowing) r.NextNumber(2, value);
  UpdateGasProperties(g.flowing, g.z_method, g.ideal);
  g.flowing_recompute = false;
  r.ScanFor("GGAS_END");
  return r.Ok();
}

}  // namespace qv4
