#include "gas/gerg2008.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "values/internal_error.h"

namespace qv4 {
namespace {

// Species order: C1 N2 CO2 C2 C3 nC4 iC4 nC5 iC5 C6 C7 C8 C9 C10 H2 O2 CO H2O H2S He Ar.
// Published check mixture of GERG-2008 (Kunz and Wagner 2012; AGA Report No. 8 Part 2).
constexpr double kCheckMix[kGergSpecies] = {0.77824, 0.02,    0.06,    0.08,   0.03,   0.003, 0.0015,
                                            0.00165, 0.0005,  0.00215, 0.00088, 0.00024, 0.00015, 0.00009,
                                            0.004,   0.005,   0.002,   0.0001,  0.0025, 0.007, 0.001};

std::unique_ptr<GergWork> NewWork(const double* x) {
  auto work = std::make_unique<GergWork>();
  GergCompositionTerms(*work, x);
  return work;
}

// The pressure of the mixture written term by term as the published equation has it,
// without any of the module's caching: the reference for the fast evaluation.
double PlainPressure(const double* x, double rho, double T) {
  using namespace gerg;
  double tr = 0.0, vr = 0.0;
  for (int i = 0; i < kGergSpecies; ++i) {
    tr += x[i] * x[i] * kGergPureFluids[i].Tc;
    vr += x[i] * x[i] / kGergPureFluids[i].rhoc;
  }
  for (const GergReducing& p : kGergReducing) {
    const double xi = x[p.i], xj = x[p.j];
    if (xi == 0.0 || xj == 0.0) continue;
    const GergPureFluid &fi = kGergPureFluids[p.i], &fj = kGergPureFluids[p.j];
    tr += 2 * xi * xj * p.betaT * p.gammaT * (xi + xj) / (p.betaT * p.betaT * xi + xj) * std::sqrt(fi.Tc * fj.Tc);
    vr += 2 * xi * xj * p.betaV * p.gammaV * (xi + xj) / (p.betaV * p.betaV * xi + xj) / 8 *
          std::pow(std::pow(fi.rhoc, -1.0 / 3) + std::pow(fj.rhoc, -1.0 / 3), 3);
  }
  const double delta = rho * vr, tau = tr / T;
  double a = 0.0;
  for (int i = 0; i < kGergSpecies; ++i) {
    const GergPureFluid& f = kGergPureFluids[i];
    for (int k = 0; k < f.polyTerms + f.expTerms; ++k) {
      const GergPureTerm& t = kGergPureTerms[f.firstTerm + k];
      const double base = t.n * std::pow(delta, t.d - 1) * std::pow(tau, t.t);
      a += x[i] * (k < f.polyTerms ? t.d * base
                                   : base * (t.d - t.c * std::pow(delta, t.c)) * std::exp(-std::pow(delta, t.c)));
    }
  }
  double b = 0.0;
  for (const GergDeparturePair& p : kGergDeparturePairs) {
    for (const GergDepartureTerm& t : kGergDepartureTerms) {
      if (t.function != p.function) continue;
      const double base = t.n * std::pow(delta, t.d - 1) * std::pow(tau, t.t);
      const double term =
          t.exponential ? base * std::exp(-t.eta * std::pow(delta - t.epsilon, 2) - t.beta * (delta - t.gamma)) *
                              (t.d - 2 * t.eta * delta * (delta - t.epsilon) - t.beta * delta)
                        : t.d * base;
      b += x[p.i] * x[p.j] * p.F * term;
    }
  }
  return kPaPerKPa * ((1 + delta * (a + b)) * rho * kGergR * T);
}

// The residual of the density root is the pressure at a density less the pressure
// asked for: it follows a new pressure at the same temperature, and a new temperature at
// the same pressure, however often a density was evaluated before.
TEST(Gerg2008, ResidualFollowsEachNewPressureAndTemperature) {
  auto work = NewWork(kCheckMix);
  const double rho = 5.0;
  struct Step { double T, P; };
  for (const Step& step : {Step{300.0, 10e6}, Step{300.0, 20e6}, Step{320.0, 20e6}, Step{320.0, 10e6}}) {
    work->T = step.T;
    work->P = step.P;
    EXPECT_NEAR(GergPressureResidual(*work, rho), PlainPressure(kCheckMix, rho, step.T) - step.P, 1e-6)
        << step.T << " K " << step.P << " Pa";
  }
}

// The low-density slope the density root starts from is the equation's own: Z - 1 over
// the reduced density as the density goes to zero.
TEST(Gerg2008, LowDensitySlopeIsTheLimitOfTheEquation) {
  auto work = NewWork(kCheckMix);
  for (double T : {250.0, 300.0, 400.0}) {
    ASSERT_TRUE(GergDensity(*work, 1e6, T));
    const double rho = 1e-6 * work->pDc;
    const double z = PlainPressure(kCheckMix, rho, T) / (kPaPerKPa * rho * kGergR * T);
    EXPECT_NEAR(work->cache.lowDensitySlope, (z - 1.0) / (rho / work->pDc), 1e-4 * std::fabs(work->cache.lowDensitySlope))
        << T << " K";
  }
}

TEST(Gerg2008, PublishedCheckValueAt400KAnd50MPa) {
  auto work = NewWork(kCheckMix);
  const std::optional<GergState> state = GergDensity(*work, 50e6, 400.0);
  ASSERT_TRUE(state);
  const auto [density, z] = *state;
  // Kunz and Wagner (2012), check values of the GERG-2008 mixture at 400 K and 50 MPa.
  EXPECT_NEAR(density / 12.79828626082062, 1.0, 1e-12);
  EXPECT_NEAR(z / 1.174690666383717, 1.0, 1e-12);
}

TEST(Gerg2008, FastPressureAgreesWithTheTermByTermEquation) {
  const double gulf[kGergSpecies] = {0.965222, 0.002595, 0.005956, 0.018186, 0.004596, 0.001007, 0.000977,
                                     0.000324, 0.000473, 0.000664};
  for (const double* x : {kCheckMix, gulf}) {
    auto work = NewWork(x);
    for (double T : {250.0, 288.15, 400.0})
      for (double rho : {0.01, 1.0, 8.0, 20.0})
        EXPECT_NEAR(GergPressure(*work, rho, T) / PlainPressure(x, rho, T), 1.0, 1e-13) << T << " K " << rho;
  }
}

// Density of the term-by-term equation by bisection to the last digit, between lo and
// hi when given, else from zero (pressure 0) to a density above the target pressure.
double PlainDensity(const double* x, double P, double T, double lo = 0.0, double hi = 0.0) {
  const double target = P;
  if (hi == 0.0) {
    hi = 2.0 * target / (kPaPerKPa * kGergR * T);
    while (PlainPressure(x, hi, T) < target) hi *= 1.5;
  }
  const bool rising = PlainPressure(x, hi, T) > target;
  while (hi - lo > 1e-15 * hi) {
    const double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    ((PlainPressure(x, mid, T) < target) == rising ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(Gerg2008, PureMethaneAtStandardConditions) {
  const double methane[kGergSpecies] = {1.0};
  auto work = NewWork(methane);
  const std::optional<GergState> state = GergDensity(*work, 101325.0, 288.15);
  ASSERT_TRUE(state);
  const auto [density, z] = *state;
  EXPECT_NEAR(density / PlainDensity(methane, 101325.0, 288.15), 1.0, 1e-12);
  EXPECT_NEAR(z, 0.99802194, 5e-9);  // GERG-2008 methane at 15 degC, 1 atm
  // The reducing point of a pure fluid is its critical point: 4.5992 MPa for methane.
  EXPECT_NEAR(work->pPc, 4599200.0, 1.0);
  EXPECT_EQ(work->pTc, 190.564);
  EXPECT_EQ(work->pDc, 10.139342719);
}

// Every root agrees with the bisection of the term-by-term equation to the last digits,
// down to near vacuum (a fixed absolute tolerance once gave Z = 2.5 at 1 Pa, and 2e-5
// relative at atmospheric pressure), and Newton's steps settle it in a few pressure
// evaluations (a wrong dP/drho would need many or fall back to Brent's method).
TEST(Gerg2008, DensityRootsAreExactOverTheGasRange) {
  const double methane[kGergSpecies] = {1.0};
  const double gulf[kGergSpecies] = {0.965222, 0.002595, 0.005956, 0.018186, 0.004596, 0.001007, 0.000977,
                                     0.000324, 0.000473, 0.000664};
  const double rich[kGergSpecies] = {0.83, 0.01, 0.02, 0.09, 0.04, 0.006, 0.004};
  const double air[kGergSpecies] = {0, 0.7812, 0.0004, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2092, 0, 0, 0, 0, 0.0092};
  const double hydrogenBlend[kGergSpecies] = {0.8, 0.01, 0.01, 0.03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.15};
  for (const double* x : {methane, gulf, rich, air, hydrogenBlend, kCheckMix}) {
    auto work = NewWork(x);
    const auto evaluationsBefore = work->cache.pressureEvaluations;
    int roots = 0;
    for (double T : {250.0, 300.0, 350.0, 400.0, 450.0}) {
      for (double P : {1.0, 1e3, 1e5, 101325.0, 1e6, 5e6, 10e6, 20e6, 30e6}) {
        const std::optional<GergState> state = GergDensity(*work, P, T);
        ++roots;
        ASSERT_TRUE(state) << x[0] << " " << T << " K " << P << " Pa";
        const auto [density, z] = *state;
        EXPECT_NEAR(density / PlainDensity(x, P, T), 1.0, 1e-10) << x[0] << " " << T << " K " << P << " Pa";
        EXPECT_NEAR(z * density * kPaPerKPa * kGergR * T / P, 1.0, 1e-14);
      }
    }
    const double perRoot = double(work->cache.pressureEvaluations - evaluationsBefore) / roots;
    EXPECT_LE(perRoot, 4.0) << x[0];
  }
}

// Below the reducing temperature the equation can have several roots near the gas
// density; there the outward bracket and Brent's method choose the root, as ever, and
// find it as exactly as Newton's steps do above it. Carbon dioxide at 265 K and 25 MPa
// has a spurious root near 11.8 mol/dm3, inside the loop of the equation, beside its
// liquid density of 24.25 mol/dm3 (1067 kg/m3).
TEST(Gerg2008, BelowTheReducingTemperatureTheBracketChoosesTheRoot) {
  const double propane[kGergSpecies] = {0, 0, 0, 0, 1.0};
  const double carbonDioxide[kGergSpecies] = {0, 0, 1.0};
  struct Case {
    const double* x;
    double T, P;
    double lo, hi;  // bisection interval of the expected root (0, 0: from zero up)
  };
  const Case cases[] = {{propane, 300.0, 1e5, 0, 0},           // vapour
                        {propane, 300.0, 3e6, 0, 0},           // compressed liquid
                        {carbonDioxide, 265.0, 25e6, 20, 30}};  // liquid, not the spurious root
  for (const Case& c : cases) {
    auto work = NewWork(c.x);
    ASSERT_LT(c.T, work->pTc);
    const std::optional<GergState> state = GergDensity(*work, c.P, c.T);
    ASSERT_TRUE(state) << c.T << " K " << c.P << " Pa";
    EXPECT_NEAR(state->density / PlainDensity(c.x, c.P, c.T, c.lo, c.hi), 1.0, 1e-10) << c.T << " K " << c.P << " Pa";
  }
}

TEST(Gerg2008, NoRootGivesNone) {
  auto work = NewWork(kCheckMix);
  const double nan = std::nan("");
  for (auto [p, t] : {std::pair{0.0, 300.0}, {-5e6, 300.0}, {1e6, 0.0}, {nan, 300.0}, {1e6, nan}, {1e6, -10.0}}) {
    EXPECT_FALSE(GergDensity(*work, p, t)) << p << " Pa " << t << " K";
  }
}

TEST(Gerg2008, TemperatureTermsAreKeptWhileTheTemperatureStays) {
  auto work = NewWork(kCheckMix);
  GergDensity(*work, 5e6, 300.0);
  const auto builds = work->cache.temperatureBuilds;
  GergDensity(*work, 6e6, 300.0);
  EXPECT_EQ(work->cache.temperatureBuilds, builds);
  GergDensity(*work, 6e6, 301.0);
  EXPECT_EQ(work->cache.temperatureBuilds, builds + 1);
}

// A new composition on the same work rebuilds the temperature terms too, even at the
// temperature of the last evaluation: the answer is that of a fresh work.
TEST(Gerg2008, NewCompositionAtTheSameTemperatureIsComputedAfresh) {
  double methane[kGergSpecies] = {};
  methane[0] = 1.0;
  auto work = NewWork(kCheckMix);
  ASSERT_TRUE(GergDensity(*work, 5e6, 300.0));
  GergCompositionTerms(*work, methane);
  const std::optional<GergState> reused = GergDensity(*work, 5e6, 300.0);
  const std::optional<GergState> fresh = GergDensity(*NewWork(methane), 5e6, 300.0);
  ASSERT_TRUE(reused && fresh);
  EXPECT_EQ(reused->density, fresh->density);
}

// The shapes' exponentials by powers of two exponentials (the published shapes allow it)
// and one by one (any shape) are both exp(-eta (delta - epsilon)^2 - beta (delta - gamma)).
TEST(Gerg2008, ShapeExponentialsByPowersAndOneByOne) {
  auto work = NewWork(kCheckMix);
  ASSERT_TRUE(GergDensity(*work, 5e6, 300.0));
  gerg::Cache cache = work->cache;
  ASSERT_TRUE(cache.shapesByPowers);
  ASSERT_GT(cache.shapeCount, 1);
  cache.shapes[cache.shapeCount++] = gerg::Shape{0.3, 0.6, 0.7, 0.4, -1, -1};  // no powers for it
  for (const double delta : {0.05, 0.9, 2.5}) {
    double byPowers[gerg::kMaxShapes], oneByOne[gerg::kMaxShapes];
    gerg::Cache published = cache;
    --published.shapeCount;
    gerg::ShapeExponentials(published, delta, byPowers);
    cache.shapesByPowers = false;
    gerg::ShapeExponentials(cache, delta, oneByOne);
    for (int k = 0; k < cache.shapeCount; ++k) {
      const gerg::Shape& s = cache.shapes[k];
      const double direct = std::exp(-s.eta * (delta - s.epsilon) * (delta - s.epsilon) - s.beta * (delta - s.gamma));
      EXPECT_NEAR(oneByOne[k], direct, 1e-15 * direct) << k;
      if (k < published.shapeCount) EXPECT_NEAR(byPowers[k], direct, 1e-13 * direct) << k;
    }
  }
}

// A table row with a density exponent d (or an exponential's power c) outside 1 to 7 is a
// table fault in each of the three term kinds; 7 itself is allowed.
TEST(Gerg2008, DensityExponentOutsideItsRangeIsAnIndexError) {
  struct Case {
    const char* text;  // empty: accepted
    int pureRow;       // row of kGergPureTerms to change, or -1
    int departureRow;  // row of kGergDepartureTerms to change, or -1
    int d, c;          // the exponents set (c on a pure row only)
  };
  const Case cases[] = {{"Gerg04.qFunc() index error 1 in P7", 0, -1, 0, 0},
                        {"Gerg04.qFunc() index error 1 in P7", 0, -1, 8, 0},
                        {"", 0, -1, 7, 0},
                        {"Gerg04.qFunc() index error 2 in P7", 10, -1, 0, 1},
                        {"Gerg04.qFunc() index error 2 in P7", 10, -1, 1, 0},
                        {"Gerg04.qFunc() index error 2 in P7", 10, -1, 1, 8},
                        {"", 10, -1, 7, 7},
                        {"Gerg04.qFunc() index error in P8", -1, 3, 0, 0},
                        {"Gerg04.qFunc() index error in P8", -1, 3, 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pureRow << " " << c.departureRow << " d " << c.d << " c " << c.c);
    std::vector<gerg::GergPureTerm> pure(gerg::kGergPureTerms, gerg::kGergPureTerms + gerg::kGergPureTermCount);
    std::vector<gerg::GergDepartureTerm> departure(gerg::kGergDepartureTerms,
                                                   gerg::kGergDepartureTerms + gerg::kGergDepartureTermCount);
    if (c.pureRow >= 0) pure[c.pureRow].d = c.d, pure[c.pureRow].c = c.c;
    if (c.departureRow >= 0) departure[c.departureRow].d = c.d;
    const gerg::Tables tables{gerg::kGergPureFluids, pure.data(), gerg::kGergReducing, gerg::kGergDeparturePairs,
                              departure.data()};
    auto work = std::make_unique<GergWork>();
    try {
      GergCompositionTerms(*work, kCheckMix, tables);
      EXPECT_EQ(std::string(c.text), "");
    } catch (const InternalError& e) {
      EXPECT_EQ(e.text(), c.text);
      EXPECT_EQ(e.module(), "Gerg04");
      EXPECT_EQ(e.number(), 1);
    }
  }
}

}  // namespace
}  // namespace qv4
