// Unit catalogue and unit conversion (module FUM, unit side).
//
// Every quantity inside the program is an MKS real (m, kg, s, K, kmole, rad). A units
// text such as "psi", "ft3/min", "btu/lbm*F" or "k.pa" names how a value is shown;
// this module converts values through such texts to and from MKS, reports the
// dimension a text denotes, and lists the 176 named units of its catalogue.
//
// Units text grammar (ConvertUnits):
//   - The whole texts "C", "F", "K", "R" (absolute temperature scales), "api", "ssu",
//     "awg" and "lphk" are formulaic units: converted by formula, not by a factor.
//   - Otherwise the text is a sequence of tokens. Letters, '$', the blank and digits
//     build a token; a digit directly before the end, '*', '-' or '/' is the token's
//     power instead (ft3 = ft cubed, inh2o is a symbol). '.' ends a prefix token
//     (k.pa, M.btu, u.m); '*' and '/' separate tokens; any other character is skipped,
//     but parentheses only in matched pairs: "(m" is a syntax error.
//   - Everything after one '/' is in the denominator (kg/m*s = kg per m·s); a
//     second '/' is a syntax error (write m/s2, not m/s/s).
//   - Symbols are looked up exactly and case-sensitively ("PSI" is undefined). A
//     token longer than eight characters is undefined.
// A text ends at its first NUL character, as a C text would.
//
// Problems in a units text are never exceptions: they are reported as UnitFlags,
// and the caller decides what to do (UnitErrorText gives the texts).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv4 {

// ---------------------------------------------------------------------------------
// Dimensions

// Positions of the exponents in a DimVector; base units m, kg, s, K, kmole, rad, A, cd.
enum class Dim : int { Length, Mass, Time, Temperature, Quantity, Angle, Current, Light };
inline constexpr int kDimCount = 8;

// Signed exponents of the base units, indexed by Dim. Frequencies and speeds of
// rotation carry angle (rad/s), so "hz" and "rpm" are not plain 1/s.
using DimVector = std::array<std::int8_t, kDimCount>;

inline constexpr DimVector kZeroDims{};

// True when all eight exponents are equal.
bool DimsEqual(const DimVector& a, const DimVector& b);

inline std::int8_t& DimAt(DimVector& dims, Dim d) { return dims[static_cast<int>(d)]; }
inline std::int8_t DimAt(const DimVector& dims, Dim d) { return dims[static_cast<int>(d)]; }

// ---------------------------------------------------------------------------------
// Conversion flags

// Bit set filled by every conversion; 0 means the conversion succeeded.
using UnitFlags = std::uint16_t;

inline constexpr UnitFlags kUnitSyntaxError = 2;       // empty text, a second '/'
inline constexpr UnitFlags kUnitUndefined = 4;         // a token is not a catalogue symbol
inline constexpr UnitFlags kUnitDimensionError = 8;    // UnitConvert: dimensions differ
inline constexpr UnitFlags kUnitStringOverflow = 16;   // a dimension exponent beyond -128..127
inline constexpr UnitFlags kUnitOutOfRange = 32;       // formulaic value outside its range
inline constexpr UnitFlags kUnitConvergence = 64;      // inverse Saybolt did not converge

// The texts of the set bits in ascending bit order, e.g. " undefined unit |";
// empty for no bits. Callers append it to their own message.
std::string UnitErrorText(UnitFlags flags);

// ---------------------------------------------------------------------------------
// Conversion

// True when units is one of the formulaic texts: "C", "F", "K", "R", "api", "ssu",
// "awg", "lphk" (the whole text; "F" inside "btu/lbm*F" is a degree difference).
bool FormulaicUnit(std::string_view units);

