#include "gas/gerg2008.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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
  return (1 + delta * (a + b)) * rho * kGergR * T;
}

TEST(Gerg2008, PublishedCheckValueAt400KAnd50MPa) {
  auto work = NewWork(kCheckMix);
  double density = 0.0, z = 0.0;
  GergDensity(*work, 50e6, 400.0, density, z);
  EXPECT_NEAR(density, 12.79828626082062, 1e-6);
  EXPECT_NEAR(z, 1.174690666383717, 1e-7);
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

// Density of the term-by-term equation by bisection to the last digit.
double PlainDensity(const double* x, double P, double T) {
  double lo = 1e-9, hi = 2.0 * P * 1e-3 / (kGergR * T);
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (PlainPressure(x, mid, T) < P * 1e-3 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(Gerg2008, PureMethaneAtStandardConditions) {
  const double methane[kGergSpecies] = {1.0};
  auto work = NewWork(methane);
  double density = 0.0, z = 0.0;
  GergDensity(*work, 101325.0, 288.15, density, z);
  const double expected = PlainDensity(methane, 101325.0, 288.15);
  // The root is found to 1e-6 mol/dm3, which at 0.042 mol/dm3 allows 2.4e-5 in Z.
  EXPECT_NEAR(density, expected, 1e-6);
  EXPECT_NEAR(z, 0.9980219, 2.4e-5);  // GERG-2008 methane at 15 degC, 1 atm: 0.99802194
  // The reducing point of a pure fluid is its critical point: 4.5992 MPa for methane.
  EXPECT_NEAR(work->pPc, 4599200.0, 1.0);
  EXPECT_EQ(work->pTc, 190.564);
  EXPECT_EQ(work->pDc, 10.139342719);
}

TEST(Gerg2008, NoRootGivesMinusOne) {
  auto work = NewWork(kCheckMix);
  const double nan = std::nan("");
  for (auto [p, t] : {std::pair{0.0, 300.0}, {-5e6, 300.0}, {1e6, 0.0}, {nan, 300.0}, {1e6, nan}, {1e6, -10.0}}) {
    double density = 0.0, z = 0.0;
    GergDensity(*work, p, t, density, z);
    EXPECT_EQ(density, -1.0) << p << " Pa " << t << " K";
    EXPECT_EQ(z, -1.0);
  }
}

TEST(Gerg2008, TemperatureTermsAreKeptWhileTheTemperatureStays) {
  auto work = NewWork(kCheckMix);
  double density, z;
  GergDensity(*work, 5e6, 300.0, density, z);
  const auto builds = work->cache.temperatureBuilds;
  GergDensity(*work, 6e6, 300.0, density, z);
  EXPECT_EQ(work->cache.temperatureBuilds, builds);
  GergDensity(*work, 6e6, 301.0, density, z);
  EXPECT_EQ(work->cache.temperatureBuilds, builds + 1);
}

// A table row with density exponent 0 is a table fault in each of the three term kinds.
TEST(Gerg2008, DensityExponentZeroIsAnIndexError) {
  struct Case {
    const char* text;
    int pureRow;        // row of kGergPureTerms to break, or -1
    int departureRow;   // row of kGergDepartureTerms to break, or -1
  };
  const Case cases[] = {{"Gerg04.qFunc() index error 1 in P7", 0, -1},
                        {"Gerg04.qFunc() index error 2 in P7", 10, -1},
                        {"Gerg04.qFunc() index error in P8", -1, 3}};
  for (const Case& c : cases) {
    std::vector<gerg::GergPureTerm> pure(gerg::kGergPureTerms, gerg::kGergPureTerms + gerg::kGergPureTermCount);
    std::vector<gerg::GergDepartureTerm> departure(gerg::kGergDepartureTerms,
                                                   gerg::kGergDepartureTerms + gerg::kGergDepartureTermCount);
    if (c.pureRow >= 0) pure[c.pureRow].d = 0;
    if (c.departureRow >= 0) departure[c.departureRow].d = 0;
    const gerg::Tables tables{gerg::kGergPureFluids, pure.data(), gerg::kGergReducing, gerg::kGergDeparturePairs,
                              departure.data()};
    auto work = std::make_unique<GergWork>();
    try {
      GergCompositionTerms(*work, kCheckMix, tables);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const InternalError& e) {
      EXPECT_EQ(e.text(), c.text);
      EXPECT_EQ(e.module(), "Gerg04");
      EXPECT_EQ(e.number(), 1);
    }
  }
}

}  // namespace
}  // namespace qv4
