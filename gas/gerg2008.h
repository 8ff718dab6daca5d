// Module Gerg04: compressibility factor and molar density of natural gas by the
// GERG-2008 equation of state (O. Kunz and W. Wagner, J. Chem. Eng. Data 57 (2012)
// 3032-3091; the model of ISO 20765-2). Only the residual Helmholtz energy and its
// first density derivative are evaluated, giving pressure, hence Z and density.
//
// Units: pressure in Pa everywhere (arguments, results, the work area), density in
// mol/dm3 (equal to kmol/m3), temperature in K, R = 8.314472 J/(mol K). rho R T is then
// in kPa; it becomes Pa where a pressure is formed (kPaPerKPa), and nowhere else.
//
// Speed: the composition terms (reducing functions, the weighted term lists) are
// built once per composition; the temperature terms (n tau^t times the mole
// fractions, summed per density shape, one exponential per distinct t) are kept while
// the temperature stays the same; a pressure evaluation then needs a few exponentials
// and multiplications, and gives dP/drho from the same exponentials for the Newton
// steps of the density root.
#pragma once

#include <cstdint>
#include <optional>

#include "gas/gerg2008_tables.h"
#include "gas/mixture.h"

namespace qv4 {

inline constexpr double kGergR = 8.314472;  // J/(mol K)
inline constexpr double kPaPerKPa = 1000.0;  // of rho R T, mol/dm3 times J/mol
// Extended range of validity of GERG-2008 (Kunz and Wagner 2012, section 5.1): states
// outside it are computed, with a warning.
inline constexpr double kGergExtendedTmin = 60.0;    // K
inline constexpr double kGergExtendedTmax = 700.0;   // K
inline constexpr double kGergExtendedPmax = 70.0e6;  // Pa
using gerg::kGergSpecies;
struct GergWork;

// A state found by the density root: molar density (mol/dm3, equal to kmol/m3) and Z.
struct GergState {
  double density;
  double Z;
};

namespace gerg {

inline constexpr int kMaxDensityPower = 7;   // highest density exponent d of the tables
inline constexpr int kMaxTauTerms = kGergPureTermCount + kGergDepartureTermCount;
inline constexpr int kMaxExpSlots = 48;      // distinct (d, c) of the pure-fluid exponential terms
inline constexpr int kMaxShapes = 16;        // distinct (eta, epsilon, beta, gamma) of departure terms
inline constexpr int kMaxShapeSlots = 48;    // distinct (d, shape) of departure exponential terms
inline constexpr int kMaxShapePower = 16;    // highest 8 eta or 4 beta evaluated by powers

// One tau-dependent term: weight (x_i n, or x_i x_j F_ij n) times tau^t, added to a slot.
struct TauTerm {
  double weight;
  int16_t exponent;  // index into tauExponents
  int16_t slot;      // see SlotLayout in gerg2008.cpp
};

struct ExpSlot {  // sum over terms of  coef delta^d (d - c delta^c) exp(-delta^c)
  int d;
  int c;
};

// exp(-eta (delta - epsilon)^2 - beta (delta - gamma)). When every shape has
// epsilon = gamma and eta, beta are multiples of 1/8 and 1/4 (as the published ones
// are), the exponential is a^(8 eta) b^(4 beta) with a = exp(-u^2/8), b = exp(-u/4),
// u = delta - epsilon: two exponentials per density serve all shapes.
struct Shape {
  double eta, epsilon, beta, gamma;
  int eighthsEta;     // 8 eta, or -1 when not a small whole number
  int quartersBeta;   // 4 beta, or -1
};

struct ShapeSlot {  // sum over terms of coef delta^d e (d - 2 eta delta (delta - epsilon) - beta delta)
  int d;
  int shape;
};

// Private caches of the work area; trivially copyable, valid when zero-filled.
struct Cache {
  bool compositionBuilt;  // the composition terms below belong to x
  bool temperatureBuilt;  // coef holds the terms of temperature cachedT
  double x[kGergSpecies];
  double cachedT;
  double lowDensitySlope;  // b of Z = 1 + b delta + O(delta^2) at cachedT

  int exponentCount;
  double tauExponents[kMaxTauTerms];
  int termCount;
  TauTerm terms[kMaxTauTerms];

  int expSlotCount;
  ExpSlot expSlots[kMaxExpSlots];
  int shapeCount;
  Shape shapes[kMaxShapes];
  int shapeSlotCount;
  ShapeSlot shapeSlots[kMaxShapeSlots];
  int expCs[kMaxDensityPower + 1];  // distinct c values in use
  int expCCount;
  bool shapesByPowers;  // the shapes in use are quantised with one common epsilon
  int maxEighthsEta, maxQuartersBeta;