// Converts value through units.
//   toMKS true:  value is in units; result is MKS; the dimension of units is added
//                to dims (a formulaic unit sets its exponents in dims).
//   toMKS false: value is MKS; result is in units; the dimension is subtracted.
// flags and formulaic are cleared on entry; formulaic becomes true for a
// FormulaicUnit text. dims is NOT cleared: pass kZeroDims, or the running vector of
// a conversion pair. An empty text sets kUnitSyntaxError and leaves result untouched;
// otherwise result is always written (value itself when nothing could be applied).
// Formulaic values out of range (kUnitOutOfRange) and a non-converged inverse Saybolt
// (kUnitConvergence) still deliver a value, except "awg" from a diameter <= 0, which
// leaves result = value and dims unchanged.
// The MKS value of one unit of an ordinary text (its factor) is the result of value
// 1.0 with toMKS true. Applied with toMKS false, a text exactly undoes itself.
void ConvertUnits(UnitFlags& flags, bool& formulaic, DimVector& dims, std::string_view units,
                  double& result, bool toMKS, double value);

// An MKS value in units (ConvertUnits with toMKS false), its flags left unread: for
// units the caller knows to be of the value's dimension.
double MKSInUnits(std::string_view units, double mks);

// Converts value from fromUnits to toUnits (the Units page's converter).
// Identical texts copy value without parsing. A flag of the source text stops the
// conversion with result unchanged; different dimensions add kUnitDimensionError and
// leave result unchanged; flags of the target text alone (out of range) still
// deliver the converted value.
void UnitConvert(UnitFlags& flags, std::string_view toUnits, double& result,
                 std::string_view fromUnits, double value);

// ---------------------------------------------------------------------------------
// Catalogue

inline constexpr int kUnitCount = 176;

// One named unit. Rows whose symbol ends in '.' are prefixes (k. M. m. u. ...).
struct UnitEntry {
  char symbol[8];           // NUL-padded; row 1 is the single blank (the null unit)
  double factor;            // MKS value of one of this unit
  DimVector dims;
  const char* description;  // at most 64 characters
};

// The 176 rows, sorted strictly ascending by the bytes of the symbol; row k is
// element k - 1.
std::span<const UnitEntry> UnitCatalogue();

// Reads of row k (1..176). A row outside 1..176 is a programming error: InternalError
// "FUM.UnitSymbol() INVALID ROW" (likewise for UnitFactor and UnitDims).
std::string_view UnitSymbol(int k);  // without the NUL padding
double UnitFactor(int k);
const DimVector& UnitDims(int k);
// Item k of the description list: "" for item 0, the row's description for 1..176,
// "ERROR" for item 177, and "" for any other k (no such item).
std::string_view UnitDescription(int k);

// Searches rows k+1 .. 176 for the first row whose dimension equals dims; on success
// k becomes that row and the result is true, otherwise k is unchanged and the result
// is false. Start with k = 1 (row 1, the null unit, is then never returned).
bool NextUnitOfDims(int& k, const DimVector& dims);

// ---------------------------------------------------------------------------------
// Unit help (the Units page's unit list)

struct UnitHelpGroup {
  const char* heading;  // e.g. "------Pressure -------------"
  DimVector dims;
};

// The 20 groups in the order the list shows them (Mass, Length, ... Dimensionless).
std::span<const UnitHelpGroup> UnitHelpGroups();

struct UnitHelpRow {
  std::string symbol;       // symbol column, e.g. "psi" or "api   [Formulaic]"
  std::string description;  // empty for a heading row
};

// The rows of one group, without its heading: the formulaic units of the group's
// dimension first, then the catalogue rows of that dimension (found by
// NextUnitOfDims from row 1) by ascending factor; equal factors keep catalogue order.
std::vector<UnitHelpRow> UnitHelpRows(const UnitHelpGroup& group);

// The unit part of the list in order: for each group its heading row (description
// empty), then its rows. The page follows it with the evaluator's expression rows
// (EvalHelpHeading, EvalHelpRows) and closing rows.
std::vector<UnitHelpRow> UnitHelpList();

// Unit texts as printed for a reader outside the program: a temperature unit with its
// degree sign ("°F"), a pressure unit marked gauge or absolute ("psig", "bar a").
std::string MarkedTemperatureUnit(const std::string& units);
std::string MarkedPressureUnit(const std::string& units, bool gauge);

}  // namespace qv4
