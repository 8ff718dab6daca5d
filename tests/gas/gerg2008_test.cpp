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

}  // namespace
}  // namespace qv4
