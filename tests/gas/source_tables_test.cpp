// Every row of the per-source component data against the published tables, typed into
// tests/gas/data from the standards: the program holds each printed figure itself. Rows an
// edition does not print are held by a stated rule (a formula mass from the atomic
// weights, a heating value from the ISO 6976 molar value); those rules are checked here
// with the published figures they start from.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gas/components.h"
#include "gas/gas_enums.h"
#include "tests/published_table.h"

namespace qv4::testing {
namespace {

const PublishedTable& Table(const std::string& name) {
  static std::map<std::string, PublishedTable> tables;
  auto at = tables.find(name);
  if (at == tables.end()) at = tables.emplace(name, PublishedTable(std::string(QV4_SOURCE_DIR) + "/tests/gas/data/" + name)).first;
  return at->second;
}

SourceComponentData Row(GasDataSource s, Component c) { return SourceData(s, c).value(); }

constexpr double kBtuPerLbm = 0.002326;  // MJ/kg, International Table Btu

// Atomic weights of the elements in the formulas below. IUPAC 2001 (used by the
// editions from 2000 on) and IUPAC 1991.
struct AtomicWeights {
  double c, h, o;
};
constexpr AtomicWeights kIupac2001{12.0107, 1.00794, 15.9994};
constexpr AtomicWeights kIupac1991{12.011, 1.00794, 15.9994};
constexpr double kArgon = 39.948;  // the same in both

// The components a GPA edition may leave out, by formula.
struct Formula {
  Component c;
  int carbon, hydrogen, oxygen;
};
constexpr Formula kFormulas[] = {
    {Component::H2, 0, 2, 0},        {Component::CO, 1, 0, 1},        {Component::neoC5, 5, 12, 0},
    {Component::iC6, 6, 14, 0},      {Component::m3C5, 6, 14, 0},     {Component::neoC6, 6, 14, 0},
    {Component::biIsP, 6, 14, 0},    {Component::C2H4, 2, 4, 0},      {Component::C3H6, 3, 6, 0},
    {Component::CH3OH, 1, 4, 1},
};

double Rounded(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(x * scale) / scale;
}

// A molar mass an edition does not print: the formula mass from its atomic weights,
// rounded to the decimals it prints its molar masses with.
Printed FormulaMass(Component c, const AtomicWeights& w, int decimals) {
  double mass = kArgon;
  for (const Formula& f : kFormulas)
    if (f.c == c) mass = f.carbon * w.c + f.hydrogen * w.h + f.oxygen * w.o;
  return {Rounded(mass, decimals)};
}

bool Incombustible(Component c) {
  return c == Component::N2 || c == Component::CO2 || c == Component::O2 || c == Component::He ||
         c == Component::Ar;
}

// Where each source's figures come from: the tables in order (the first that prints a
// row gives it), the scale from the table's unit to the program's, and for the rows no
// table prints the atomic weights and decimals of the formula mass and the decimals of
// the mass heating value taken from the ISO 6976 molar value at 15 C.
struct SourcePlan {
  GasDataSource source;
  std::vector<const char*> tables;
  double heatingScale;  // MJ/kg (or MJ/kmol) per unit of the table
  AtomicWeights weights;
  int massDecimals;
  int heatingDecimals;
};

const SourcePlan kPlans[] = {
    {GasDataSource::GPAcurrentUS, {"gpa2145-09_us.csv", "gpa2145-16_us.csv"}, kBtuPerLbm, kIupac2001, 4, 2},
    {GasDataSource::GPAcurrentSI, {"gpa2145-09_si.csv", "gpa2145-16_si.csv"}, 1.0, kIupac2001, 4, 3},
    {GasDataSource::AGAcurrent, {"gpa2145-09_us.csv", "gpa2145-16_us.csv"}, 0.0, kIupac2001, 4, 0},
    {GasDataSource::GPA_2003US, {"gpa2145-03_us.csv", "gpa2145-16_us.csv"}, kBtuPerLbm, kIupac2001, 3, 2},
    {GasDataSource::GPA_2003SI, {"gpa2145-03_si.csv", "gpa2145-16_si.csv"}, 1.0, kIupac2001, 3, 3},
    {GasDataSource::GPA_1992, {"gpa2145-89_us.csv"}, kBtuPerLbm, kIupac1991, 3, 2},
    {GasDataSource::ISO_6976, {"iso6976-1995_table1.csv"}, 0.0, kIupac2001, 0, 0},
    {GasDataSource::ISO6976n, {"iso6976-1995_table1.csv"}, 0.0, kIupac2001, 0, 0},
};

// The 2003 edition prints no hydrogen and no carbon monoxide, and its molar masses there
// come from the atomic weights, not from the 2016 table; its heating values do.
bool MassFromFormula(GasDataSource s, Component c) {
  return s == GasDataSource::GPA_2003US || s == GasDataSource::GPA_2003SI ? c == Component::H2 || c == Component::CO
                                                                          : false;
}

TEST(PublishedComponentData, EveryTableNamesItsSource) {
  for (const char* name : {"gpa2145-89_us.csv", "gpa2145-03_us.csv", "gpa2145-03_si.csv", "gpa2145-09_us.csv",
                           "gpa2145-09_si.csv", "gpa2145-16_us.csv", "gpa2145-16_si.csv",
                           "iso6976-1995_table1.csv", "iso6976-1995_table3.csv"}) {
    const std::string& source = Table(name).Source();
    EXPECT_TRUE(source.starts_with("GPA 2145-") || source.starts_with("ISO 6976:1995")) << name;
    EXPECT_NE(source.find("able"), std::string::npos) << name;  // "US table", "Table 3"
  }
}

TEST(PublishedComponentData, MolarMassOfEveryComponentInEverySource) {
  for (const SourcePlan& plan : kPlans) {
    SCOPED_TRACE(std::string(GasDataSourceIdentifier(plan.source)));
    for (int i = 0; i < kComponentCount; ++i) {
      const auto c = static_cast<Component>(i);
      const std::string symbol = ComponentSymbol(c);
      std::optional<Printed> printed;
      for (const char* name : plan.tables)
        if (!printed && !MassFromFormula(plan.source, c)) printed = Table(name).Figure(symbol, "molar_mass");
      if (!printed) printed = FormulaMass(c, plan.weights, plan.massDecimals);
      EXPECT_TRUE(printed->Holds(Row(plan.source, c).molar_mass))
          << symbol << ": " << Row(plan.source, c).molar_mass << ", printed " << printed->value;
    }
  }
}

TEST(PublishedComponentData, HeatingValueOfEveryComponentInEverySource) {
  const PublishedTable& iso3 = Table("iso6976-1995_table3.csv");
  const PublishedTable& iso1 = Table("iso6976-1995_table1.csv");
  // The ISO 6976 mass column at 15 C is the molar value over the molar mass, to three
  // decimals; these rows print a last digit one off that quotient (methane as quoted for
  // the edition).
  const std::map<Component, double> isoMassOneOff = {{Component::C1, 55.574},     {Component::C2, 51.951},
                                                     {Component::H2, 141.948},    {Component::neoC5, 48.751},
                                                     {Component::C2H4, 50.336}};
  for (const SourcePlan& plan : kPlans) {
    SCOPED_TRACE(std::string(GasDataSourceIdentifier(plan.source)));
    for (int i = 0; i < kComponentCount; ++i) {
      const auto c = static_cast<Component>(i);
      const std::string symbol = ComponentSymbol(c);
      const double held = Row(plan.source, c).heating_value;
      std::optional<Printed> expected;
      if (plan.source == GasDataSource::AGAcurrent || plan.source == GasDataSource::ISO6976n) {
        expected = iso3.Figure(symbol, "at_25C");  // MJ/kmol = kJ/mol
      } else if (plan.source == GasDataSource::ISO_6976) {
        const auto oneOff = isoMassOneOff.find(c);
        const double quotient = iso3.Figure(symbol, "at_15C")->value / iso1.Figure(symbol, "molar_mass")->value;
        expected = Printed{oneOff != isoMassOneOff.end() ? oneOff->second : Rounded(quotient, 3)};
      } else {
        for (const char* name : plan.tables) {
          if (expected) break;
          if (const auto figure = Table(name).Figure(symbol, "heating_value"))
            expected = Printed{figure->value * plan.heatingScale};
        }
        if (!expected && Incombustible(c)) expected = Printed{0.0};
        if (!expected) {
          // A component the edition does not print: the ISO 6976 molar value at 15 C over
          // the edition's molar mass.
          const double quotient = iso3.Figure(symbol, "at_15C")->value / Row(plan.source, c).molar_mass;
          expected = Printed{Rounded(quotient, plan.heatingDecimals)};
        }
      }
      ASSERT_TRUE(expected) << symbol;
      EXPECT_TRUE(expected->Holds(held)) << symbol << ": " << held << ", expected " << expected->value;
    }
  }
}

// The critical data of the ISO 6976 sources are the figures of the older GPA tables
// (the 1993 source, in psia and F) in kPa and K, to a kPa and 0.01 K; methane's are
// quoted apart for each (667.8 psia and -116.63 F behind the ISO figures).
TEST(CriticalData, IsoFiguresAreTheOlderGpaFiguresInSiUnits) {
  constexpr double kPsiaInKPa = 6.894757293168361;
  for (int i = 0; i < kComponentCount; ++i) {
    const auto c = static_cast<Component>(i);
    const SourceComponentData gpa = Row(GasDataSource::GPA_1992, c), iso = Row(GasDataSource::ISO_6976, c);
    double psia = gpa.pc_kpa / kPsiaInKPa, kelvin = gpa.tc_k;
    if (c == Component::C1) {
      psia = 667.8;
      kelvin = (-116.63 + 459.67) / 1.8;
    }
    EXPECT_EQ(iso.pc_kpa, Rounded(psia * kPsiaInKPa, 0)) << ComponentSymbol(c);
    EXPECT_EQ(iso.tc_k, Rounded(kelvin, 2)) << ComponentSymbol(c);
  }
  // The 1993 figures are held in psia and F to 0.01 psia and 0.01 F.
  for (int i = 0; i < kComponentCount; ++i) {
    const SourceComponentData gpa = Row(GasDataSource::GPA_1992, static_cast<Component>(i));
    EXPECT_NEAR(gpa.pc_kpa / kPsiaInKPa, Rounded(gpa.pc_kpa / kPsiaInKPa, 2), 1e-9);
    EXPECT_NEAR(gpa.tc_k * 1.8 - 459.67, Rounded(gpa.tc_k * 1.8 - 459.67, 2), 1e-9);
  }
}

// The 2008 and 2003 GPA sources round one critical point each (psia to 0.1 and F to 0.01;
// kPa to 1 and K to 0.01): for every component some value rounds to both.
TEST(CriticalData, BothGpaEditionsRoundOneCriticalPoint) {
  constexpr double kPsiaInKPa = 6.894757293168361;
  for (int i = 0; i < kComponentCount; ++i) {
    const auto c = static_cast<Component>(i);
    const SourceComponentData us = Row(GasDataSource::GPAcurrentUS, c), si = Row(GasDataSource::GPA_2003SI, c);
    EXPECT_LE(std::fabs(us.pc_kpa - si.pc_kpa), 0.5 + 0.05 * kPsiaInKPa + 1e-9) << ComponentSymbol(c);
    EXPECT_LE(std::fabs(us.tc_k - si.tc_k), 0.005 + 0.005 / 1.8 + 1e-9) << ComponentSymbol(c);
    // And each is held at its own digits.
    EXPECT_NEAR(us.pc_kpa / kPsiaInKPa, Rounded(us.pc_kpa / kPsiaInKPa, 1), 1e-9) << ComponentSymbol(c);
    EXPECT_NEAR(us.tc_k * 1.8 - 459.67, Rounded(us.tc_k * 1.8 - 459.67, 2), 1e-9) << ComponentSymbol(c);
    EXPECT_EQ(si.pc_kpa, Rounded(si.pc_kpa, 0)) << ComponentSymbol(c);
    EXPECT_EQ(si.tc_k, Rounded(si.tc_k, 2)) << ComponentSymbol(c);
  }
}

// The 2008 and 2003 GPA critical points are the NIST figures, each within half the last
// digit it is printed to (psia to 0.1 and F to 0.01; kPa to 1 and K to 0.01).
TEST(CriticalData, GpaEditionsRoundTheNistCriticalPoints) {
  constexpr double kPsiaInKPa = 6.894757293168361;
  const PublishedTable& nist = Table("nist_critical_points.csv");
  int rows = 0;
  for (int i = 0; i < kComponentCount; ++i) {
    const auto c = static_cast<Component>(i);
    const std::string symbol = ComponentSymbol(c);
    const auto tc = nist.Figure(symbol, "tc_k"), pc = nist.Figure(symbol, "pc_kpa");
    if (!tc) continue;
    ++rows;
    const SourceComponentData us = Row(GasDataSource::GPAcurrentUS, c), si = Row(GasDataSource::GPA_2003SI, c);
    EXPECT_LE(std::fabs(us.tc_k - tc->value) * 1.8, 0.005 + 1e-9) << symbol;
    EXPECT_LE(std::fabs(si.tc_k - tc->value), 0.005 + 1e-9) << symbol;
    if (!pc) continue;
    EXPECT_LE(std::fabs(us.pc_kpa - pc->value) / kPsiaInKPa, 0.05 + 1e-9) << symbol;
    EXPECT_LE(std::fabs(si.pc_kpa - pc->value), 0.5 + 1e-9) << symbol;
  }
  EXPECT_EQ(rows, static_cast<int>(nist.Rows().size()));
}

}  // namespace
}  // namespace qv4::testing
