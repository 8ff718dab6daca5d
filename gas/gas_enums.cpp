#include "gas/gas_enums.h"

#include "values/internal_error.h"

namespace qv4 {

const char kZMethodIdentifiers[] =
    "IdealGasLaw,SKatz,PengR,RKwong,SgergGCN,SgergHCN,SgergGHC,SgergGHN,AGA8detailed,"
    "AGA8primary,AGA8turbo,GergDetailed,NX19m,";
const char kZMethodTexts[] =
    "ideal gas law,Standing-Katz,Peng-Robinson,Redlich-Kwong,Sgerg GCN,Sgerg HCN,Sgerg GHC,"
    "Sgerg GHN,AGA-8(92),AGA-8(85),AGA-8 turbo,GERG-2008,NX-19 modified,";
const char kHMethodIdentifiers[] = "AGA8C4method,AGA5method,AGA509method,GrossHmethod,";
namespace {
// Titles hold commas of their own, so they are kept as an array.
constexpr std::array<std::string_view, kGasDataSourceCount> kDataSourceTitles = {
    "GPA 2145-08, US table",
    "GPA 2145-08, SI table",
    "AGA-5 2009",
    "GPA 2145-03 Rev1, US table",
    "GPA 2145-03 Rev1, SI table",
    "GPA 2145-93, US table",
    "ISO-6976:1995(E), 15 C table (& corr 1..3)",
    "ISO-6976:1995(E), 25 C HN table (& corr 1..3)",
    "Special testing",
};
constexpr std::array<std::string_view, 16> kOmenTexts = {
    "pressure out of range,",
    "temperature out of range,",
    "relative density out of range,",
    "heating value out of range,",
    "mole fractions do not sum correctly,",
    "xN2 out of range,",
    "xCO2 out of range,",
    "xH2 out of range,",
    "xCO out of range,",
    "rel dens conflicts with composition,",
    "failed to bracket root,",
    "root finder failed to converge,",
    "invalid virial coefficient B,",
    "invalid virial coefficient C,",
    "hit iteration limit (base properties),",
    "internal error that can never occur,",
};

template <typename E>
int CheckedIndex(E value, int count, const char* what) {
  const int i = static_cast<int>(value);
  if (i < 0 || i >= count) throw InternalError(std::string("GAS1.") + what + "() invalid enumeration value");
  return i;
}
}  // namespace
const char kHMethodTexts[] =
    "GPA-2172 & AGA-8 appendix C.4 (temperature-corrected),AGA-5 & AGA-3 part 3 eqn 3-F-7 (no "
    "temp correction),AGA-5 (2009) (temperature-corrected),Hv estimated from GCN "
    "compressibility data,";
const char kGasDataSourceIdentifiers[] =
    "GPAcurrentUS,GPAcurrentSI,AGAcurrent,GPA_2003US,GPA_2003SI,GPA_1992,ISO_6976,ISO6976n,"
    "GasDataTest,";
const char kSgergRefTPIdentifiers[] =
    "USrefTP,GPArefTP,CArefTP,FRrefTP,UKrefTP,RUrefTP,BRrefTP,EUrefTP,SPLrefTP,";

// 288.7055555555556 K is 60 F; 101559.77492836994 Pa is 14.73 psia; 101325.35318040224 Pa
// is 14.696 psia.
const std::array<RefTPRow, kSgergRefTPCount> kRefTPRows = {{
    {288.7055555555556, 288.7055555555556, 288.7055555555556, 101559.77492836994, 101559.77492836994},
    {288.7055555555556, 288.7055555555556, 288.7055555555556, 101325.35318040224, 101325.35318040224},
    {288.15, 288.15, 288.15, 101325.0, 101325.0},
    {273.15, 273.15, 273.15, 101325.0, 101325.0},
    {288.15, 288.15, 288.15, 101325.0, 101325.0},
    {298.15, 293.15, 293.15, 101325.0, 101325.0},
    {293.15, 293.15, 293.15, 101325.0, 101325.0},
    {298.15, 273.15, 273.15, 101325.0, 101325.0},
    {288.15, 288.15, 288.15, 101325.0, 101325.0},
}};

const char kPropTagIdentifiers[] =
    "HN25,Pc,Tc,cW,Mu,Mr,HC,kP,Tk,TUjt,TW,TH,TS,TCp0,TCf,TCv,TCp,Tt,Pp,RHO,Mut,mD,kI,Z,THc,HN,"
    "Hm,Hv,Pvw,Hvn,WI,Mon1,Mon2,Meth1,Meth2,vH2O,dH2O,tH,tD,tG,pD,pG,ch,co2,n2,co,h2,gr,mrg,hng,"
    "hs,";
// Item n is the unit of tag n; the molar masses (Mr, mrg) are per kmole (per lbmole).
const char kPropTagUnitsSI[] =
    "j/kmole,pa,K,,pa*s,kg/kmole,,,,K/pa,m/s,j/kg,j/kg*K,j/kg*K,,j/kg*K,j/kg*K,K,pa,kg/m3,pa*s,"
    "kmole/m3,,,K,j/kmole,j/kg,j/m3,pa,j/m3,,,,,,j,j,K,K,K,pa,pa,,,,,,,kg/kmole,j/kmole,j/m3,";
const char kPropTagUnitsUS[] =
    "btu/lbmole,psi,F,,cp,lbm/lbmole,,,,F/psi,ft/sec,btu/lbm,btu/lbm*F,btu/lbm*F,,btu/lbm*F,"
    "btu/lbm*F,F,psi,lbm/ft3,cp,lbmole/ft3,,,F,btu/lbmole,btu/lbm,btu/ft3,psi,btu/ft3,,,,,,btu,"
    "btu,F,F,F,psi,psi,,,,,,,lbm/lbmole,btu/lbmole,btu/ft3,";

bool IsGrossMethod(ZMethod method) {
  const int m = static_cast<int>(method);
  return m >= 4 && m <= 7;
}

std::string MixOmensText(Omens omens) {
  std::string text;
  for (int bit = 0; bit < 16; ++bit) {
    if (omens & (1u << bit)) text += kOmenTexts[bit];
  }
  if (text.size() > kOmensTextMax) text.resize(kOmensTextMax);
  return text;
}

std::string_view ListItem(std::string_view list, int n) {
  if (n < 0) return {};
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const std::size_t end = list.find(',', start);
  if (end == std::string_view::npos) return {};
  return list.substr(start, end - start);
}

int ListIndexOf(std::string_view list, std::string_view item) {
  std::size_t start = 0;
  for (int i = 0;; ++i) {
    const std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) return -1;
    if (list.substr(start, end - start) == item) return i;
    start = end + 1;
  }
}

