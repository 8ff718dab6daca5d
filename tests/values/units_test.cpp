#include "values/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "values/internal_error.h"
#include "values/unit_factors.h"

namespace qv4 {
namespace {

constexpr DimVector kPressure{-1, 1, -2};
constexpr DimVector kLength{1};
constexpr DimVector kKelvin{0, 0, 0, 1};

// Result of ConvertUnits from a zero dimension vector.
struct Converted {
  UnitFlags flags = 0;
  bool formulaic = false;
  DimVector dims{};
  double result = -999.0;
};

Converted Convert(std::string_view units, double value, bool toMKS) {
  Converted c;
  ConvertUnits(c.flags, c.formulaic, c.dims, units, c.result, toMKS, value);
  return c;
}

// ----- Catalogue ------------------------------------------------------------------

TEST(UnitCatalogue, IsSortedByBytesAndSymbolsFitEightCharacters) {
  const auto catalogue = UnitCatalogue();
  ASSERT_EQ(catalogue.size(), 176u);
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    EXPECT_LE(std::strlen(catalogue[i].symbol), 6u) << i + 1;
    EXPECT_LE(std::strlen(catalogue[i].description), 64u) << i + 1;
    if (i > 0) {
      EXPECT_LT(std::memcmp(catalogue[i - 1].symbol, catalogue[i].symbol, 8), 0) << i + 1;
    }
  }
}

TEST(UnitCatalogue, RowsReadAsPublished) {
  struct Row {
    int k;
    const char* symbol;
    double factor;
    DimVector dims;
    const char* description;
  };
  const Row rows[] = {
      {1, " ", 1.0, {}, "Null unit"},
      {4, "F", 0.5555555555555556, kKelvin, "Farenheit degree"},
      {7, "M.", 1000000.0, {}, "Mega prefix"},
      {73, "hp", 745.6998715822702, {2, 1, -3}, "Mechanical horsepower, 550ft*lbf/s"},
      {76, "hz", 6.283185307179586, {0, 0, -1, 0, 0, 1}, "Hertz"},
      {109, "m.", 0.001, {}, "Milli prefix"},
      {147, "psi", 6894.757293168361, kPressure, "Pounds per square inch"},
      {151, "rdg", 1.225412448, {-3, 1}, "Gas relative density"},
      {176, "year", 31556925.9747, {0, 0, 1}, "Tropical year"},
      // Exact definitions (NIST SP 811): 205 mg, 1852 m per hour, 4.184e15 J.
      {28, "carat", 2.05e-4, {0, 1}, "Carat(1877)"},
      {94, "knot", 0.5144444444444445, {1, 0, -1}, "Knot (nautical)"},
      {113, "megton", 4.184e15, {2, 1, -2}, "Megaton of TNT"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(UnitSymbol(row.k), row.symbol) << row.k;
    EXPECT_EQ(UnitFactor(row.k), row.factor) << row.k;  // bit-identical
    EXPECT_EQ(UnitDims(row.k), row.dims) << row.k;
    EXPECT_EQ(UnitDescription(row.k), row.description) << row.k;
  }
  EXPECT_EQ(UnitDescription(0), "");
  EXPECT_EQ(UnitDescription(177), "ERROR");
  EXPECT_EQ(UnitDescription(178), "");
}

TEST(UnitCatalogue, ReadsOutsideTheRowsAreInternalErrors) {
  EXPECT_THROW(UnitSymbol(0), InternalError);
  EXPECT_THROW(UnitFactor(177), InternalError);
  EXPECT_THROW(UnitDims(-1), InternalError);
}

TEST(UnitCatalogue, EverySymbolConvertsToItsFactorAndDimension) {
  for (int k = 1; k <= kUnitCount; ++k) {
    const std::string symbol(UnitSymbol(k));
    if (symbol.back() == '.' || FormulaicUnit(symbol)) continue;  // prefixes, absolute scales
    const Converted c = Convert(symbol, 1.0, true);
    EXPECT_EQ(c.flags, 0) << symbol;
    EXPECT_EQ(c.result, UnitFactor(k)) << symbol;
    EXPECT_EQ(c.dims, UnitDims(k)) << symbol;
  }
}

// The engine's own tables are written in customary units: each is the catalogue's unit.
TEST(UnitCatalogue, TheEnginesCustomaryUnitsAreTheCatalogues) {
  EXPECT_EQ(kInch, Convert("in", 1.0, true).result);
  EXPECT_EQ(kFoot, Convert("ft", 1.0, true).result);
  EXPECT_EQ(kPsi, Convert("psi", 1.0, true).result);
  EXPECT_DOUBLE_EQ(kCubicFoot, Convert("ft3", 1.0, true).result);
}

TEST(UnitCatalogue, NextUnitOfDimsWalksRowsOfOneDimension) {
  int k = 1;
  ASSERT_TRUE(NextUnitOfDims(k, kZeroDims));
  EXPECT_EQ(k, 2);  // "$": row 1 is never returned from row 1
  int pressures = 0;
  for (k = 1; NextUnitOfDims(k, kPressure);) {
    EXPECT_EQ(UnitDims(k), kPressure);
    ++pressures;
  }
  EXPECT_EQ(pressures, 16);
  k = 175;
  EXPECT_FALSE(NextUnitOfDims(k, kLength));
  EXPECT_EQ(k, 175);
  k = 1;
  EXPECT_FALSE(NextUnitOfDims(k, DimVector{-2}));
  EXPECT_EQ(k, 1);
}

// ----- Conversion -----------------------------------------------------------------

struct ConvertCase {
  const char* from;
  const char* to;
  double value;
  double expected;
};

TEST(UnitConvert, ConvertsBetweenTextsOfOneDimension) {
  const ConvertCase cases[] = {
      {"psi", "kpa", 1.0, 6.894757293168361},
      {"inwc", "pa", 1.0, 248.8428829704433},
      {"F", "C", 212.0, 100.0},
      {"F", "K", 32.0, 273.15},
      {"C", "F", -40.0, -40.0},
      {"R", "K", 491.67, 273.15},
      {"ft3/min", "cfm", 1.0, 1.0},
      {"k.pa", "kpa", 7.0, 7.0},
      {"M.pa", "mpa", 7.0, 7.0},
      {"m.pa", "pa", 1.0, 0.001},
      {"btu/lbm*F", "j/kg*K", 1.0, 4186.8},
      {"lbm/ft3", "kg/m3", 1.0, 16.018463373960138},
      {"kg/kmole", "lbm/lbmole", 16.043, 16.043},
      {"m/s2", "g", 9.80665, 1.0},
      {"kg/m*s", "cp", 1.0, 1000.0},
      {"u.m", "micron", 3.0, 3.0},
      {"ft-3/min", "ft3/min", 2.0, 2.0},  // '-' is skipped
      {"rpm", "hz", 60.0, 1.0},
      {"ft*lbf/s", "hp", 550.0, 1.0},
  };
  for (const auto& c : cases) {
    UnitFlags flags = 99;
    double result = -1.0;
    UnitConvert(flags, c.to, result, c.from, c.value);
    EXPECT_EQ(flags, 0) << c.from << " -> " << c.to;
    EXPECT_NEAR(result, c.expected, 1e-12 * std::fabs(c.expected)) << c.from << " -> " << c.to;
  }
}

struct FailCase {
  const char* from;
  const char* to;
  UnitFlags flags;
};

TEST(UnitConvert, ReportsFailuresAndLeavesTheResult) {
  const FailCase cases[] = {
      {"PSI", "pa", kUnitUndefined},
      {"Psi", "pa", kUnitUndefined},
      {"lbm / ft3", "kg/m3", kUnitUndefined},  // the blank belongs to the token "lbm "
      {"m/s/s", "m/s2", kUnitSyntaxError},
      {"1/s", "hz", kUnitUndefined},  // empty token
      {"psi", "ft", kUnitDimensionError},
      {"xyz", "pct", kUnitUndefined},  // the source fails first
      {"", "m", kUnitSyntaxError},
      {"m", "", kUnitSyntaxError | kUnitDimensionError},
      {"api2", "kg/m3", kUnitUndefined},
      {"14.7psi", "kpa", kUnitUndefined},  // "14." is a token
      {"kpa", "C", kUnitDimensionError},
      {"m", "awg", kUnitOutOfRange | kUnitDimensionError},  // diameter 0 has no gauge
  };
  for (const auto& c : cases) {
    UnitFlags flags = 0;
    double result = -1.0;
    UnitConvert(flags, c.to, result, c.from, 0.0);
    EXPECT_EQ(flags, c.flags) << c.from << " -> " << c.to << ":" << UnitErrorText(flags);
    EXPECT_EQ(result, -1.0) << c.from << " -> " << c.to;
  }
}

TEST(UnitConvert, IdenticalTextsCopyTheValueUnparsed) {
  UnitFlags flags = 99;
  double result = 0.0;
  UnitConvert(flags, "xyz", result, "xyz", 12.5);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(result, 12.5);
}

// Saybolt seconds universal at 100 F follow ASTM D2161's equation to the last digit
// (typed here from the standard): SUS = 4.6324 v + (1 + 0.03264 v) / ((3930.2 + 262.7 v
// + 23.97 v^2 + 1.646 v^3) 1e-5), v in cSt.
TEST(UnitConvert, SayboltSecondsFollowTheirEquation) {
  for (const double v : {2.0, 20.0, 200.0, 450.0}) {
    UnitFlags flags = 0;
    double sus = 0.0;
    UnitConvert(flags, "ssu", sus, "cstk", v);
    const double expected = 4.6324 * v + (1 + 0.03264 * v) / ((3930.2 + 262.7 * v + 23.97 * v * v + 1.646 * v * v * v) * 1e-5);
    EXPECT_EQ(flags, 0) << v;
    EXPECT_NEAR(sus, expected, 1e-12 * expected) << v;
  }
}

TEST(UnitConvert, TargetRangeFlagsStillDeliverTheValue) {
  UnitFlags flags = 0;
  double result = 0.0;
  UnitConvert(flags, "ssu", result, "cstk", 1000.0);  // above 500 cSt
  EXPECT_EQ(flags, kUnitOutOfRange);
  EXPECT_GT(result, 4000.0);
}

// ----- Grammar --------------------------------------------------------------------

struct GrammarCase {
  const char* units;
  UnitFlags flags;
  double factor;
  DimVector dims;
};

TEST(UnitsText, GrammarGivesFactorAndDimension) {
  const GrammarCase cases[] = {
      {"ft3", 0, 0.3048 * 0.3048 * 0.3048, {3}},
      {"inh2o", 0, 249.08232907100003, kPressure},  // a digit inside a symbol
      {"m/s2", 0, 1.0, {1, 0, -2}},
      {"kg/m*s", 0, 1.0, {-1, 1, -1}},  // everything after '/' divides
      {"kg/kmole", 0, 1.0, {0, 1, 0, 0, -1}},
      {"btu/lbm*F", 0, 1055.0558526200002 / 0.4535923700000001 / 0.5555555555555556, {2, 0, -2, -1}},
      {"m3*m", 0, 1.0, {4}},
      {"m3-2", 0, 1.0, {2}},  // a later power digit replaces an earlier one
      {"m23", kUnitUndefined, 1.0, {}},  // "m2" with power 3
      {"m0", 0, 1.0, {}},
      {"(m)^2", 0, 1.0, {2}},  // '(', ')', '^' are skipped
      {" ", 0, 1.0, {}},       // the null unit
      {"  ", kUnitUndefined, 1.0, {}},
      {"m/s/s", kUnitSyntaxError, 1.0, {1}},  // the second slash toggles back, then stops
      {"m/s/s/s", kUnitSyntaxError, 1.0, {1}},
      {"k.", kUnitUndefined, 1000.0, {}},  // a prefix needs a unit after it
      {"ft/xyz*s", kUnitUndefined, 0.3048, {1}},  // the scan ends at the undefined token
      {"m/s/xyz", kUnitSyntaxError | kUnitUndefined, 1.0, {1, 0, -1}},  // its slash is the second
      {"abcdefghijkl", kUnitUndefined, 1.0, {}},  // longer than any symbol
      {"\xe9m\xff", 0, 1.0, {1}},  // bytes beyond ASCII are skipped
  };
  for (const auto& c : cases) {
    const Converted got = Convert(c.units, 1.0, true);
    EXPECT_EQ(got.flags, c.flags) << c.units;
    EXPECT_FALSE(got.formulaic) << c.units;
    EXPECT_NEAR(got.result, c.factor, 1e-12 * c.factor) << c.units;
    EXPECT_EQ(got.dims, c.dims) << c.units;
  }
}

TEST(UnitsText, TextEndsAtItsFirstNul) {
  const Converted c = Convert(std::string_view("psi\0xyz", 7), 1.0, true);
  EXPECT_EQ(c.flags, 0);
  EXPECT_EQ(c.result, 6894.757293168361);
  EXPECT_TRUE(Convert(std::string_view("F\0", 2), 1.0, true).formulaic);
  // And at its last character, whatever follows it in memory: "m2" cut from "m2x".
  const Converted square = Convert(std::string_view("m2x", 2), 1.0, true);
  EXPECT_EQ(square.flags, 0);
  EXPECT_EQ(square.dims[0], 2);
}

TEST(UnitsText, EmptyTextIsSyntaxErrorAndLeavesResult) {
  const Converted c = Convert("", 5.0, true);
  EXPECT_EQ(c.flags, kUnitSyntaxError);
  EXPECT_EQ(c.result, -999.0);
}

TEST(UnitsText, FromMKSUndoesToMKSAndDimsRunOn) {
  for (const char* units : {"btu/lbm*F", "ft3/min", "k.pa", "lbm/ft3", "mmcf/day", "u.m2/s"}) {
    UnitFlags flags = 0;
    bool formulaic = true;
    DimVector dims{};
    double mks = 0.0, back = 0.0;
    ConvertUnits(flags, formulaic, dims, units, mks, true, 3.25);
    ASSERT_EQ(flags, 0) << units;
    EXPECT_FALSE(formulaic);
    ConvertUnits(flags, formulaic, dims, units, back, false, mks);
    EXPECT_EQ(flags, 0) << units;
    EXPECT_NEAR(back, 3.25, 1e-14) << units;
    EXPECT_EQ(dims, kZeroDims) << units;  // the dimension was added, then subtracted
  }
}

TEST(UnitsText, LongTextsCannotWrapTheDimensionExponents) {
  std::string units = "m9";
  for (int i = 0; i < 30; ++i) units += "*m9";  // 279 > 127: must not wrap around
  const Converted c = Convert(units, 1.0, true);
  EXPECT_EQ(c.flags, kUnitStringOverflow);
  EXPECT_LE(c.dims[0], 127);
  EXPECT_GT(c.dims[0], 100);
  EXPECT_EQ(UnitErrorText(c.flags), " unit string overflow |");
  // The exponents' own range, -128 to 127, is whole: its ends are reached, not passed.
  std::string up = "m9", down = "s/m9";
  for (int i = 1; i < 14; ++i) up += "*m9", down += "*m9";  // 126, and -126 after the one "/"
  const std::pair<std::string, int> ends[] = {{up + "*m", 127}, {down + "*m2", -128}, {up + "*m2", 0}, {down + "*m3", 0}};
  for (const auto& [text, exponent] : ends) {
    const Converted end = Convert(text, 1.0, true);
    EXPECT_EQ(end.flags, exponent == 0 ? kUnitStringOverflow : 0) << text;
    if (exponent != 0) EXPECT_EQ(end.dims[0], exponent) << text;
  }
}

// ----- Formulaic units ------------------------------------------------------------

struct FormulaCase {
  const char* units;
  double value;  // in the unit
  double mks;
  DimVector dims;
  UnitFlags flags;
  double tolerance;
};

TEST(FormulaicUnits, ConvertToMKSWithTheirFormulas) {
  const FormulaCase cases[] = {
      {"K", 300.0, 300.0, kKelvin, 0, 0.0},
      {"C", 15.0, 288.15, kKelvin, 0, 1e-12},
      {"F", 60.0, 288.70555555555552, kKelvin, 0, 1e-12},
      {"R", 518.67, 288.15, kKelvin, 0, 1e-12},
      {"api", 10.0, 999.016, {-3, 1}, 0, 1e-9},
      {"lphk", 10.0, 1e7, {-2}, 0, 0.0},
      {"awg", 36.0, 0.000127, kLength, 0, 1e-15},
      {"awg", 0.0, 0.0082514628, kLength, 0, 1e-10},
      {"awg", 60.0, 0.000127 * std::pow(92.0, -24.0 / 39.0), kLength, kUnitOutOfRange, 1e-15},
      {"awg", -5.0, 0.000127 * std::pow(92.0, 41.0 / 39.0), kLength, kUnitOutOfRange, 1e-12},
      {"ssu", 31.82, 1.77e-6, {2, 0, -1}, 0, 0.01e-6},
      {"ssu", 100.0, 20.52e-6, {2, 0, -1}, 0, 0.02e-6},
      {"ssu", 20.0, 0.0, {2, 0, -1}, kUnitOutOfRange, 1.0},  // below 1.77 cSt: flag only
      {"ssu", 0.0, 1e-5, {2, 0, -1}, kUnitConvergence, 1e-18},  // no bracket: 10 cSt
  };
  for (const auto& c : cases) {
    const Converted got = Convert(c.units, c.value, true);
    EXPECT_TRUE(got.formulaic) << c.units;
    EXPECT_EQ(got.flags, c.flags) << c.units << " " << c.value;
    EXPECT_NEAR(got.result, c.mks, c.tolerance) << c.units << " " << c.value;
    EXPECT_EQ(got.dims, c.dims) << c.units;
  }
}

TEST(FormulaicUnits, FromMKSInvertsToMKS) {
  const struct {
    const char* units;
    double value;
  } cases[] = {{"C", 20.0}, {"F", -40.0}, {"R", 100.0}, {"K", 5.0}, {"api", 45.0},
               {"lphk", 7.5}, {"awg", 12.0}, {"ssu", 31.82}, {"ssu", 150.0}, {"ssu", 2000.0}};
  for (const auto& c : cases) {
    const Converted to = Convert(c.units, c.value, true);
    ASSERT_EQ(to.flags, 0) << c.units;
    UnitFlags flags = 0;
    bool formulaic = false;
    DimVector dims = to.dims;
    double back = 0.0;
    ConvertUnits(flags, formulaic, dims, c.units, back, false, to.result);
    EXPECT_EQ(flags, 0) << c.units;
    EXPECT_TRUE(formulaic);
    EXPECT_NEAR(back, c.value, 1e-4 * std::max(1.0, std::fabs(c.value))) << c.units;
    EXPECT_EQ(dims, kZeroDims) << c.units;
  }
}

TEST(FormulaicUnits, WireGaugeFromNoDiameterLeavesValueAndDims) {
  for (double diameter : {0.0, -1e-3, std::nan("")}) {
    UnitFlags flags = 0;
    bool formulaic = false;
    DimVector dims{1};
    double result = -1.0;
    ConvertUnits(flags, formulaic, dims, "awg", result, false, diameter);
    EXPECT_EQ(flags, kUnitOutOfRange);
    EXPECT_EQ(dims, kLength);
    EXPECT_TRUE(result == diameter || (std::isnan(diameter) && std::isnan(result))) << result;
  }
}

TEST(FormulaicUnits, OnlyTheWholeTextIsFormulaic) {
  EXPECT_TRUE(FormulaicUnit("F"));
  EXPECT_TRUE(FormulaicUnit("lphk"));
  EXPECT_FALSE(FormulaicUnit("btu/lbm*F"));
  EXPECT_FALSE(FormulaicUnit("api2"));
  EXPECT_FALSE(FormulaicUnit(" C"));
  EXPECT_FALSE(FormulaicUnit(""));
  const Converted degree = Convert("F*s", 1.0, true);  // a Fahrenheit degree difference
  EXPECT_FALSE(degree.formulaic);
  EXPECT_DOUBLE_EQ(degree.result, 5.0 / 9.0);
}

TEST(FormulaicUnits, SayboltNeverRaisesOnOddInput) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {-1e300, -500.0, -31.82, -1e-9, 1e-300, 1e6, 1e300, inf, -inf, std::nan("")}) {
    const Converted c = Convert("ssu", x, true);
    EXPECT_NE(c.flags & (kUnitConvergence | kUnitOutOfRange), 0) << x;
  }
}

