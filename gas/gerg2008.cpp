#include "gas/gerg2008.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "gas/components.h"
#include "values/internal_error.h"
#include "values/numerics.h"

namespace qv4 {
namespace gerg {
namespace {

constexpr const char* kModule = "Gerg04";
constexpr int kPolySlots = kMaxDensityPower + 1;  // polynomial coefficient slots, by d

[[noreturn]] void Raise(const char* text) { throw InternalError(kModule, 1, text); }

// Where every table term goes, worked out once per table set: terms with the same
// tau exponent and the same density shape share one merged term; each merged term
// feeds one slot (a polynomial power, a pure-fluid (d, c) or a departure (d, shape)).
struct Layout {
  std::vector<double> exponents;   // distinct tau exponents t
  std::vector<ExpSlot> expSlots;   // distinct (d, c)
  std::vector<Shape> shapes;       // distinct departure exponent shapes
  std::vector<ShapeSlot> shapeSlots;
  struct Merged {
    int exponent;
    int slot;  // < kPolySlots: power d; then exp slots; then shape slots
  };
  std::vector<Merged> merged;
  int pureMerged[kGergPureTermCount];
  int departureMerged[kGergDepartureTermCount];
  int pairRow[kGergSpecies][kGergSpecies];  // row of kGergReducing for i < j
  std::vector<int> functionTerms[kGergDepartureFunctions + 1];
};

template <class T, class Equal>
int FindOrAdd(std::vector<T>& list, const T& item, Equal equal) {
  for (size_t k = 0; k < list.size(); ++k)
    if (equal(list[k], item)) return static_cast<int>(k);
  list.push_back(item);
  return static_cast<int>(list.size()) - 1;
}

int Merge(Layout& layout, double t, int slot) {
  const int exponent = FindOrAdd(layout.exponents, t, [](double a, double b) { return a == b; });
  return FindOrAdd(layout.merged, Layout::Merged{exponent, slot},
                   [](const Layout::Merged& a, const Layout::Merged& b) {
                     return a.exponent == b.exponent && a.slot == b.slot;
                   });
}

// m * value when that is a whole number from 0 to kMaxShapePower, else -1.
int WholeMultiple(double value, double m) {
  const double scaled = value * m;
  if (scaled >= 0.0 && scaled <= kMaxShapePower && scaled == std::floor(scaled)) return static_cast<int>(scaled);
  return -1;
}

void CheckDensityExponent(int d, const char* text) {
  if (d < 1 || d > kMaxDensityPower) Raise(text);
}

Layout BuildLayout(const Tables& tables) {
  Layout layout;
  for (int i = 0; i < kGergSpecies; ++i) {
    const GergPureFluid& fluid = tables.fluids[i];
    for (int k = 0; k < fluid.polyTerms + fluid.expTerms; ++k) {
      const int row = fluid.firstTerm + k;
      const GergPureTerm& term = tables.pureTerms[row];
      int slot = term.d;
      if (k < fluid.polyTerms) {
        CheckDensityExponent(term.d, "Gerg04.qFunc() index error 1 in P7");
      } else {
        CheckDensityExponent(term.d, "Gerg04.qFunc() index error 2 in P7");
        if (term.c < 1 || term.c > kMaxDensityPower) Raise("Gerg04.qFunc() index error 2 in P7");
        slot = kPolySlots + FindOrAdd(layout.expSlots, ExpSlot{term.d, term.c},
                                      [](const ExpSlot& a, const ExpSlot& b) { return a.d == b.d && a.c == b.c; });
      }
      layout.pureMerged[row] = Merge(layout, term.t, slot);
    }
  }
  for (int k = 0; k < kGergDepartureTermCount; ++k) {
    const GergDepartureTerm& term = tables.departureTerms[k];
    CheckDensityExponent(term.d, "Gerg04.qFunc() index error in P8");
    if (term.function < 1 || term.function > kGergDepartureFunctions) Raise("Gerg04.qFunc() index error in P8");
    layout.functionTerms[term.function].push_back(k);
    int slot = term.d;
    if (term.exponential) {
      const int shape = FindOrAdd(layout.shapes,
                                  Shape{term.eta, term.epsilon, term.beta, term.gamma, WholeMultiple(term.eta, 8.0),
                                        WholeMultiple(term.beta, 4.0)},
                                  [](const Shape& a, const Shape& b) {
                                    return a.eta == b.eta && a.epsilon == b.epsilon && a.beta == b.beta &&
                                           a.gamma == b.gamma;
                                  });
      slot = -1 - FindOrAdd(layout.shapeSlots, ShapeSlot{term.d, shape},
                            [](const ShapeSlot& a, const ShapeSlot& b) { return a.d == b.d && a.shape == b.shape; });
    }
    layout.departureMerged[k] = slot;  // resolved below, once the exp slots are all known
  }
  for (int k = 0; k < kGergDepartureTermCount; ++k) {
    int slot = layout.departureMerged[k];
    if (slot < 0) slot = kPolySlots + static_cast<int>(layout.expSlots.size()) + (-1 - slot);
    layout.departureMerged[k] = Merge(layout, tables.departureTerms[k].t, slot);
  }
  if (static_cast<int>(layout.expSlots.size()) > kMaxExpSlots ||
      static_cast<int>(layout.shapes.size()) > kMaxShapes ||
      static_cast<int>(layout.shapeSlots.size()) > kMaxShapeSlots ||
      static_cast<int>(layout.merged.size()) > kMaxTauTerms)
    Raise("Gerg04.qFunc() index error in P8");
  for (auto& row : layout.pairRow)
    for (int& r : row) r = -1;
  for (int r = 0; r < kGergPairCount; ++r) {
    const GergReducing& pair = tables.reducing[r];
    if (pair.i < 0 || pair.j >= kGergSpecies || pair.i >= pair.j) Raise("Gerg04.qFunc() index error in P8");
    layout.pairRow[pair.i][pair.j] = r;
  }
  return layout;
}

const Layout& LayoutFor(const Tables& tables) {
  static const Layout published = BuildLayout(PublishedTables());
  if (&tables == &PublishedTables()) return published;
  static Layout other;
  other = BuildLayout(tables);
  return other;
}

// Reducing temperature and density of composition x over the present species.
void ReducingFunctions(GergWork& work, const double* x, const Tables& tables, const Layout& layout) {
  double tr = 0.0, vr = 0.0;
  for (int i = 0; i < kGergSpecies; ++i) {
    if (!(x[i] > 0.0)) continue;
    const GergPureFluid& fi = tables.fluids[i];
    tr += x[i] * x[i] * fi.Tc;
    vr += x[i] * x[i] / fi.rhoc;
    for (int j = i + 1; j < kGergSpecies; ++j) {
      if (!(x[j] > 0.0)) continue;
      const GergPureFluid& fj = tables.fluids[j];
      const int row = layout.pairRow[i][j];
      if (row < 0) Raise("Gerg04.qFunc() index error in P8");
      const GergReducing& p = tables.reducing[row];
      const double xx = x[i] * x[j];
      const double sumX = x[i] + x[j];
      tr += 2.0 * xx * p.betaT * p.gammaT * sumX / (p.betaT * p.betaT * x[i] + x[j]) * std::sqrt(fi.Tc * fj.Tc);
      const double cube = 1.0 / std::cbrt(fi.rhoc) + 1.0 / std::cbrt(fj.rhoc);
      vr += 2.0 * xx * p.betaV * p.gammaV * sumX / (p.betaV * p.betaV * x[i] + x[j]) * 0.125 * cube * cube * cube;
    }
  }
  work.pTc = tr;
  work.pDc = 1.0 / vr;
}

// Merged-term weights of composition x, compacted into the cache with only the
// exponents and slots in use.
void BuildTermLists(Cache& cache, const double* x, const Tables& tables, const Layout& layout) {
  std::vector<double> weight(layout.merged.size(), 0.0);
  for (int i = 0; i < kGergSpecies; ++i) {
    if (!(x[i] > 0.0)) continue;
    const GergPureFluid& fluid = tables.fluids[i];
    for (int k = fluid.firstTerm; k < fluid.firstTerm + fluid.polyTerms + fluid.expTerms; ++k)
      weight[layout.pureMerged[k]] += x[i] * tables.pureTerms[k].n;
  }
  for (int p = 0; p < kGergDeparturePairCount; ++p) {
    const GergDeparturePair& pair = tables.pairs[p];
    if (!(x[pair.i] > 0.0) || !(x[pair.j] > 0.0) || pair.F == 0.0) continue;
    if (pair.function < 1 || pair.function > kGergDepartureFunctions) Raise("Gerg04.qFunc() index error in P8");
    const double w = x[pair.i] * x[pair.j] * pair.F;
    for (int k : layout.functionTerms[pair.function])
      weight[layout.departureMerged[k]] += w * tables.departureTerms[k].n;
  }

  const int expSlots = static_cast<int>(layout.expSlots.size());
  std::vector<int> exponentMap(layout.exponents.size(), -1);
  std::vector<int> slotMap(kPolySlots + expSlots + layout.shapeSlots.size(), -1);
  std::vector<int> shapeMap(layout.shapes.size(), -1);
  for (int d = 0; d < kPolySlots; ++d) slotMap[d] = d;  // polynomial slots stay in place
  cache.exponentCount = cache.termCount = cache.expSlotCount = 0;
  cache.shapeCount = cache.shapeSlotCount = cache.expCCount = 0;
  for (size_t m = 0; m < layout.merged.size(); ++m) {
    if (weight[m] == 0.0) continue;
    const Layout::Merged& merged = layout.merged[m];
    int& e = exponentMap[merged.exponent];
    if (e < 0) {
      e = cache.exponentCount++;
      cache.tauExponents[e] = layout.exponents[merged.exponent];
    }
    int& s = slotMap[merged.slot];
    if (s < 0) {
      if (merged.slot < kPolySlots + expSlots) {
        const ExpSlot& slot = layout.expSlots[merged.slot - kPolySlots];
        s = kPolySlots + cache.expSlotCount;
        cache.expSlots[cache.expSlotCount++] = slot;
        bool known = false;
        for (int k = 0; k < cache.expCCount; ++k) known = known || cache.expCs[k] == slot.c;
        if (!known) cache.expCs[cache.expCCount++] = slot.c;
      } else {
        ShapeSlot slot = layout.shapeSlots[merged.slot - kPolySlots - expSlots];
        int& shape = shapeMap[slot.shape];
        if (shape < 0) {
          shape = cache.shapeCount++;
          cache.shapes[shape] = layout.shapes[slot.shape];
        }
        slot.shape = shape;
        s = -1 - cache.shapeSlotCount;  // placed after the exp slots below
        cache.shapeSlots[cache.shapeSlotCount++] = slot;
      }
    }
    cache.terms[cache.termCount++] = TauTerm{weight[m], static_cast<int16_t>(e), static_cast<int16_t>(s)};
  }
  for (int k = 0; k < cache.termCount; ++k)
    if (cache.terms[k].slot < 0)
      cache.terms[k].slot = static_cast<int16_t>(kPolySlots + cache.expSlotCount + (-1 - cache.terms[k].slot));

  cache.shapesByPowers = cache.shapeCount > 0;
  cache.maxEighthsEta = cache.maxQuartersBeta = 0;
  for (int k = 0; k < cache.shapeCount; ++k) {
    const Shape& s = cache.shapes[k];
    cache.shapesByPowers = cache.shapesByPowers && s.eighthsEta >= 0 && s.quartersBeta >= 0 &&
                           s.epsilon == s.gamma && s.epsilon == cache.shapes[0].epsilon;
    cache.maxEighthsEta = std::max(cache.maxEighthsEta, s.eighthsEta);
    cache.maxQuartersBeta = std::max(cache.maxQuartersBeta, s.quartersBeta);
  }
}

// Coefficients of every slot at temperature T: sum of weight * tau^t, one exponential
// per distinct exponent in use. Also the low-density slope of Z at T.
void BuildTemperatureTerms(GergWork& work, double T) {
  Cache& cache = work.cache;
  const double logTau = std::log(work.pTc / T);
  double power[kMaxTauTerms];
  for (int e = 0; e < cache.exponentCount; ++e) power[e] = std::exp(cache.tauExponents[e] * logTau);
  std::memset(cache.coef, 0, sizeof cache.coef);
  for (int k = 0; k < cache.termCount; ++k) {
    const TauTerm& term = cache.terms[k];
    cache.coef[term.slot] += term.weight * power[term.exponent];
  }
  // Z = 1 + b delta + O(delta^2): every slot with density exponent 1 contributes its
  // coefficient, a departure slot times its exponential at delta = 0.
  double b = cache.coef[1];
  const double* coef = cache.coef + kPolySlots;
  for (int k = 0; k < cache.expSlotCount; ++k)
    if (cache.expSlots[k].d == 1) b += coef[k];
  double shapeExp[kMaxShapes];
  ShapeExponentials(cache, 0.0, shapeExp);
  coef += cache.expSlotCount;
  for (int k = 0; k < cache.shapeSlotCount; ++k)
    if (cache.shapeSlots[k].d == 1) b += coef[k] * shapeExp[cache.shapeSlots[k].shape];
  cache.lowDensitySlope = b;
  cache.cachedT = T;
  cache.temperatureBuilt = true;
  ++cache.temperatureBuilds;
}

void UseTemperature(GergWork& work, double T) {
  if (!work.cache.temperatureBuilt || T != work.cache.cachedT) BuildTemperatureTerms(work, T);
}

// h = delta alpha_delta of the residual Helmholtz energy of the mixture and, when asked,
// its logarithmic derivative delta dh/ddelta; P = rho R T (1 + h) and
// dP/drho = R T (1 + h + delta dh/ddelta). Both come from the same exponentials.
struct DeltaTerms {
  double h;
  double slope;
};

// The sum of term(k) for k < n, in two running sums that take the terms in turn, so
// that the additions of one term need not wait for those of the one before.
template <bool kWithSlope, class Term>
DeltaTerms SumTerms(int n, const Term& term) {
  DeltaTerms even{0.0, 0.0}, odd{0.0, 0.0};
  int k = 0;
  for (; k + 1 < n; k += 2) {
    const DeltaTerms a = term(k), b = term(k + 1);
    even.h += a.h;
    odd.h += b.h;
    if constexpr (kWithSlope) {
      even.slope += a.slope;
      odd.slope += b.slope;
    }
  }
  if (k < n) {
    const DeltaTerms a = term(k);
    even.h += a.h;
    if constexpr (kWithSlope) even.slope += a.slope;
  }
  return {even.h + odd.h, even.slope + odd.slope};
}

template <bool kWithSlope>
DeltaTerms ResidualTerms(const Cache& cache, double delta) {
  double dp[kMaxDensityPower + 1];
  dp[0] = 1.0;
  for (int d = 1; d <= kMaxDensityPower; ++d) dp[d] = dp[d - 1] * delta;

  // coef d delta^d.
  const DeltaTerms poly = SumTerms<kWithSlope>(kMaxDensityPower, [&](int k) {
    const int d = k + 1;
    const double term = cache.coef[d] * d * dp[d];
    return DeltaTerms{term, term * d};
  });

  // coef delta^d (d - u) exp(-delta^c) with u = c delta^c.
  double e[kMaxDensityPower + 1];
  for (int k = 0; k < cache.expCCount; ++k) e[cache.expCs[k]] = std::exp(-dp[cache.expCs[k]]);
  const double* coef = cache.coef + kPolySlots;
  const DeltaTerms pure = SumTerms<kWithSlope>(cache.expSlotCount, [&](int k) {
    const ExpSlot& s = cache.expSlots[k];
    const double u = s.c * dp[s.c];
    const double base = coef[k] * dp[s.d] * e[s.c];
    return DeltaTerms{base * (s.d - u), base * ((s.d - u) * (s.d - u) - s.c * u)};
  });

  // coef delta^d E (d - v) with v = 2 eta delta (delta - epsilon) + beta delta and
  // w = delta dv/ddelta.
  double shapeExp[kMaxShapes], v[kMaxShapes], w[kMaxShapes];
  ShapeExponentials(cache, delta, shapeExp);
  for (int k = 0; k < cache.shapeCount; ++k) {
    const Shape& s = cache.shapes[k];
    v[k] = 2.0 * s.eta * delta * (delta - s.epsilon) + s.beta * delta;
    w[k] = v[k] + 2.0 * s.eta * delta * delta;
  }
  const double* shapeCoef = coef + cache.expSlotCount;
  const DeltaTerms departure = SumTerms<kWithSlope>(cache.shapeSlotCount, [&](int k) {
    const ShapeSlot& s = cache.shapeSlots[k];
    const double base = shapeCoef[k] * dp[s.d] * shapeExp[s.shape];
    const double a = s.d - v[s.shape];
    return DeltaTerms{base * a, base * (a * a - w[s.shape])};
  });
  return {poly.h + pure.h + departure.h, poly.slope + pure.slope + departure.slope};
}

template <bool kWithSlope>
DeltaTerms Evaluate(GergWork& work, double rho, double T) {
  UseTemperature(work, T);
  ++work.cache.pressureEvaluations;
  work.tau = work.pTc / T;
  work.delta = rho / work.pDc;
  return ResidualTerms<kWithSlope>(work.cache, work.delta);
}

// Thrown by the density root's function on a non-finite residual (densities far
// outside the fluid range); the root is then reported as not found.
struct NonFiniteResidual {};

double CheckedResidual(GergWork& work, double rho) {
  const double residual = GergPressureResidual(work, rho);
  if (!std::isfinite(residual)) throw NonFiniteResidual{};
  return residual;
}

// A Newton step shorter than this (relative) ends the root: the error left after it is
// of the order of its square.
constexpr double kSettledStep = 1e-7;
constexpr int kNewtonSteps = 16;

// Start of the density root: where the two-term form Z = 1 + b delta gives the target
// pressure, from the ideal-gas density (mol/dm3). Where that form has no root or moves
// the density by more than a factor of 1.5 it is outside its range, and the start is
// the ideal-gas density itself.
double VirialStart(const GergWork& work, double ideal) {
  const double disc = 1.0 + 4.0 * work.cache.lowDensitySlope * ideal / work.pDc;
  if (!(disc > 0.0)) return ideal;
  const double rho = 2.0 * ideal / (1.0 + std::sqrt(disc));
  return rho > 1.5 * ideal || rho < ideal / 1.5 ? ideal : rho;
}

// Newton's method on the pressure from the virial start, for the root that Brent's
// method finds in the first bracket (0.4 to 2 times the ideal-gas density): every step
// must have a positive slope and stay inside that bracket and between the densities
// already seen below and above the target. None where a step cannot go on.
std::optional<double> NewtonRoot(GergWork& work) {
  const double T = work.T;
  const double target = work.P;
  const double rt = kPaPerKPa * kGergR * T;  // Pa per mol/dm3
  const double ideal = target / rt;
  double lower = 0.4 * ideal, upper = 2.0 * ideal;
  double rho = VirialStart(work, ideal);
  for (int step = 0; step < kNewtonSteps; ++step) {
    const DeltaTerms r = Evaluate<true>(work, rho, T);
    const double f = (1.0 + r.h) * rho * rt - target;
    const double slope = (1.0 + r.h + r.slope) * rt;
    if (f == 0.0) return rho;
    if (!(slope > 0.0) || !std::isfinite(f)) break;
    (std::signbit(f) ? lower : upper) = rho;  // f is not zero here
    const double next = rho - f / slope;
    if (!(next > lower && next < upper)) break;
    if (std::fabs(next - rho) <= kSettledStep * rho) return next;
    rho = next;
  }
  return std::nullopt;
}

// Density (mol/dm3) at the work area's pressure and temperature, none when no root is
// found. The root is the one Brent's method finds in the bracket from 0.4 to 2 times
// the ideal-gas density, widened outward until the pressure crosses the target, run to
// the last digits. Above the reducing temperature Newton's steps reach it in a few
// evaluations; below it the equation may have several roots near the gas density
// (vapour, liquid and the loops between them), and the bracket alone decides.
std::optional<double> DensityRoot(GergWork& work) {
  UseTemperature(work, work.T);
  if (work.T >= work.pTc) {
    if (const std::optional<double> rho = NewtonRoot(work)) return rho;
  }
  const double rho0 = 2.0 * work.P / (kPaPerKPa * kGergR * work.T);
  const auto residual = [&work](double rho) { return CheckedResidual(work, rho); };
  const std::optional<Bracket> bracket = RootBracket(rho0, 0.2 * rho0, residual);
  if (!bracket) return std::nullopt;
  // A tolerance far below Brent's own relative floor (1e-12 of the density).
  return Broot(1e-13 * rho0, bracket->x1, bracket->x2, residual);
}

}  // namespace

const Tables& PublishedTables() {
  static const Tables tables{kGergPureFluids, kGergPureTerms, kGergReducing, kGergDeparturePairs,
                             kGergDepartureTerms};
  return tables;
}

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

double RememberedResidual(GergWork& work, double rho, double (*pressure)(GergWork&, double rho, double T)) {
  Cache& cache = work.cache;
  if (cache.memoT != work.T || cache.memoP != work.P) {
    cache.memoCount = 0;
    cache.memoT = work.T;
    cache.memoP = work.P;
  }
  for (int k = 0; k < cache.memoCount; ++k)
    if (cache.memoRho[k] == rho) return cache.memoResidual[k];
  const double residual = pressure(work, rho, work.T) - work.P;
  // Keep the two newest: slot 0 is the older one.
  if (cache.memoCount == 2) {
    cache.memoRho[0] = cache.memoRho[1];
    cache.memoResidual[0] = cache.memoResidual[1];
    cache.memoCount = 1;
  }
  cache.memoRho[cache.memoCount] = rho;
  cache.memoResidual[cache.memoCount++] = residual;
  return residual;
}

std::optional<GergState> DensityBy(GergWork& work, double P, double T, std::optional<double> (*root)(GergWork&)) {
  work.T = T;
  work.P = P;
  ++work.cache.densityRoots;
  if (!work.cache.compositionBuilt || !(P > 0.0) || !(T > 0.0) || !std::isfinite(P) || !std::isfinite(T))
    return std::nullopt;
  const std::optional<double> rho = root(work);
  if (!rho || !(*rho > 0.0)) return std::nullopt;
  return GergState{*rho, P / (*rho * kPaPerKPa * kGergR * T)};
}

}  // namespace gerg

void GergCompositionTerms(GergWork& work, const double x[kGergSpecies], const gerg::Tables& tables) {
  const gerg::Layout& layout = gerg::LayoutFor(tables);
  gerg::Cache& cache = work.cache;
  cache.compositionBuilt = cache.temperatureBuilt = false;
  for (int i = 0; i < kGergSpecies; ++i) cache.x[i] = x[i] > 0.0 ? x[i] : 0.0;
  gerg::ReducingFunctions(work, cache.x, tables, layout);
  gerg::BuildTermLists(cache, cache.x, tables, layout);
  cache.compositionBuilt = true;
  cache.memoCount = 0;
  ++cache.compositionBuilds;
  // The pressure at the reducing point (delta = tau = 1).
  work.T = work.pTc;
  work.pPc = GergPressure(work, work.pDc, work.pTc);
}

double GergPressure(GergWork& work, double rho, double T) {
  return kPaPerKPa * ((1.0 + gerg::Evaluate<false>(work, rho, T).h) * rho * kGergR * T);
}

double GergPressureResidual(GergWork& work, double rho) { return gerg::RememberedResidual(work, rho, GergPressure); }

std::optional<GergState> GergDensity(GergWork& work, double P, double T) {
  return gerg::DensityBy(work, P, T, [](GergWork& w) -> std::optional<double> {
    try {
      return gerg::DensityRoot(w);
    } catch (const gerg::NonFiniteResidual&) {
      return std::nullopt;
    }
  });
}

namespace {

GergWork& WorkArea(MixRecord& m) {
  if (auto* work = dynamic_cast<GergWork*>(m.eos_work.get())) return *work;
  m.eos_work = std::make_unique<GergWork>();
  return static_cast<GergWork&>(*m.eos_work);
}

// The species fractions of the mixture; the composition terms are rebuilt when they
// differ from the ones the work area was built for.
void UpdateCompositionTerms(MixRecord& m, GergWork& work) {
  double x[kGergSpecies];
  bool same = work.cache.compositionBuilt;
  for (int i = 0; i < kGergSpecies; ++i) {
    x[i] = m.species_present[i] ? m.eos_composition[i] : 0.0;
    same = same && x[i] == work.cache.x[i];
  }
  if (same) return;
  GergCompositionTerms(work, x);
  // Acentric factor of each species: that of the component it stands for.
  double gw = 0.0;
  for (int c = 0; c < kComponentCount; ++c)
    if (kGergOneToOne[c]) gw += x[SlateToGergSpecies[c]] * kFixedComponentData[c].acentric;
  work.gW = gw;
}

void Evaluate(double& density, double& z, double p, double t, Mix mix, bool always) {
  MixRecord& m = CheckedMix(mix, "Gerg04", 1, "Gerg04.ZProc() invalid mix");
  GergWork& work = WorkArea(m);
  if (always || m.dirty || !work.cache.compositionBuilt) UpdateCompositionTerms(m, work);
  m.dirty = false;
  // The ZProcs' convention: -1 for both when there is no root.
  const std::optional<GergState> state = GergDensity(work, p, t);
  density = state ? state->density : -1.0;
  z = state ? state->Z : -1.0;
}

}  // namespace

void GergFlowingZProc(double& density, double& z, double p, double t, Mix mix) {
  Evaluate(density, z, p, t, mix, false);
}

void GergBaseZProc(double& density, double& z, double p, double t, Mix mix) {
  Evaluate(density, z, p, t, mix, true);
}

GergWork* GergWorkOf(Mix mix) {
  MixRecord* m = MixData(mix);
  return m ? dynamic_cast<GergWork*>(m->eos_work.get()) : nullptr;
}

}  // namespace qv4
