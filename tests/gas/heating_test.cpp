#include "gas/heating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gas/water.h"
#include "gas/zmethods.h"
#include "tests/published_table.h"

namespace qv4 {
namespace {

struct Pure {
  PresentFlags present{};
  Slate x{};
  explicit Pure(Component c) {
    present[Index(c)] = true;
    x[Index(c)] = 1.0;
  }
};

TEST(MethaneHeatingValue, MassValueOfTheDefaultSourceIsTakenUncorrectedByAga5) {
  const Pure methane(Component::C1);
  const auto sums = HeatingValueSums(methane.present, methane.x, GasDataSource::GPAcurrentUS,
                                     HMethod::AGA5method);
  EXPECT_DOUBLE_EQ(sums.hm, 55.572792e6);
  const double mr = 16.0425, db = 0.0423;
  const auto v = HeatByMethod(HMethod::AGA5method, sums.hm, sums.hn25, 288.15, mr, db, methane.x);
  EXPECT_EQ(v.hm, sums.hm);
  EXPECT_DOUBLE_EQ(v.hn, mr * sums.hm);
  EXPECT_DOUBLE_EQ(v.hv, mr * db * sums.hm);
}

TEST(MethaneHeatingValue, CorrectedMethodsAtTwentyFiveCelsiusGiveHn25) {
  const Pure methane(Component::C1);
  for (HMethod h : {HMethod::AGA8C4method, HMethod::AGA509method, HMethod::GrossHmethod}) {
    const auto sums = HeatingValueSums(methane.present, methane.x, GasDataSource::GPAcurrentUS, h);
    const auto v = HeatByMethod(h, sums.hm, sums.hn25, kT25C, 16.0425, 0.04, methane.x);
    EXPECT_DOUBLE_EQ(v.hn, sums.hn25);
    EXPECT_DOUBLE_EQ(v.hm, sums.hn25 / 16.0425);
  }
}

TEST(MethaneHeatingValue, Hn25PerSource) {
  // Every source lands on the ISO 6976 value at 25 C (890.63 MJ/kmol) within the spread of
  // the editions; the 25 C molar sources give it exactly.
  const Pure methane(Component::C1);
  struct Case { GasDataSource s; double tolerance; };
  const Case cases[] = {
      {GasDataSource::AGAcurrent, 0.0},    {GasDataSource::ISO6976n, 0.0},
      {GasDataSource::GPAcurrentUS, 0.1},  {GasDataSource::GPAcurrentSI, 0.05},
      {GasDataSource::GPA_2003US, 0.1},    {GasDataSource::GPA_2003SI, 0.05},
      {GasDataSource::GPA_1992, 0.1},      {GasDataSource::ISO_6976, 0.05},
  };
  for (const Case& k : cases) {
    const auto sums = HeatingValueSums(methane.present, methane.x, k.s, HMethod::AGA8C4method);
    EXPECT_NEAR(sums.hn25 * 1e-6, 890.63, k.tolerance) << GasDataSourceIdentifier(k.s);
  }
}

TEST(TableTemperature, EachColumnAtItsOwnTemperature) {
  // The 60 F and 15 C columns are mass-basis, the 25 C columns molar; the ISO 6976 mass
  // column is that standard's 15 C table.
  struct Case { GasDataSource s; double kelvin; bool molar; };
  const Case cases[] = {
      {GasDataSource::GPAcurrentUS, 288.7055555555556, false}, {GasDataSource::GPAcurrentSI, 288.15, false},
      {GasDataSource::AGAcurrent, 298.15, true},               {GasDataSource::GPA_2003US, 288.7055555555556, false},
      {GasDataSource::GPA_2003SI, 288.15, false},              {GasDataSource::GPA_1992, 288.7055555555556, false},
      {GasDataSource::ISO_6976, 288.15, false},                {GasDataSource::ISO6976n, 298.15, true},
  };
  for (const Case& k : cases) {
    EXPECT_DOUBLE_EQ(HeatTableTemperature(k.s), k.kelvin) << GasDataSourceIdentifier(k.s);
    EXPECT_EQ(HeatingColumnIsMolar(k.s), k.molar) << GasDataSourceIdentifier(k.s);
  }
}

// From 15 to 25 C the correction reproduces ISO 6976:1995 Table 3 for the alkanes,
// hydrogen and carbon monoxide, with either coefficient set, within the rounding of the
// two printed figures: so each component's combustion balances, and its heat capacities
// are right.
TEST(KirchhoffCorrection, ReproducesTheIsoTemperatureColumns) {
  const testing::PublishedTable iso(std::string(QV4_SOURCE_DIR) + "/tests/gas/data/iso6976-1995_table3.csv");
  for (Component c : {Component::C1, Component::C2, Component::C3, Component::iC4, Component::nC4, Component::iC5,
                      Component::nC5, Component::nC6, Component::nC7, Component::nC8, Component::nC9,
                      Component::nC10, Component::H2, Component::CO}) {
    const Pure pure(c);
    const std::string symbol = ComponentSymbol(c);
    const double at15 = iso.Figure(symbol, "at_15C")->value, at25 = iso.Figure(symbol, "at_25C")->value;
    for (HMethod h : {HMethod::AGA8C4method, HMethod::AGA509method})
      EXPECT_NEAR(HeatingValueAtT(at15 * 1e6, kT25C, 288.15, h, pure.x) * 1e-6, at25, 0.015) << symbol;
  }
  const Pure methane(Component::C1);
  EXPECT_EQ(HeatingValueAtT(891.56e6, kT25C, 288.15, HMethod::GrossHmethod, methane.x), 891.56e6);
  EXPECT_EQ(HeatingValueAtT(0.0, kT25C, 288.15, HMethod::AGA8C4method, methane.x), 0.0);
}

// Every heat capacity coefficient of the combustion species as on the data sheet.
TEST(KirchhoffCorrection, EveryHeatCapacityAsOnTheDataSheet) {
  const testing::PublishedTable sheet(std::string(QV4_SOURCE_DIR) + "/tests/gas/data/combustion_cp.csv");
  ASSERT_EQ(sheet.Rows().size(), std::size_t(kCombustionCpRows));
  for (int k = 0; k < kCombustionCpRows; ++k) {
    const std::string symbol = k < kComponentCount ? ComponentSymbol(static_cast<Component>(k)) : "SO2";
    const CpCoefficients& held = CombustionCp(k);
    const std::pair<const char*, double> cells[] = {{"a1", held.a1}, {"b1", held.b1}, {"c1", held.c1},
                                                    {"a2", held.a2}, {"b2", held.b2}, {"c2", held.c2}};
    for (const auto& [column, value] : cells) EXPECT_EQ(value, sheet.Figure(symbol, column)->value) << symbol << " " << column;
  }
}

// Every combustion row follows from the component's formula: CcHhOoSs burns with
// c + h/4 - o/2 + s O2 to c CO2, h/2 H2O and s SO2.
TEST(KirchhoffCorrection, CombustionRowsFollowFromTheFormulas) {
  struct Formula {
    Component component;
    int c, h, o, s;
  };
  const Formula formulas[] = {
      {Component::C1, 1, 4, 0, 0},     {Component::C2, 2, 6, 0, 0},     {Component::C3, 3, 8, 0, 0},
      {Component::H2S, 0, 2, 0, 1},    {Component::H2, 0, 2, 0, 0},     {Component::CO, 1, 0, 1, 0},
      {Component::iC4, 4, 10, 0, 0},   {Component::nC4, 4, 10, 0, 0},   {Component::iC5, 5, 12, 0, 0},
      {Component::nC5, 5, 12, 0, 0},   {Component::nC6, 6, 14, 0, 0},   {Component::nC7, 7, 16, 0, 0},
      {Component::nC8, 8, 18, 0, 0},   {Component::nC9, 9, 20, 0, 0},   {Component::nC10, 10, 22, 0, 0},
      {Component::neoC5, 5, 12, 0, 0}, {Component::iC6, 6, 14, 0, 0},   {Component::m3C5, 6, 14, 0, 0},
      {Component::neoC6, 6, 14, 0, 0}, {Component::biIsP, 6, 14, 0, 0}, {Component::C2H4, 2, 4, 0, 0},
      {Component::C3H6, 3, 6, 0, 0},   {Component::CH3OH, 1, 4, 1, 0},
  };
  std::vector<bool> burns(kComponentCount, false);
  for (const Formula& f : formulas) {
    burns[static_cast<std::size_t>(f.component)] = true;
    const Stoichiometry& held = CombustionOf(f.component);
    const std::string symbol = ComponentSymbol(f.component);
    EXPECT_EQ(held.fuel, f.component == Component::H2S ? 1.0 : -1.0) << symbol;
    EXPECT_EQ(held.o2, -(f.c + f.h / 4.0 - f.o / 2.0 + f.s)) << symbol;
    EXPECT_EQ(held.h2o, f.h / 2.0) << symbol;
    EXPECT_EQ(held.co2, f.c) << symbol;
    EXPECT_EQ(held.so2, f.s) << symbol;
  }
  // The rest do not burn: nitrogen, carbon dioxide, water, oxygen, helium, argon.
  for (int i = 0; i < kComponentCount; ++i) {
    if (burns[static_cast<std::size_t>(i)]) continue;
    const Stoichiometry& held = CombustionOf(static_cast<Component>(i));
    EXPECT_TRUE(held.fuel == 1.0 && held.o2 == 0.0 && held.h2o == 0.0 && held.co2 == 0.0 && held.so2 == 0.0)
        << ComponentSymbol(static_cast<Component>(i));
  }
  EXPECT_EQ(std::count(burns.begin(), burns.end(), false), 6);
}

TEST(NitrogenHeatingValue, IsZeroThroughout) {
  const Pure nitrogen(Component::N2);
  for (int s = 0; s < 8; ++s) {
    const auto source = static_cast<GasDataSource>(s);
    for (HMethod h : {HMethod::AGA8C4method, HMethod::AGA5method, HMethod::AGA509method, HMethod::GrossHmethod}) {
      const auto sums = HeatingValueSums(nitrogen.present, nitrogen.x, source, h);
      EXPECT_EQ(sums.hn25, 0.0);
      EXPECT_EQ(sums.hm, 0.0);
      const auto v = HeatByMethod(h, sums.hm, sums.hn25, 288.15, 28.0134, 0.0423, nitrogen.x);
      EXPECT_EQ(v.hn, 0.0);
      EXPECT_EQ(v.hm, 0.0);
      EXPECT_EQ(v.hv, 0.0);
      HeatBlock heat{};
      UpdateHeatExtras(heat, nitrogen.x, 288.15, 0.0, 0.967, v.hv);
      EXPECT_EQ(At(heat, PropTag::WI), 0.0);
    }
  }
}

TEST(WaterInTheSums, WetGasCarriesCondensationOnlyInTheMassValue) {
  PresentFlags present{};
  Slate x{};
  present[Index(Component::C1)] = present[Index(Component::H2O)] = true;
  x[Index(Component::C1)] = 0.98;
  x[Index(Component::H2O)] = 0.02;
  const auto wet = HeatingValueSums(present, x, GasDataSource::ISO6976n, HMethod::AGA8C4method);
  EXPECT_DOUBLE_EQ(wet.hn25, 0.98 * 890.63e6);
  const double mr = 0.98 * 16.043 + 0.02 * 18.0153;
  EXPECT_DOUBLE_EQ(wet.hm, (0.98 * 890.63 + 0.02 * 44.016) / mr * 1e6);
}

TEST(WaterEnthalpies, VaporisationIsContinuousAtFifteenCelsius) {
  EXPECT_NEAR(WaterVaporisationEnthalpy(288.15 - 1e-12), 44.433, 1e-6);
  EXPECT_DOUBLE_EQ(WaterVaporisationEnthalpy(288.15), 44.433);
  EXPECT_NEAR(WaterVaporisationEnthalpy(298.15), 44.016, 1e-12);
  EXPECT_DOUBLE_EQ(WaterVaporisationEnthalpy(273.15), 45.074);
  HeatBlock heat{};
  heat.fill(7.0);
  Slate x{};
  x[Index(Component::C1)] = 1.0;
  UpdateHeatExtras(heat, x, 298.15, 4.0, 0.5, 3.0e7);
  EXPECT_EQ(At(heat, PropTag::dH2O), 0.0);
  EXPECT_EQ(At(heat, PropTag::Hvn), 0.0);
  EXPECT_EQ(At(heat, PropTag::WI), 6.0e7);
  EXPECT_DOUBLE_EQ(At(heat, PropTag::Mon2), 137.78);
  EXPECT_DOUBLE_EQ(At(heat, PropTag::Meth2), 1.624 * 137.78 - 119.1);
  EXPECT_DOUBLE_EQ(At(heat, PropTag::Mon1), -406.14 + 508.04 * 4 - 173.55 * 16 + 20.17 * 64);
}

// The octane number from composition weighs methane, ethane, propane, the butanes,
// carbon dioxide and nitrogen; the methane numbers follow from the octane numbers.
TEST(WaterEnthalpies, OctaneAndMethaneNumbersOfAMixture) {
  Slate x{};
  x[Index(Component::C1)] = 0.80;
  x[Index(Component::C2)] = 0.06;
  x[Index(Component::C3)] = 0.04;
  x[Index(Component::nC4)] = 0.02;
  x[Index(Component::iC4)] = 0.01;
  x[Index(Component::CO2)] = 0.03;
  x[Index(Component::N2)] = 0.04;
  HeatBlock heat{};
  UpdateHeatExtras(heat, x, 288.15, 3.5, 0.65, 3.8e7);
  const double mon2 = 137.78 * 0.80 + 29.948 * 0.06 - 18.193 * 0.04 - 167.062 * 0.03 + 181.233 * 0.03 + 26.994 * 0.04;
  EXPECT_DOUBLE_EQ(At(heat, PropTag::Mon2), mon2);
  EXPECT_DOUBLE_EQ(At(heat, PropTag::Meth2), 1.624 * mon2 - 119.1);
  const double mon1 = -406.14 + 508.04 * 3.5 - 173.55 * 3.5 * 3.5 + 20.17 * 3.5 * 3.5 * 3.5;
  EXPECT_DOUBLE_EQ(At(heat, PropTag::Mon1), mon1);
  EXPECT_DOUBLE_EQ(At(heat, PropTag::Meth1), 1.624 * mon1 - 119.1);
  EXPECT_DOUBLE_EQ(At(heat, PropTag::WI), 3.8e7 / 0.65);
  EXPECT_DOUBLE_EQ(At(heat, PropTag::vH2O), 44.433);
}

TEST(WaterSaturationPressure, If97VerificationValues) {
  // IAPWS-IF97, Table 35.
  EXPECT_NEAR(WaterSaturationPressure(300.0), 0.353658941e-2 * 1e6, 1e-3);
  EXPECT_NEAR(WaterSaturationPressure(500.0), 0.263889776e1 * 1e6, 1.0);
  EXPECT_NEAR(WaterSaturationPressure(600.0), 0.123443146e2 * 1e6, 10.0);
  EXPECT_EQ(WaterSaturationPressure(200.0), WaterSaturationPressure(273.15));
  EXPECT_EQ(WaterSaturationPressure(900.0), WaterSaturationPressure(647.096));
}

TEST(WetBasis, SaturatedSlateSumsToOneWithTheWaterFraction) {
  Slate raw{};
  raw[Index(Component::C1)] = 90.0;
  raw[Index(Component::C2)] = 10.0;
  raw[Index(Component::N2)] = -5.0;  // a negative entry counts as absent here
  PresentFlags present{};
  Slate x{};
  double pvw = 0.0;
  SaturateWithWater(present, x, pvw, 288.15, 101325.0, raw);
  EXPECT_NEAR(x[Index(Component::H2O)], 0.0168, 0.0001);
  EXPECT_DOUBLE_EQ(pvw / 101325.0, x[Index(Component::H2O)]);
  double sum = 0.0;
  for (double v : x) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-15);
  EXPECT_DOUBLE_EQ(x[Index(Component::C1)] / x[Index(Component::C2)], 9.0);
  EXPECT_TRUE(present[Index(Component::H2O)]);
  EXPECT_FALSE(present[Index(Component::N2)]);
}

TEST(WetBasis, PressureEdgeCases) {
  Slate raw{};
  raw[Index(Component::C1)] = 1.0;
  PresentFlags present{};
  Slate x{};
  double pvw = 0.0;
  SaturateWithWater(present, x, pvw, 288.15, 0.0, raw);  // no pressure: dry
  EXPECT_EQ(x[Index(Component::H2O)], 0.0);
  EXPECT_FALSE(present[Index(Component::H2O)]);
  EXPECT_EQ(x[Index(Component::C1)], 1.0);
  SaturateWithWater(present, x, pvw, 350.0, 1000.0, raw);  // below the saturation pressure
  EXPECT_EQ(x[Index(Component::H2O)], 1.0);
  EXPECT_EQ(x[Index(Component::C1)], 0.0);
  SaturateWithWater(present, x, pvw, 288.15, 101325.0, Slate{});  // nothing but water
  EXPECT_GT(x[Index(Component::H2O)], 0.0);
  EXPECT_EQ(x[Index(Component::C1)], 0.0);
}

}  // namespace
}  // namespace qv4