// ----- Texts and help -------------------------------------------------------------

TEST(UnitErrorText, ConcatenatesTheSetBitsInAscendingOrder) {
  EXPECT_EQ(UnitErrorText(0), "");
  EXPECT_EQ(UnitErrorText(kUnitUndefined), " undefined unit |");
  EXPECT_EQ(UnitErrorText(kUnitDimensionError | kUnitSyntaxError), " syntax error | dimension error |");
  EXPECT_EQ(UnitErrorText(0xFFFF),
            " syntax error | undefined unit | dimension error | unit string overflow |"
            " out of range | convergance failure |");
}

TEST(UnitHelp, GroupsListFormulaicUnitsFirstThenByFactor) {
  const auto groups = UnitHelpGroups();
  ASSERT_EQ(groups.size(), 20u);
  EXPECT_STREQ(groups[0].heading, "------Mass -----------------");
  EXPECT_STREQ(groups[19].heading, "------Dimensionless --------");

  const auto density = UnitHelpRows(groups[6]);
  ASSERT_EQ(density.size(), 3u);
  EXPECT_EQ(density[0].symbol, "api   [Formulaic]");
  EXPECT_EQ(density[0].description, "API gravity");
  EXPECT_EQ(density[1].symbol, "rdg");
  EXPECT_EQ(density[2].symbol, "rdl");

  const auto temperature = UnitHelpRows(groups[3]);  // equal factors keep catalogue order
  ASSERT_EQ(temperature.size(), 4u);
  EXPECT_EQ(temperature[0].symbol, "F");
  EXPECT_EQ(temperature[1].symbol, "R");
  EXPECT_EQ(temperature[2].symbol, "C");
  EXPECT_EQ(temperature[3].symbol, "K");

  const auto length = UnitHelpRows(groups[1]);
  EXPECT_EQ(length.front().symbol, "awg   [formulaic: length]");
  EXPECT_EQ(length[1].symbol, "ang");
  EXPECT_EQ(length.back().symbol, "parsec");

  EXPECT_EQ(UnitHelpRows(groups[18]).front().description, "Seybolt Seconds Universal");
  for (const auto& row : UnitHelpRows(groups[19])) EXPECT_NE(row.symbol, " ");
}

TEST(UnitHelp, ListHoldsEveryUnitOnceUnderItsHeading) {
  const auto list = UnitHelpList();
  // 20 headings, rows 2..176, api/ssu/awg (lphk is m-2: no group).
  EXPECT_EQ(list.size(), 20u + 175u + 3u);
  int lphk = 0;
  for (const auto& row : list) lphk += row.symbol.starts_with("lphk");
  EXPECT_EQ(lphk, 0);
  EXPECT_EQ(list.front().symbol, "------Mass -----------------");
  EXPECT_EQ(list.front().description, "");
  EXPECT_EQ(list.back().symbol, "T.");  // dimensionless rows by ascending factor
}

}  // namespace
}  // namespace qv4