std::string_view ZMethodIdentifier(ZMethod method) {
  return ListItem(kZMethodIdentifiers, CheckedIndex(method, kZMethodCount, "ZMethodIdentifier"));
}
std::string_view ZMethodText(ZMethod method) {
  return ListItem(kZMethodTexts, CheckedIndex(method, kZMethodCount, "MixGetZmethodText"));
}
int ZMethodFromIdentifier(std::string_view identifier) {
  if (identifier == "Gerg04detailed") return static_cast<int>(ZMethod::GergDetailed);
  return ListIndexOf(kZMethodIdentifiers, identifier);
}
std::string_view HMethodIdentifier(HMethod method) {
  return ListItem(kHMethodIdentifiers, CheckedIndex(method, kHMethodCount, "HMethodIdentifier"));
}
std::string_view HMethodText(HMethod method) {
  return ListItem(kHMethodTexts, CheckedIndex(method, kHMethodCount, "MixGetHmethodText"));
}
std::string_view GasDataSourceIdentifier(GasDataSource source) {
  return ListItem(kGasDataSourceIdentifiers,
                  CheckedIndex(source, kGasDataSourceCount, "GasDataSourceIdentifier"));
}
std::string GasDataSourceTitle(GasDataSource source) {
  std::string title(kDataSourceTitles[CheckedIndex(source, kGasDataSourceCount, "MixGetDataSourceText")]);
  title.resize(kDataSourceTitleLength, ' ');
  return title;
}
std::string_view SgergRefTPIdentifier(SgergRefTP code) {
  return ListItem(kSgergRefTPIdentifiers, CheckedIndex(code, kSgergRefTPCount, "SgergRefTPIdentifier"));
}
std::string_view PropTagIdentifier(PropTag tag) {
  static const ListItems<kPropTagCount> items(kPropTagIdentifiers);
  return items[CheckedIndex(tag, kPropTagCount, "PropTagIdentifier")];
}
std::string_view PropTagUnitSI(PropTag tag) {
  static const ListItems<kPropTagCount> items(kPropTagUnitsSI);
  return items[CheckedIndex(tag, kPropTagCount, "PropTagUnitSI")];
}
std::string_view PropTagUnitUS(PropTag tag) {
  static const ListItems<kPropTagCount> items(kPropTagUnitsUS);
  return items[CheckedIndex(tag, kPropTagCount, "PropTagUnitUS")];
}

}  // namespace qv4
