// The enumerations of the gas-properties subsystem with their identifier lists and
// display texts, the 51 property tags with their units, and the Omens warning set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv4 {

enum class ZMethod : int {
  IdealGasLaw, SKatz, PengR, RKwong, SgergGCN, SgergHCN, SgergGHC, SgergGHN,
  AGA8detailed, AGA8primary, AGA8turbo, GergDetailed, NX19m
};
inline constexpr int kZMethodCount = 13;
extern const char kZMethodIdentifiers[];
extern const char kZMethodTexts[];
// The gross methods describe a gas by gross characterisation values (4-7).
bool IsGrossMethod(ZMethod method);

enum class HMethod : int { AGA8C4method, AGA5method, AGA509method, GrossHmethod };
inline constexpr int kHMethodCount = 4;
extern const char kHMethodIdentifiers[];
extern const char kHMethodTexts[];

enum class GasDataSource : int {
  GPAcurrentUS, GPAcurrentSI, AGAcurrent, GPA_2003US, GPA_2003SI, GPA_1992, ISO_6976,
  ISO6976n, GasDataTest
};
inline constexpr int kGasDataSourceCount = 9;
extern const char kGasDataSourceIdentifiers[];
inline constexpr int kDataSourceTitleLength = 46;

enum class SgergRefTP : int {
  USrefTP, GPArefTP, CArefTP, FRrefTP, UKrefTP, RUrefTP, BRrefTP, EUrefTP, SPLrefTP
};
inline constexpr int kSgergRefTPCount = 9;
extern const char kSgergRefTPIdentifiers[];
// tH (combustion), tD (metering), tG (relative density) in K; pD, pG in Pa.
struct RefTPRow {
  double tH, tD, tG, pD, pG;
};
extern const std::array<RefTPRow, kSgergRefTPCount> kRefTPRows;

enum class PropTag : int {
  HN25, Pc, Tc, cW, Mu, Mr, HC, kP, Tk, TUjt, TW, TH, TS, TCp0, TCf, TCv, TCp, Tt, Pp, RHO,
  Mut, mD, kI, Z, THc, HN, Hm, Hv, Pvw, Hvn, WI, Mon1, Mon2, Meth1, Meth2, vH2O, dH2O, tH,
  tD, tG, pD, pG, ch, co2, n2, co, h2, gr, mrg, hng, hs
};
inline constexpr int kPropTagCount = 51;
extern const char kPropTagIdentifiers[];
extern const char kPropTagUnitsSI[];
extern const char kPropTagUnitsUS[];
constexpr int Index(PropTag t) { return static_cast<int>(t); }
// Bit of a tag in the 64-bit given-value set.
constexpr std::uint64_t TagBit(PropTag t) { return std::uint64_t{1} << Index(t); }

// Warnings returned with every gas property.
using Omens = std::uint16_t;
inline constexpr Omens kOmenPressureRange = 1u << 0;
inline constexpr Omens kOmenTemperatureRange = 1u << 1;
inline constexpr Omens kOmenRelDensityRange = 1u << 2;
inline constexpr Omens kOmenHeatingValueRange = 1u << 3;
inline constexpr Omens kOmenFractionSum = 1u << 4;
inline constexpr Omens kOmenN2Range = 1u << 5;
inline constexpr Omens kOmenCO2Range = 1u << 6;
inline constexpr Omens kOmenH2Range = 1u << 7;
inline constexpr Omens kOmenCORange = 1u << 8;
inline constexpr Omens kOmenRelDensityConflict = 1u << 9;
inline constexpr Omens kOmenNoBracket = 1u << 10;
inline constexpr Omens kOmenNoConvergence = 1u << 11;
inline constexpr Omens kOmenVirialB = 1u << 12;
inline constexpr Omens kOmenVirialC = 1u << 13;
inline constexpr Omens kOmenIterationLimit = 1u << 14;
inline constexpr Omens kOmenImpossible = 1u << 15;
// Returned by the property readers for a tag the block read does not hold.
inline constexpr Omens kOmenTagNotHeld = 0x7FE;
inline constexpr std::size_t kOmensTextMax = 600;

// Texts of the set bits in bit order, at most 600 characters.
std::string MixOmensText(Omens omens);

// Item n of a list whose items each end in ","; empty when n is out of range.
std::string_view ListItem(std::string_view list, int n);
// Index of an exact item of such a list, or -1.
int ListIndexOf(std::string_view list, std::string_view item);

// The first N items of such a list, split once: for lists read item by item on every
// line of a file.
template <int N>
class ListItems {
public:
  explicit ListItems(std::string_view list) {
    for (int i = 0; i < N; ++i) items_[static_cast<std::size_t>(i)] = ListItem(list, i);
  }
  std::string_view operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
  // The index of item, looked for first at expected; -1 when it is not in the list.
  int Find(std::string_view item, int expected) const {
    if (expected >= 0 && expected < N && items_[static_cast<std::size_t>(expected)] == item) return expected;
    for (int i = 0; i < N; ++i)
      if (items_[static_cast<std::size_t>(i)] == item) return i;
    return -1;
  }

private:
  std::array<std::string_view, N> items_{};
};

std::string_view ZMethodIdentifier(ZMethod method);
std::string_view ZMethodText(ZMethod method);
// Accepts "Gerg04detailed" for GergDetailed; -1 when unknown.
int ZMethodFromIdentifier(std::string_view identifier);
std::string_view HMethodIdentifier(HMethod method);
std::string_view HMethodText(HMethod method);
std::string_view GasDataSourceIdentifier(GasDataSource source);
// The 46-character title, padded with blanks.
std::string GasDataSourceTitle(GasDataSource source);
std::string_view SgergRefTPIdentifier(SgergRefTP code);
std::string_view PropTagIdentifier(PropTag tag);
std::string_view PropTagUnitSI(PropTag tag);
std::string_view PropTagUnitUS(PropTag tag);

}  // namespace qv4
