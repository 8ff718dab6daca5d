#include "bench/gerg2008_baseline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "values/numerics.h"

namespace qv4::baseline {
namespace {

using namespace gerg;

constexpr int kPolySlots = kMaxDensityPower + 1;

void ShapeExponentials(const Cache& cache, double delta, double* shapeExp) {
  if (cache.shapesByPowers) {
    const double u = delta - cache.shapes[0].epsilon;
    double a[kMaxShapePower + 1], b[kMaxShapePower + 1];
    a[0] = b[0] = 1.0;
    a[1] = std::exp(-0.125 * u * u);
    b[1] = std::exp(-0.25 * u);
    for (int k = 2; k <= cache.maxEighthsEta; ++k) a[k] = a[k - 1] * a[1];
    for (int k = 2; k <= cache.maxQuartersBeta; ++k) b[k] = b[k - 1] * b[1];
    for (int k = 0; k < cache.shapeCount; ++k)
      shapeExp[k] = a[cache.shapes[k].eighthsEta] * b[cache.shapes[k].quartersBeta];
    return;
  }
  for (int k = 0; k < cache.shapeCount; ++k) {
    const Shape& s = cache.shapes[k];
    const double u = delta - s.epsilon;
    shapeExp[k] = std::exp(-s.eta * u * u - s.beta * (delta - s.gamma));
  }
}

void BuildTemperatureTerms(GergWork& work, double T) {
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

double DeltaAlphaDelta(const Cache& cache, double delta) {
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

double Pressure(GergWork& work, double rho, double T) {
  Cache& cache = work.cache;
  if (!cache.temperatureBuilt || T != cache.cachedT) BuildTemperatureTerms(work, T);
  ++cache.pressureEvaluations;
  work.tau = work.pTc / T;
  work.delta = rho / work.pDc;
  return (1.0 + DeltaAlphaDelta(cache, work.delta)) * rho * kGergR * T;
}

void PressureFunction(double& out, void* context, double rho) {
  GergWork& work = *static_cast<GergWork*>(context);
  Cache& cache = work.cache;
  if (cache.memoT != work.T || cache.memoP != work.P) {
    cache.memoCount = 0;
    cache.memoT = work.T;
    cache.memoP = work.P;
  }
  for (int k = 0; k < cache.memoCount; ++k)
    if (cache.memoRho[k] == rho) {
      out = cache.memoResidual[k];
      return;
    }
  out = Pressure(work, rho, work.T) - 1000.0 * work.P;
  if (cache.memoCount == 2) {
    cache.memoRho[0] = cache.memoRho[1];
    cache.memoResidual[0] = cache.memoResidual[1];
    cache.memoCount = 1;
  }
  cache.memoRho[cache.memoCount] = rho;
  cache.memoResidual[cache.memoCount++] = out;
}

struct NonFiniteResidual {};

void CheckedPressureFunction(double& out, void* context, double rho) {
  PressureFunction(out, context, rho);
  if (!std::isfinite(out)) throw NonFiniteResidual{};
}

}  // namespace

void GergDensity(GergWork& work, double P, double T, double& density, double& Z) {
  density = Z = -1.0;
  work.T = T;
  work.P = P * 1e-6;
  work.rootMode = 2;
  ++work.cache.densityRoots;
  if (!work.cache.compositionBuilt || !(P > 0.0) || !(T > 0.0) || !std::isfinite(P) || !std::isfinite(T)) return;
  const double rho0 = 2.0 * 1000.0 * work.P / (kGergR * T);
  double x1 = rho0, x2 = 0.2 * rho0;
  double rho = -1.0;
  try {
    if (!RootBracket(x1, x2, &work, CheckedPressureFunction)) return;
    rho = Broot(std::min(1e-6, 1e-5 * rho0), x1, x2, &work, CheckedPressureFunction);
  } catch (const NonFiniteResidual&) {
    return;
  }
  if (rho > 0.0) {
    density = rho;
    Z = P * 0.001 / (rho * kGergR * T);
  }
}

}  // namespace qv4::baseline