  // The last two residuals of the density root (Brent's method starts from the two
  // ends the bracketing has just evaluated).
  double memoRho[2], memoResidual[2], memoT, memoP;
  int memoCount;

  // Coefficients at cachedT: [0..7] polynomial by d, then the exponential slots,
  // then the departure shape slots.
  double coef[kMaxDensityPower + 1 + kMaxExpSlots + kMaxShapeSlots];

  // Diagnostics for tests and benchmarks.
  int64_t pressureEvaluations;
  int64_t densityRoots;
  int64_t compositionBuilds;
  int64_t temperatureBuilds;
};

// The coefficient tables a work area is built from (the generated ones by default;
// tests pass altered copies).
struct Tables {
  const GergPureFluid* fluids;
  const GergPureTerm* pureTerms;
  const GergReducing* reducing;      // kGergPairCount rows
  const GergDeparturePair* pairs;    // kGergDeparturePairCount rows
  const GergDepartureTerm* departureTerms;  // kGergDepartureTermCount rows
};
const Tables& PublishedTables();

// Pieces of the pressure and the density root, shared with the benchmark's copy of the
// earlier root (bench/gerg2008_baseline.cpp).

// exp(-eta (delta - epsilon)^2 - beta (delta - gamma)) of every shape in use, into
// shapeExp[0 .. cache.shapeCount).
void ShapeExponentials(const Cache& cache, double delta, double* shapeExp);

// Residual (Pa) of pressure(work, rho, work.T) against the work area's pressure,
// remembering the last two at this pressure and temperature: Brent's method starts
// from the two ends the bracketing has just evaluated.
double RememberedResidual(GergWork& work, double rho, double (*pressure)(GergWork&, double rho, double T));

// GergDensity with the density (mol/dm3, none when there is none) found by root(work)
// at the work area's pressure and temperature: the inputs are checked and the root
// counted.
std::optional<GergState> DensityBy(GergWork& work, double P, double T, std::optional<double> (*root)(GergWork&));

}  // namespace gerg

// The mixture's equation-of-state work area for GERG-2008.
struct GergWork : EosWorkArea {
  double T;         // K, of the last evaluation
  double P;         // Pa, of the last density root
  double tau;       // of the last pressure evaluation
  double delta;
  double gW;        // mole-fraction-weighted acentric factor of the species
  double pPc;       // Pa, pressure at the reducing point
  double pDc;       // mol/dm3, reducing density
  double pTc;       // K, reducing temperature
  gerg::Cache cache;

  std::unique_ptr<EosWorkArea> Clone() const override { return std::make_unique<GergWork>(*this); }
};

// Composition terms for species fractions x (GergSpecies order; x <= 0 is absent):
// reducing temperature and density, the term lists, and pPc. gW is left to the caller.
// A table row with density exponent 0 raises "Gerg04.qFunc() index error ..." (number 1).
void GergCompositionTerms(GergWork& work, const double x[kGergSpecies],
                          const gerg::Tables& tables = gerg::PublishedTables());

// Pressure (Pa) at density rho (mol/dm3) and temperature T (K).
double GergPressure(GergWork& work, double rho, double T);

// The density root's function: residual (Pa) of the pressure at rho against the work
// area's pressure, at the work area's temperature.
double GergPressureResidual(GergWork& work, double rho);

// Density root at P (Pa) and T (K); none when there is no root (or P, T are not
// positive numbers, or the composition terms have not been built). The density is
// converged to the last digits (about 1e-12 relative, or a pressure residual at
// rounding level).
std::optional<GergState> GergDensity(GergWork& work, double P, double T);

// The ZProcs installed for GergDetailed (InstallMethods(GergBaseZProc, GergFlowingZProc,
// ZMethod::GergDetailed)). P in Pa, T in K; density in kmol/m3 and Z, -1.0 when no root.
// The flowing procedure rebuilds the composition terms only when the mixture is dirty;
// the base procedure always brings them up to date; both clear the dirty flag.
void GergFlowingZProc(double& density, double& z, double p, double t, Mix mix);
void GergBaseZProc(double& density, double& z, double p, double t, Mix mix);

// The GERG-2008 work area of a mixture, or nullptr before its first evaluation.
GergWork* GergWorkOf(Mix mix);

}  // namespace qv4
