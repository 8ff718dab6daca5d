#include "gas/zmethods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/published_table.h"

namespace qv4 {
namespace {

TEST(StandingKatz, ChartValueInsideTheRange) {
  double d = 0.0, z = 0.0;
  // Pr = 2, Tr = 1.5 reads Z = 0.82 on the Standing-Katz chart.
  EXPECT_EQ(StandingKatzZ(d, z, 9.2e6, 300.0, 4.6e6, 200.0, 0.0, 0.0), 0);
  EXPECT_NEAR(z, 0.82, 0.005);
  EXPECT_NEAR(d, 9.2e6 / (z * kRGas * 300.0), 1e-9);
}

// The Z found solves the Dranchuk-Purvis-Robinson form of the chart (as published, its
// constants typed here) at points across the chart's range.
TEST(StandingKatz, ZSolvesTheDranchukPurvisRobinsonForm) {
  const auto residual = [](double pr, double tr, double z) {
    const double c1 = 0.5353 * tr - 0.6123, c2 = 0.3151 * tr - 1.0467 - 0.5783 / (tr * tr), c3 = 0.6816 / (tr * tr);
    const double y = 0.27 * pr / (z * tr);
    return tr * y + c2 * y * y + c1 * std::pow(y, 3) + 0.06423 * std::pow(y, 6) +
           c3 * std::pow(y, 3) * (1 + 0.6845 * y * y) * std::exp(-0.6845 * y * y) - 0.27 * pr;
  };
  for (const double pr : {0.5, 2.0, 5.0, 10.0}) {
    for (const double tr : {1.1, 1.5, 2.5}) {
      double d = 0.0, z = 0.0;
      ASSERT_EQ(StandingKatzZ(d, z, pr * 4.6e6, tr * 200.0, 4.6e6, 200.0, 0.0, 0.0), 0);
      EXPECT_NE(z, 1.0);
      EXPECT_LT(std::fabs(residual(pr, tr, z)), 1e-9) << pr << " " << tr << " z " << z;
    }
  }
}

TEST(StandingKatz, RangeFlagsGiveZOfOne) {
  struct Case { double p, t; Omens flags; };
  const Case cases[] = {
      {4.6e6, 210.0, kOmenTemperatureRange},  // Tr = 1.05 exactly
      {4.6e6, 600.0, kOmenTemperatureRange},  // Tr = 3
      {138e6, 300.0, kOmenPressureRange},     // Pr = 30
      {0.0, 300.0, kOmenPressureRange},
      {-1.0, 100.0, kOmenPressureRange | kOmenTemperatureRange},
  };
  for (const Case& k : cases) {
    double d = 0.0, z = 0.0;
    EXPECT_EQ(StandingKatzZ(d, z, k.p, k.t, 4.6e6, 200.0, 0.0, 0.0), k.flags) << k.p << " " << k.t;
    EXPECT_EQ(z, 1.0);
  }
  double d = 0.0, z = 0.0;  // no pseudo-critical data at all
  EXPECT_EQ(StandingKatzZ(d, z, 1e5, 300.0, 0.0, 0.0, 0.0, 0.0), kOmenPressureRange | kOmenTemperatureRange);
}

TEST(StandingKatz, WichertAzizOnlyWithHydrogenSulfide) {
  double pc = 4.6e6, tc = 200.0;
  WichertAziz(pc, tc, 0.1, 0.05);
  EXPECT_NEAR(tc, 188.48030962648485, 1e-9);
  EXPECT_NEAR(pc, 4312690.733541943, 1e-5);

  double d0, z0, d1, z1, d2, z2;
  StandingKatzZ(d0, z0, 9.2e6, 300.0, 4.6e6, 200.0, 0.0, 0.0);
  StandingKatzZ(d1, z1, 9.2e6, 300.0, 4.6e6, 200.0, 0.0, 0.05);  // CO2 alone: uncorrected
  StandingKatzZ(d2, z2, 9.2e6, 300.0, 4.6e6, 200.0, 0.1, 0.05);
  EXPECT_EQ(z0, z1);
  double dc, zc;
  StandingKatzZ(dc, zc, 9.2e6, 300.0, 4312690.733541943, 188.48030962648485, 0.0, 0.0);
  EXPECT_NEAR(z2, zc, 1e-9);
  EXPECT_NE(z2, z0);
}

TEST(StandingKatz, ReadsTheMixture) {
  Slate s{};
  s[Index(Component::C1)] = 0.9;
  s[Index(Component::H2S)] = 0.1;
  const Mix mix = NewMix0(s, "sour");
  At(MixData(mix)->ideal, PropTag::Pc) = 4.6e6;
  At(MixData(mix)->ideal, PropTag::Tc) = 200.0;
  double d, z, de, ze;
  StandingKatzZ(d, z, 9.2e6, 300.0, mix);
  StandingKatzZ(de, ze, 9.2e6, 300.0, 4.6e6, 200.0, 0.1, 0.0);
  EXPECT_EQ(z, ze);
  KillMix0(mix);
}

TEST(PengRobinson, NitrogenNearAmbientIsAlmostIdeal) {
  double d = 0.0, z = 0.0;
  EXPECT_TRUE(PengRobinsonZ(d, z, 101325.0, 288.15, 0.037, 3398000.0, 126.2));
  EXPECT_LT(z, 1.0);
  EXPECT_GT(z, 0.999);
  EXPECT_NEAR(d, 101325.0 / (z * kRGas * 288.15), 1e-12);
}

TEST(PengRobinson, DenseMethaneMatchesItsCubic) {
  double d = 0.0, z = 0.0;
  ASSERT_TRUE(PengRobinsonZ(d, z, 10e6, 300.0, 0.0115, 4.5992e6, 190.564));
  // The cubic's vapour root, found independently by bisection.
  EXPECT_NEAR(z, 0.8339062495289251, 1e-6);
}

// Newton's method from Z = 1 takes many steps to a liquid root of methane: 39 steps
// succeed, 40 are a failure, and a solve still moving after 41 steps stops there.
TEST(PengRobinson, StepsOfTheNewtonSolve) {
  struct Case {
    double t, p;
    bool ok;
    double z;
  };
  const Case cases[] = {
      {63.0, 263026.79918950697, true, 0.014795553028027429},   // 39 steps
      {73.5, 331131.12148255011, false, 0.016336467500599819},  // 40 steps
      {63.0, 218776162.39495519, false, 12.561512393446872},    // 41 steps; the root is 11.696
  };
  for (const Case& c : cases) {
    double d = 0.0, z = 0.0;
    EXPECT_EQ(PengRobinsonZ(d, z, c.p, c.t, 0.011, 4.5992e6, 190.564), c.ok) << c.t;
    EXPECT_NEAR(z, c.z, 1e-9 * c.z) << c.t;
  }
}

// Vapour pressures against measured ones (NIST Chemistry WebBook): the equation is
// fitted to them, so a few per cent apart. The acentric factor is defined by the vapour
// pressure at 0.7 Tc, which the equation reproduces closely.
TEST(PengRobinson, VapourPressureOfPureFluids) {
  struct Case {
    const char* fluid;
    double t, acentric, pc, tc;
    double measured;  // Pa
    double tolerance;  // relative
  };
  const Case cases[] = {
      {"CO2 at 5 C", 278.15, 0.225, 7.3773e6, 304.13, 3.969e6, 0.02},
      {"methane at 150 K", 150.0, 0.011, 4.5992e6, 190.564, 1.040e6, 0.02},
      {"propane at 0.7 Tc", 0.7 * 369.89, 0.152, 4.2512e6, 369.89, 4.2512e6 * std::pow(10.0, -1.152), 0.02},
      {"water-like at 0.7 Tc", 0.7 * 647.1, 0.344, 22.064e6, 647.1, 22.064e6 * std::pow(10.0, -1.344), 0.03},
  };
  for (const Case& c : cases) {
    const auto p = PengRobinsonVapourPressure(c.t, c.acentric, c.pc, c.tc);
    ASSERT_TRUE(p.has_value()) << c.fluid;
    EXPECT_NEAR(*p / c.measured, 1.0, c.tolerance) << c.fluid << ": " << *p;
  }
}

TEST(PengRobinson, VapourPressureRisesToTheCriticalPointAndStopsThere) {
  const double pc = 7.3773e6, tc = 304.13, w = 0.225;
  double last = 0.0;
  for (double tr : {0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99, 0.999, 0.99999}) {
    const auto p = PengRobinsonVapourPressure(tr * tc, w, pc, tc);
    ASSERT_TRUE(p.has_value()) << tr;
    EXPECT_GT(*p, last) << tr;
    EXPECT_LT(*p, pc) << tr;
    last = *p;
  }
  EXPECT_NEAR(last / pc, 1.0, 1e-3);
  // Above the critical temperature there is no liquid; data that are no fluid's give none.
  EXPECT_FALSE(PengRobinsonVapourPressure(tc, w, pc, tc).has_value());
  EXPECT_FALSE(PengRobinsonVapourPressure(400.0, w, pc, tc).has_value());
  EXPECT_FALSE(PengRobinsonVapourPressure(250.0, w, 0.0, tc).has_value());
  EXPECT_FALSE(PengRobinsonVapourPressure(250.0, w, pc, NAN).has_value());
  EXPECT_FALSE(PengRobinsonVapourPressure(250.0, INFINITY, pc, tc).has_value());
}

// The vapour pressure divides the states the cubic's Newton root puts on the gas side
// from those it puts on the liquid side.
TEST(PengRobinson, VapourPressureSeparatesTheRoots) {
  const double pc = 7.3773e6, tc = 304.13, w = 0.225, t = 278.15;
  const double psat = *PengRobinsonVapourPressure(t, w, pc, tc);
  double d = 0.0, z = 0.0;
  PengRobinsonZ(d, z, 0.9 * psat, t, w, pc, tc);
  EXPECT_GT(z, 0.5);
  PengRobinsonZ(d, z, 1.8 * psat, t, w, pc, tc);
  EXPECT_LT(z, 0.2);
}

TEST(PengRobinson, NonsenseInputReportsFailureWithoutCrashing) {
  double d = 0.0, z = 0.0;
  EXPECT_FALSE(PengRobinsonZ(d, z, 1e5, 300.0, 0.0, 0.0, 0.0));
}

TEST(AirProperties, RangeEdgesAndValues) {
  StateBlock b{};
  EXPECT_TRUE(AirProperties(b, 110316.11669, 298.15));
  EXPECT_FALSE(AirProperties(b, 110316.11669, 298.16));
  EXPECT_TRUE(AirProperties(b, 71705.475849, 273.15));
  EXPECT_FALSE(AirProperties(b, 71705.4, 273.15));
  EXPECT_FALSE(AirProperties(b, 101325.0, 273.14));
  EXPECT_TRUE(AirProperties(b, 101325.0, 288.15));
  EXPECT_NEAR(At(b, PropTag::RHO), 1.2250, 0.001);  // dry air at 15 C, 1 atm
  EXPECT_NEAR(At(b, PropTag::Z), 0.99958, 0.0001);
  EXPECT_EQ(At(b, PropTag::kI), 1.37);
  EXPECT_EQ(At(b, PropTag::Tt), 288.15);
  EXPECT_NEAR(At(b, PropTag::Mut), 1.76e-5, 0.02e-5);
  // by Sutherland's form from air's published critical temperature and reference viscosity
  EXPECT_DOUBLE_EQ(At(b, PropTag::Mut), ViscosityAtT(288.15, 136.340297, 1.762075e-5));
}

TEST(Viscosity, ReferenceTemperatureGivesReferenceValue) {
  EXPECT_DOUBLE_EQ(ViscosityAtT(kT60F, 190.0, 1.1e-5), 1.1e-5);
  EXPECT_GT(ViscosityAtT(350.0, 190.0, 1.1e-5), 1.1e-5);
}

// Each component's heat capacity polynomial as on the data sheet, read through the
// exponent of the pure gas at a low and a high temperature.
TEST(IdealIsentropicExponent, EveryPolynomialAsOnTheDataSheet) {
  const testing::PublishedTable sheet(std::string(QV4_SOURCE_DIR) + "/tests/gas/data/cp0_polynomials.csv");
  constexpr double kR = 8.31451;
  for (int i = 0; i < kComponentCount; ++i) {
    const std::string symbol = ComponentSymbol(static_cast<Component>(i));
    double a[5];
    for (int k = 0; k < 5; ++k) a[k] = sheet.Figure(symbol, "a" + std::to_string(k))->value;
    PresentFlags present{};
    Slate x{};
    present[i] = true;
    x[i] = 1.0;
    for (double t : {250.0, 600.0}) {
      const double cp = kR * (a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * a[4]))));
      EXPECT_NEAR(IdealIsentropicExponent(t, present, x), cp / (cp - kR), 1e-13) << symbol << " at " << t << " K";
    }
  }
}

TEST(IdealIsentropicExponent, MonatomicAndMethane) {
  PresentFlags present{};
  Slate x{};
  present[Index(Component::He)] = true;
  x[Index(Component::He)] = 1.0;
  for (double t : {200.0, 300.0, 500.0}) EXPECT_NEAR(IdealIsentropicExponent(t, present, x), 2.5 / 1.5, 1e-12);
  present = {};
  x = {};
  present[Index(Component::C1)] = true;
  x[Index(Component::C1)] = 1.0;
  EXPECT_NEAR(IdealIsentropicExponent(288.15, present, x), 1.31, 0.005);
}

}  // namespace
}  // namespace qv4
