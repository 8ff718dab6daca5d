#include "gas/zmethods.h"

#include <algorithm>
#include <cmath>

#include "values/numerics.h"
#include "values/unit_factors.h"

namespace qv4 {
namespace {

// Ideal-gas heat capacity Cp0/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4, T in K.
struct Cp0Polynomial {
  double a0, a1, a2, a3, a4;
};
constexpr std::array<Cp0Polynomial, kComponentCount> kCp0Polynomial = {{
    {4.568, -0.008975, 3.631e-05, -3.407e-08, 1.091e-11},       // C1
    {3.539, -0.000261, 7e-08, 1.57e-09, -9.9e-13},              // N2
    {3.259, 0.001356, 1.502e-05, -2.374e-08, 1.056e-11},        // CO2
    {4.178, -0.004427, 5.66e-05, -6.651e-08, 2.487e-11},        // C2
    {3.847, 0.005131, 6.011e-05, -7.893e-08, 3.079e-11},        // C3
    {4.395, -0.004186, 1.405e-05, -1.564e-08, 6.32e-12},        // H2O
    {4.266, -0.003438, 1.319e-05, -1.331e-08, 4.88e-12},        // H2S
    {2.883, 0.003681, -7.72e-06, 6.92e-09, -2.13e-12},          // H2
    {3.912, -0.003913, 1.182e-05, -1.302e-08, 5.15e-12},        // CO
    {3.63, -0.001794, 6.58e-06, -6.01e-09, 1.79e-12},           // O2
    {3.351, 0.017883, 5.477e-05, -8.099e-08, 3.243e-11},        // iC4
    {5.574, 0.005536, 8.057e-05, -1.0571e-07, 4.134e-11},       // nC4
    {1.959, 0.038191, 2.434e-05, -5.175e-08, 2.165e-11},        // iC5
    {7.554, -0.000368, 0.00011846, -1.4939e-07, 5.753e-11},     // nC5
    {8.831, -0.000166, 0.00014302, -1.8314e-07, 7.124e-11},     // nC6
    {9.634, 0.004156, 0.00015494, -2.066e-07, 7.77e-11},        // nC7
    {10.824, 0.004983, 0.00017751, -2.3127e-07, 8.98e-11},      // nC8
    {12.152, 0.004575, 0.00020416, -2.6777e-07, 1.0465e-10},    // nC9
    {13.467, 0.004139, 0.00023127, -3.0477e-07, 1.197e-10},     // nC10
    {2.5, 0, 0, 0, 0},                                          // He
    {2.5, 0, 0, 0, 0},                                          // Ar
    {-11.428, 0.156037, -0.00033383, 4.0127e-07, -1.7806e-10},  // neoC5
    {2.096, 0.046419, 3.124e-05, -6.829e-08, 2.902e-11},        // iC6
    {0.433, 0.011143, 7.3e-06, -1.612e-08, 6.9e-12},            // m3C5
    {3.007, 0.039059, 4.851e-05, -8.243e-08, 3.367e-11},        // neoC6
    {-2.214, 0.074352, -3.697e-05, 2.73e-09, 3.08e-12},         // biIsP
    {4.221, -0.008782, 5.795e-05, -6.729e-08, 2.511e-11},       // C2H4
    {3.834, 0.003893, 4.688e-05, -6.013e-08, 2.283e-11},        // C3H6
    {4.714, -0.006986, 4.211e-05, -4.443e-08, 1.535e-11},       // CH3OH
}};

// Standing-Katz range and Newton limits.
constexpr double kSkMaxPr = 30.0;
constexpr double kSkMinTr = 1.05;
constexpr double kSkMaxTr = 3.0;
constexpr double kSkTolerance = 0.00001;
constexpr int kSkMaxIterations = 50;

// Peng-Robinson constants (Omega_a, Omega_b) and Newton limits.
constexpr double kPrOmegaA = 0.457236;
constexpr double kPrOmegaB = 0.0777961;
constexpr double kPrTolerance = 1e-6;
constexpr int kPrMaxSteps = 41;
constexpr int kPrSuccessSteps = 40;

// The Peng-Robinson kappa of the temperature function alpha = (1 + kappa (1 - sqrt Tr))^2.
double PengRobinsonKappa(double acentric) { return 0.37464 + 1.54226 * acentric - 0.26992 * acentric * acentric; }

// Air: molar mass 28.9625, fixed kI, Sutherland data.
constexpr double kAirKappa = 1.37;
constexpr double kAirTc = 136.340297;
constexpr double kAirViscosity60F = 1.762075e-5;

}  // namespace

void IdealZProc(double& density, double& z, double p, double t, Mix) {
  z = 1.0;
  density = p / (kRGas * t);
}

void WichertAziz(double& pc, double& tc, double x_h2s, double x_co2) {
  const double tc_r = tc * 1.8;
  const double pc_psia = pc / kPsi;
  const double a = x_h2s + x_co2;
  const double b = x_h2s;
  const double eps = 120.0 * (Pow(0.9, a) - Pow(1.6, a)) + 15.0 * (Pow(0.5, b) - Pow(4.0, b));
  const double tc_corrected = tc_r - eps;
  const double pc_corrected = pc_psia * tc_corrected / (tc_r + b * (1.0 - b) * eps);
  tc = tc_corrected / 1.8;
  pc = pc_corrected * kPsi;
}

Omens StandingKatzZ(double& density, double& z, double p, double t, double pc, double tc,
                    double x_h2s, double x_co2) {
  if (x_h2s > 0.0) WichertAziz(pc, tc, x_h2s, x_co2);
  const double pr = p / pc;
  const double tr = t / tc;
  Omens flags = 0;
  // Written so that a non-finite ratio is out of range as well.
  if (!(pr > 0.0 && pr < kSkMaxPr)) flags |= kOmenPressureRange;
  if (!(tr > kSkMinTr && tr < kSkMaxTr)) flags |= kOmenTemperatureRange;
  if (flags) {
    z = 1.0;
    density = p / (z * kRGas * t);
    return flags;
  }
  const double c1 = 0.5353 * tr - 0.6123;
  const double c2 = 0.3151 * tr - 1.0467 - 0.5783 / (tr * tr);
  const double c3 = 0.6816 / (tr * tr);
  constexpr double kA = 0.6845;
  double y = 0.27 * pr / tr;
  bool converged = false;
  for (int i = 0; i < kSkMaxIterations && !converged; ++i) {
    const double y2 = y * y;
    const double e = std::exp(-kA * y2);
    const double f = tr * y + c2 * y2 + c1 * y2 * y + 0.06423 * y2 * y2 * y2 +
                     c3 * y2 * y * (1.0 + kA * y2) * e - 0.27 * pr;
    const double g = y2 * y + kA * y2 * y2 * y;  // y^3 (1 + A y^2)
    const double dg = 3.0 * y2 + 5.0 * kA * y2 * y2;
    const double df = tr + 2.0 * c2 * y + 3.0 * c1 * y2 + 6.0 * 0.06423 * y2 * y2 * y +
                      c3 * e * (dg - 2.0 * kA * y * g);
    const double dy = f / df;
    y -= dy;
    converged = std::fabs(dy) < kSkTolerance;
  }
  z = converged ? 0.27 * pr / (y * tr) : 1.0;
  density = p / (z * kRGas * t);
  return 0;
}

Omens StandingKatzZ(double& density, double& z, double p, double t, Mix mix) {
  const MixRecord& m = CheckedMix(mix, "GAS1", 2, "GAS1.StandingKatzZ() invalid mix");
  return StandingKatzZ(density, z, p, t, At(m.ideal, PropTag::Pc), At(m.ideal, PropTag::Tc),
                       m.normalised[Index(Component::H2S)], m.normalised[Index(Component::CO2)]);
}

bool PengRobinsonZ(double& density, double& z, double p, double t, double acentric,
                   double pc, double tc) {
  const double tr = t / tc;
  const double a = kPrOmegaA * kRGas * kRGas * tc * tc / pc;
  const double b = kPrOmegaB * kRGas * tc / pc;
  const double kappa = PengRobinsonKappa(acentric);
  const double s = 1.0 + kappa * (1.0 - std::sqrt(tr));
  const double alpha = s * s;
  const double rt = kRGas * t;
  const double big_a = a * alpha * p / (rt * rt);
  const double big_b = b * p / rt;
  const double c2 = -(1.0 - big_b);
  const double c1 = big_a - 2.0 * big_b - 3.0 * big_b * big_b;
  const double c0 = -(big_a * big_b - big_b * big_b - big_b * big_b * big_b);
  z = 1.0;
  int steps = 0;
  while (steps < kPrMaxSteps) {
    ++steps;
    const double f = ((z + c2) * z + c1) * z + c0;
    const double df = (3.0 * z + 2.0 * c2) * z + c1;
    const double dz = f / df;
    z -= dz;
    if (std::fabs(dz) < kPrTolerance) break;
  }
  density = p / (z * rt);
  return steps < kPrSuccessSteps;
}

namespace {

// The Peng-Robinson cubic in Z at reduced A and B: its coefficients, the largest real
// root by Newton's method from above, and the smallest root above B (the liquid one)
// from the quadratic left after dividing that root out.
struct PrRoots {
  double vapour;   // largest root
  double liquid;   // smallest root above B; equal to vapour when there is one root
};

PrRoots PengRobinsonRoots(double a, double b) {
  const double c2 = -(1.0 - b);
  const double c1 = a - 2.0 * b - 3.0 * b * b;
  const double c0 = -(a * b - b * b - b * b * b);
  double z = std::max(1.0, 2.0 * b + 1.0);
  for (int i = 0; i < 100; ++i) {
    const double f = ((z + c2) * z + c1) * z + c0;
    const double df = (3.0 * z + 2.0 * c2) * z + c1;
    if (df == 0.0) break;
    const double dz = f / df;
    z -= dz;
    if (std::fabs(dz) < 1e-14 * std::max(1.0, std::fabs(z))) break;
  }
  // Z^2 + q1 Z + q0 is what remains of the cubic.
  const double q1 = c2 + z;
  const double q0 = c1 + z * q1;
  const double disc = q1 * q1 - 4.0 * q0;
  // The smallest root, when it lies above the covolume. (With three real roots the
  // smallest at or below b and the middle one above it does not occur.) A negative
  // discriminant leaves z the only real root: its NaN fails the comparison.
  const double low = (-q1 - std::sqrt(disc)) / 2.0;
  const double liquid = low > b ? low : z;
  return {z, std::min(liquid, z)};
}

// ln of the fugacity coefficient of a pure fluid at root z.
double PengRobinsonLnPhi(double z, double a, double b) {
  constexpr double kSqrt2 = 1.4142135623730951;
  return z - 1.0 - std::log(z - b) -
         a / (2.0 * kSqrt2 * b) * std::log((z + (1.0 + kSqrt2) * b) / (z + (1.0 - kSqrt2) * b));
}

// The compressibility factor at the Peng-Robinson critical point: a single root below
// it is liquid-like, above it vapour-like.
constexpr double kPrCriticalZ = 0.3074013;

}  // namespace

std::optional<double> PengRobinsonVapourPressure(double t, double acentric, double pc, double tc) {
  if (!(tc > 0.0 && pc > 0.0 && t > 0.0) || !std::isfinite(tc) || !std::isfinite(pc) ||
      !std::isfinite(acentric) || !std::isfinite(t) || t >= tc) {
    return std::nullopt;
  }
  const double tr = t / tc;
  const double kappa = PengRobinsonKappa(acentric);
  const double s = 1.0 + kappa * (1.0 - std::sqrt(tr));
  // A and B of the cubic per pascal: both grow in proportion to the pressure.
  const double aPerPa = kPrOmegaA * s * s / (tr * tr) / pc;
  const double bPerPa = kPrOmegaB / tr / pc;
  // The vapour pressure lies between 0 and the critical pressure: successive
  // substitution p <- p phiL / phiV from Wilson's estimate, kept inside a bracket that
  // each step narrows (a single root tells on which side of it the pressure lies).
  double low = 0.0, high = pc;
  double p = pc * std::exp(5.373 * (1.0 + acentric) * (1.0 - 1.0 / tr));
  if (!(p > low && p < high)) p = 0.5 * (low + high);
  for (int i = 0; i < 200; ++i) {
    const double a = aPerPa * p, b = bPerPa * p;
    const PrRoots roots = PengRobinsonRoots(a, b);
    double next;
    if (roots.liquid < roots.vapour) {
      const double g = PengRobinsonLnPhi(roots.liquid, a, b) - PengRobinsonLnPhi(roots.vapour, a, b);
      if (std::fabs(g) < 1e-12) return p;
      // Liquid less fugacious than vapour: the liquid is stable, the pressure too high.
      (std::signbit(g) ? high : low) = p;
      next = p * std::exp(g);
    } else {
      (roots.vapour < kPrCriticalZ ? high : low) = p;
      next = 0.5 * (low + high);
    }
    if (!(next > low && next < high)) next = 0.5 * (low + high);
    if (high - low < 1e-13 * high) return 0.5 * (low + high);
    p = next;
  }
  return p;
}

bool AirProperties(StateBlock& block, double p, double t) {
  const double b = -0.12527 + 0.000591 * t - 6.62e-7 * t * t;  // m3/kmol
  const double z = 1.0 + b * p / (kRGas * t);
  At(block, PropTag::Tt) = t;
  At(block, PropTag::Pp) = p;
  At(block, PropTag::Z) = z;
  At(block, PropTag::RHO) = kAirMolarMass / (kRGas * t / p + b);
  At(block, PropTag::mD) = p / (z * kRGas * t);
  At(block, PropTag::kI) = kAirKappa;
  At(block, PropTag::Mut) = ViscosityAtT(t, kAirTc, kAirViscosity60F);
  return t >= kAirTmin && t <= kAirTmax && p >= kAirPmin && p <= kAirPmax;
}

double ViscosityAtT(double t, double tc, double reference_viscosity) {
  const double s = 0.9 * tc;
  const double ratio = t / kT60F;
  return reference_viscosity * ratio * std::sqrt(ratio) * (kT60F + s) / (t + s);
}

double IdealIsentropicExponent(double t, const PresentFlags& present, const Slate& x) {
  double cp = 0.0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (!present[i]) continue;
    const auto& a = kCp0Polynomial[i];
    cp += x[i] * kRGasMolar * (a.a0 + t * (a.a1 + t * (a.a2 + t * (a.a3 + t * a.a4))));
  }
  return cp / (cp - kRGasMolar);
}

}  // namespace qv4
