#include "gas/components.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "gas/gas_enums.h"
#include "tests/published_table.h"

namespace qv4 {
namespace {

TEST(ComponentLists, ItemNIsComponentN) {
  EXPECT_EQ(ComponentSymbol(Component::C1), "C1");
  EXPECT_EQ(ComponentSymbol(Component::CH3OH), "CH3OH");
  EXPECT_EQ(ComponentName(Component::H2O), "Water vapour");
  EXPECT_EQ(ComponentName(Component::m3C5), "3-methylpentane");
  for (int i = 0; i < kComponentCount; ++i) {
    EXPECT_EQ(ComponentField(static_cast<Component>(i), 0), ComponentSymbol(static_cast<Component>(i)));
  }
}

TEST(ComponentTable, FieldsOfARow) {
  struct Case { Component c; int field; const char* text; };
  const Case cases[] = {
      {Component::C1, 1, "CH4"},         {Component::CO, 6, "carbonic oxide"},
      {Component::biIsP, 2, "(CH3)2CHCH(CH3)2"}, {Component::CH3OH, 4, "39"},
      {Component::CH3OH, 6, "methyl alcohol, methyl hydrate"}, {Component::N2, 6, ""},
      {Component::neoC6, 3, "75-83-2"},  {Component::C1, 7, ""},
  };
  for (const Case& k : cases) EXPECT_EQ(ComponentField(k.c, k.field), k.text) << k.text;
}

TEST(SpeciesLumping, HeavyIsomersAndOlefinsFoldIntoTheirTargets) {
  Slate x{};
  x[Index(Component::neoC5)] = 0.1;
  x[Index(Component::iC6)] = 0.1;
  x[Index(Component::biIsP)] = 0.1;
  x[Index(Component::CH3OH)] = 0.1;
  x[Index(Component::C2)] = 0.2;
  x[Index(Component::iC4)] = 0.4;
  SpeciesFractions aga{}, gerg{};
  std::array<bool, kSpeciesCount> aga_present{}, gerg_present{};
  LumpSlate(x, SlateToAga8Species, aga, aga_present);
  LumpSlate(x, SlateToGergSpecies, gerg, gerg_present);
  EXPECT_DOUBLE_EQ(aga[Index(Component::nC5)], 0.1);
  EXPECT_DOUBLE_EQ(aga[Index(Component::nC6)], 0.2);
  EXPECT_DOUBLE_EQ(aga[Index(Component::C2)], 0.3);
  EXPECT_DOUBLE_EQ(aga[Index(Component::iC4)], 0.4);
  EXPECT_DOUBLE_EQ(gerg[ListIndexOf(kGergSpeciesNames, "xnC5")], 0.1);
  EXPECT_DOUBLE_EQ(gerg[ListIndexOf(kGergSpeciesNames, "xC6")], 0.2);
  EXPECT_DOUBLE_EQ(gerg[ListIndexOf(kGergSpeciesNames, "xiC4")], 0.4);
  EXPECT_FALSE(gerg_present[ListIndexOf(kGergSpeciesNames, "xC1")]);
  // Every one-to-one component lands on the GERG species of its own name.
  for (int i = 0; i < kComponentCount; ++i) {
    if (!kGergOneToOne[i]) continue;
    const std::string symbol = ComponentSymbol(static_cast<Component>(i));
    const auto species = ListItem(kGergSpeciesNames, SlateToGergSpecies[i]);
    EXPECT_TRUE(species == "x" + symbol || species == "xC" + symbol.substr(2)) << symbol;
  }
  // and every other one on its surrogate.
  const std::pair<Component, const char*> surrogates[] = {
      {Component::neoC5, "xnC5"}, {Component::iC6, "xC6"},  {Component::m3C5, "xC6"}, {Component::neoC6, "xC6"},
      {Component::biIsP, "xC6"},  {Component::C2H4, "xC2"}, {Component::C3H6, "xC3"}, {Component::CH3OH, "xC2"}};
  for (const auto& [component, species] : surrogates) {
    EXPECT_FALSE(kGergOneToOne[Index(component)]) << species;
    EXPECT_EQ(ListItem(kGergSpeciesNames, SlateToGergSpecies[Index(component)]), species);
  }
}

// The AGA 8 detail method's 21 components, in the order of its report (AGA Report No. 8,
// Table 1); every component of the slate lands on its own or on its stated surrogate.
TEST(SpeciesLumping, EveryComponentLandsOnItsAga8Species) {
  const char* const aga8[] = {"C1", "N2", "CO2", "C2", "C3", "H2O", "H2S", "H2", "CO", "O2", "iC4",
                              "nC4", "iC5", "nC5", "nC6", "nC7", "nC8", "nC9", "nC10", "He", "Ar"};
  const std::pair<Component, const char*> surrogates[] = {
      {Component::neoC5, "nC5"}, {Component::iC6, "nC6"},  {Component::m3C5, "nC6"}, {Component::neoC6, "nC6"},
      {Component::biIsP, "nC6"}, {Component::C2H4, "C2"},  {Component::C3H6, "C3"},  {Component::CH3OH, "C2"}};
  for (int i = 0; i < kComponentCount; ++i) {
    const auto c = static_cast<Component>(i);
    std::string expected = ComponentSymbol(c);
    for (const auto& [component, species] : surrogates)
      if (component == c) expected = species;
    const int species = SlateToAga8Species[static_cast<std::size_t>(i)];
    ASSERT_TRUE(species >= 0 && species < 21) << expected;
    EXPECT_EQ(aga8[species], expected) << ComponentSymbol(c);
  }
}

// The carbon and hydrogen atoms of each component are those of its formula in the
// identity table (the hydrogen-to-carbon ratio and the octane numbers are built on them),
// but for carbon dioxide, whose carbon the ratio leaves out.
TEST(FixedComponentData, AtomsAreThoseOfTheFormula) {
  for (int i = 0; i < kComponentCount; ++i) {
    const auto c = static_cast<Component>(i);
    const std::string formula = ComponentField(c, 1);
    std::map<std::string, int> atoms;
    for (std::size_t k = 0; k < formula.size();) {
      std::string element(1, formula[k++]);
      if (k < formula.size() && std::islower(static_cast<unsigned char>(formula[k]))) element += formula[k++];
      int count = 0;
      while (k < formula.size() && std::isdigit(static_cast<unsigned char>(formula[k]))) count = 10 * count + (formula[k++] - '0');
      atoms[element] += count == 0 ? 1 : count;
    }
    EXPECT_EQ(kFixedComponentData[i].carbon_atoms, c == Component::CO2 ? 0 : atoms["C"]) << formula;
    EXPECT_EQ(kFixedComponentData[i].hydrogen_atoms, atoms["H"]) << formula;
  }
}

// Every heat capacity, acentric factor and viscosity against the data sheet, typed apart.
TEST(FixedComponentData, EveryFigureAsOnTheDataSheet) {
  const testing::PublishedTable sheet(std::string(QV4_SOURCE_DIR) + "/tests/gas/data/fixed_component_data.csv");
  ASSERT_EQ(sheet.Rows().size(), std::size_t(kComponentCount));
  for (int i = 0; i < kComponentCount; ++i) {
    const std::string symbol = ComponentSymbol(static_cast<Component>(i));
    EXPECT_EQ(sheet.Rows()[i][0], symbol);
    const FixedComponentData& held = kFixedComponentData[i];
    const std::pair<const char*, double> figures[] = {
        {"cp0", held.cp0}, {"acentric", held.acentric}, {"viscosity_cp", held.viscosity_cp}};
    for (const auto& [column, value] : figures) EXPECT_EQ(value, sheet.Figure(symbol, column)->value) << symbol << " " << column;
  }
}

TEST(NamedSlates, AirAndDefaultGasSumToOne) {
  double air = 0.0, gas = 0.0;
  for (double x : kAirSlate) air += x;
  for (double x : kDefaultNaturalGasSlate) gas += x;
  EXPECT_NEAR(air, 1.0, 1e-12);
  EXPECT_NEAR(gas, 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(kDefaultNaturalGasSlate[Index(Component::C1)], 0.965222);
}

// A typed composition: mole fractions from 0 to 1, at least one above 0; the refusal
// quotes what was typed with its control bytes escaped.
TEST(SlateText, ReadsMoleFractionsAndRefusesWhatIsNoGas) {
  const SlateText good = ReadSlateText(" c1 = 0.9 , C2=0.1");
  ASSERT_TRUE(good.ok) << good.problem;
  EXPECT_EQ(good.slate[Index(Component::C1)], 0.9);
  EXPECT_EQ(good.slate[Index(Component::C2)], 0.1);
  const struct {
    const char* text;
    const char* problem;
  } refused[] = {
      {"C1=0,C2=0", kAllZeroSlateProblem},
      {"C1=0", kAllZeroSlateProblem},
      {"C1=1e308,C2=1e308", "the fraction of C1 must be between 0 and 1"},
      {"C1=90,C2=10", "the fraction of C1 must be between 0 and 1"},
      {"C1=0.5,C2=-0.1", "the fraction of C2 is not a number of 0 or more"},
      {"", "\"\" is not SYM=X"},
      {"C1=0.5,c1=0.5", "component C1 is given twice"},
      {"X\x1B[2J=1", "\"X\\x1B[2J\" is not a component symbol"},
  };
  for (const auto& r : refused) {
    const SlateText read = ReadSlateText(r.text);
    EXPECT_FALSE(read.ok) << r.text;
    EXPECT_EQ(read.problem, r.problem) << r.text;
  }
}

// ---- per-source tables ----

constexpr GasDataSource kSources[] = {
    GasDataSource::GPAcurrentUS, GasDataSource::GPAcurrentSI, GasDataSource::AGAcurrent,
    GasDataSource::GPA_2003US,   GasDataSource::GPA_2003SI,   GasDataSource::GPA_1992,
    GasDataSource::ISO_6976,     GasDataSource::ISO6976n};

SourceComponentData Row(GasDataSource s, Component c) { return SourceData(s, c).value(); }

TEST(SourceTables, MethaneTellingRows) {
  struct Case { GasDataSource s; double pc, tc, mr, hv, tolerance; };
  // Sets A, B and D and the heating values print every digit they hold; set C is printed
  // to ten significant digits.
  const Case cases[] = {
      {GasDataSource::GPAcurrentUS, 4599.492590272614, 190.5611111111111, 16.0425, 55.572792, 0},
      {GasDataSource::GPAcurrentSI, 4599.492590272614, 190.5611111111111, 16.0425, 55.575, 0},
      {GasDataSource::AGAcurrent, 4599.492590272614, 190.5611111111111, 16.0425, 890.63, 0},
      {GasDataSource::GPA_2003US, 4599, 190.56, 16.042, 55.572792, 0},
      {GasDataSource::GPA_2003SI, 4599, 190.56, 16.042, 55.576, 0},
      {GasDataSource::GPA_1992, 4598.803114543, 190.5555556, 16.043, 55.570466, 1e-9},
      {GasDataSource::ISO_6976, 4604, 190.58, 16.043, 55.574, 0},
      {GasDataSource::ISO6976n, 4604, 190.58, 16.043, 890.63, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(GasDataSourceIdentifier(k.s)));
    const auto r = Row(k.s, Component::C1);
    if (k.tolerance == 0) {
      EXPECT_DOUBLE_EQ(r.pc_kpa, k.pc);
      EXPECT_DOUBLE_EQ(r.tc_k, k.tc);
      EXPECT_DOUBLE_EQ(r.heating_value, k.hv);
    } else {
      EXPECT_NEAR(r.pc_kpa, k.pc, k.pc * k.tolerance);
      EXPECT_NEAR(r.tc_k, k.tc, k.tc * k.tolerance);
      EXPECT_NEAR(r.heating_value, k.hv, k.hv * k.tolerance);
    }
    EXPECT_DOUBLE_EQ(r.molar_mass, k.mr);
  }
}

TEST(SourceTables, OtherTellingRows) {
  EXPECT_DOUBLE_EQ(Row(GasDataSource::AGAcurrent, Component::C2).heating_value, 1560.69);
  for (GasDataSource s : {GasDataSource::GPAcurrentUS, GasDataSource::GPA_2003US, GasDataSource::GPA_1992}) {
    EXPECT_DOUBLE_EQ(Row(s, Component::neoC5).heating_value, 48.75);
  }
  EXPECT_FALSE(SourceData(GasDataSource::GasDataTest, Component::C1).has_value());
}

TEST(SourceTables, CheckedRowsHoldThePublishedFigures) {
  // A few figures per column as the editions print them (Btu/lbm columns converted with
  // the International Table Btu), so an edit that reverts a checked row shows up.
  constexpr double kBtu = 0.002326;
  struct Case { GasDataSource s; Component c; double hv, mr; };
  const Case cases[] = {
      {GasDataSource::GPAcurrentUS, Component::C2, 22334 * kBtu, 30.0690},
      {GasDataSource::GPAcurrentUS, Component::nC6, 20943 * kBtu, 86.1754},
      {GasDataSource::GPAcurrentUS, Component::H2O, 1059.8 * kBtu, 18.0153},
      {GasDataSource::GPAcurrentSI, Component::nC8, 48.290, 114.2285},
      {GasDataSource::GPAcurrentSI, Component::H2S, 16.501, 34.0809},
      {GasDataSource::GPA_2003US, Component::nC6, 20944 * kBtu, 86.175},
      {GasDataSource::GPA_2003US, Component::H2S, 7093.8 * kBtu, 34.082},
      {GasDataSource::GPA_2003SI, Component::nC10, 48.038, 142.282},
      {GasDataSource::GPA_1992, Component::C3, 21653 * kBtu, 44.097},
      {GasDataSource::GPA_1992, Component::N2, 0.0, 28.0134},
      {GasDataSource::ISO6976n, Component::iC6, 4187.32, 86.177},
      {GasDataSource::ISO6976n, Component::N2, 0.0, 28.0135},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(GasDataSourceIdentifier(k.s)) + " " + std::string(ComponentSymbol(k.c)));
    const auto r = Row(k.s, k.c);
    EXPECT_DOUBLE_EQ(r.heating_value, k.hv);
    EXPECT_DOUBLE_EQ(r.molar_mass, k.mr);
  }
}

TEST(SourceTables, MolarMassesAgreeWithinEachSet) {
  const GasDataSource sets[][3] = {
      {GasDataSource::GPAcurrentUS, GasDataSource::GPAcurrentSI, GasDataSource::AGAcurrent},
      {GasDataSource::GPA_2003US, GasDataSource::GPA_2003SI, GasDataSource::GPA_2003SI},
      {GasDataSource::ISO_6976, GasDataSource::ISO6976n, GasDataSource::ISO6976n}};
  for (const auto& set : sets) {
    for (int i = 0; i < kComponentCount; ++i) {
      const auto c = static_cast<Component>(i);
      const auto first = Row(set[0], c);
      for (GasDataSource s : set) {
        EXPECT_EQ(Row(s, c).molar_mass, first.molar_mass);
        EXPECT_EQ(Row(s, c).pc_kpa, first.pc_kpa);
        EXPECT_EQ(Row(s, c).tc_k, first.tc_k);
      }
    }
  }
}

TEST(SourceTables, EveryRowIsPhysicalAndOnItsColumnsBasis) {
  for (GasDataSource s : kSources) {
    SCOPED_TRACE(std::string(GasDataSourceIdentifier(s)));
    const bool molar = HeatingColumnIsMolar(s);
    for (int i = 0; i < kComponentCount; ++i) {
      const auto c = static_cast<Component>(i);
      const auto r = Row(s, c);
      SCOPED_TRACE(ComponentSymbol(c));
      EXPECT_GT(r.pc_kpa, 200.0);
      EXPECT_LT(r.pc_kpa, 23000.0);
      EXPECT_GT(r.tc_k, 5.0);
      EXPECT_LT(r.tc_k, 650.0);
      EXPECT_GT(r.molar_mass, 2.0);
      EXPECT_LT(r.molar_mass, 143.0);
      switch (c) {
        case Component::N2: case Component::CO2: case Component::O2:
        case Component::He: case Component::Ar:
          EXPECT_EQ(r.heating_value, 0.0);
          break;
        case Component::H2O:
          if (molar) {
            EXPECT_DOUBLE_EQ(r.heating_value, 44.016);
          } else {
            EXPECT_GE(r.heating_value, 2.465);
            EXPECT_LE(r.heating_value, 2.470);
          }
          break;
        default: {
          // A molar heating value over the molar mass is the mass value: the same range
          // (10 to 142 MJ/kg) holds for every combustible on either basis.
          const double mass = molar ? r.heating_value / r.molar_mass : r.heating_value;
          EXPECT_GT(mass, 10.0);
          EXPECT_LT(mass, 142.5);
        }
      }
    }
  }
}

TEST(SourceTables, MassColumnsAgreeWithTheMolarColumnWithinTheirTemperatureShift) {
  // The 15 C and 60 F mass values times the molar mass lie 0.0 to 0.2 % above the 25 C
  // molar values (heating values fall with temperature).
  for (GasDataSource s : {GasDataSource::GPAcurrentUS, GasDataSource::GPAcurrentSI, GasDataSource::ISO_6976}) {
    for (int i = 0; i < kComponentCount; ++i) {
      const auto c = static_cast<Component>(i);
      const double molar25 = Row(GasDataSource::ISO6976n, c).heating_value;
      if (molar25 == 0.0 || c == Component::H2O) continue;
      const double ratio = Row(s, c).heating_value * Row(s, c).molar_mass / molar25;
      EXPECT_GT(ratio, 0.9995) << ComponentSymbol(c);
      EXPECT_LT(ratio, 1.002) << ComponentSymbol(c);
    }
  }
}

}  // namespace
}  // namespace qv4
