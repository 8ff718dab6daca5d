// The GERG-2008 density root as it stood before Newton steps (commit a5bc0f4): the
// temperature terms by one pow per exponent, the pressure alone, and the outward
// bracket with Brent's method to 1e-6 mol/dm3 (1e-5 of the start near vacuum). The parts
// that have not changed since (the departure exponentials, the remembered residuals,
// the input checks) are the engine's own. Kept so that the benchmark measures the
// engine's root against it in the same run; a header, so that the benchmark program
// stays one source file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gas/gerg2008.h"
#include "values/numerics.h"

namespace qv4::baseline {
namespace detail {

using namespace gerg;

inline constexpr int kPolySlots = kMaxDensityPower + 1;

inline void BuildTemperatureTerms(GergWork& work, double T) {
  Cache& cache = work.cache;
  const double tau = work.pTc / T;
  double power[kMaxTauTerms];
  for (int e = 0; e < cache.exponentCount; ++e) power[e] = std::pow(tau, cache.tauExponents[e]);
  std::memset(cache.coef, 0, sizeof cache.coef);
  for (int k = 0; k < cache.termCount; ++k) {
    const TauTerm& term = cache.terms[k];
    cache.coef[term.slot] += term.weight * power[term.exponent];
  }
  cache.cachedT = T;
  cache.temperatureBuilt = true;
  ++cache.temperatureBuilds;
}

inline double DeltaAlphaDelta(const Cache& cache, double delta) {
  double dp[kMaxDensityPower + 1];
  dp[0] = 1.0;
  for (int d = 1; d <= kMaxDensityPower; ++d) dp[d] = dp[d - 1] * delta;

  double sum = 0.0;
  for (int d = 1; d <= kMaxDensityPower; ++d) sum += cache.coef[d] * d * dp[d];

  double e[kMaxDensityPower + 1];
  for (int k = 0; k < cache.expCCount; ++k) e[cache.expCs[k]] = std::exp(-dp[cache.expCs[k]]);
  const double* coef = cache.coef + kPolySlots;
  for (int k = 0; k < cache.expSlotCount; ++k) {
    const ExpSlot& s = cache.expSlots[k];
    sum += coef[k] * dp[s.d] * (s.d - s.c * dp[s.c]) * e[s.c];
  }

  double shapeExp[kMaxShapes], shapeFactor[kMaxShapes];
  ShapeExponentials(cache, delta, shapeExp);
  for (int k = 0; k < cache.shapeCount; ++k) {
    const Shape& s = cache.shapes[k];
    shapeFactor[k] = 2.0 * s.eta * delta * (delta - s.epsilon) + s.beta * delta;
  }
  coef += cache.expSlotCount;
  for (int k = 0; k < cache.shapeSlotCount; ++k) {
    const ShapeSlot& s = cache.shapeSlots[k];
    sum += coef[k] * dp[s.d] * shapeExp[s.shape] * (s.d - shapeFactor[s.shape]);
  }
  return sum;
}

inline double Pressure(GergWork& work, double rho, double T) {
  Cache& cache = work.cache;
  if (!cache.temperatureBuilt || T != cache.cachedT) BuildTemperatureTerms(work, T);
  ++cache.pressureEvaluations;
  work.tau = work.pTc / T;
  work.delta = rho / work.pDc;
  return kPaPerKPa * ((1.0 + DeltaAlphaDelta(cache, work.delta)) * rho * kGergR * T);
}

struct NonFiniteResidual {};

inline double CheckedResidual(GergWork& work, double rho) {
  const double residual = RememberedResidual(work, rho, Pressure);
  if (!std::isfinite(residual)) throw NonFiniteResidual{};
  return residual;
}

}  // namespace detail

// Same meaning as GergDensity. The work area's composition terms come from
// GergCompositionTerms; its temperature cache is then the baseline's own, so a work
// area given to this function is not to be given to GergDensity as well.
inline std::optional<GergState> GergDensity(GergWork& work, double P, double T) {
  using namespace detail;
  return DensityBy(work, P, T, [](GergWork& w) -> std::optional<double> {
    const double rho0 = 2.0 * w.P / (kPaPerKPa * kGergR * w.T);
    const auto residual = [&w](double rho) { return CheckedResidual(w, rho); };
    try {
      const std::optional<Bracket> bracket = RootBracket(rho0, 0.2 * rho0, residual);
      if (!bracket) return std::nullopt;
      return Broot(std::min(1e-6, 1e-5 * rho0), bracket->x1, bracket->x2, residual);
    } catch (const NonFiniteResidual&) {
      return std::nullopt;
    }
  });
}

}  // namespace qv4::baseline
