#include "gas/water.h"

#include <array>
#include <cmath>

namespace qv4 {
namespace {

// IAPWS-IF97 (Revised Release, IAPWS 2007), Table 34: coefficients n1..n10 of the
// saturation-pressure equation, Eq. 30.
constexpr std::array<double, 11> n = {
    0.0,
    0.11670521452767e4,
    -0.72421316703206e6,
    -0.17073846940092e2,
    0.12020824702470e5,
    -0.32325550322333e7,
    0.14915108613530e2,
    -0.48232657361591e4,
    0.40511340542057e6,
    -0.23855557567849,
    0.65017534844798e3,
};

}  // namespace

double WaterSaturationPressure(double t) {
  if (!(t >= kWaterTripleT)) t = kWaterTripleT;  // also catches NaN
  if (t > kWaterCriticalT) t = kWaterCriticalT;
  const double theta = t + n[9] / (t - n[10]);
  const double a = theta * theta + n[1] * theta + n[2];
  const double b = n[3] * theta * theta + n[4] * theta + n[5];
  const double c = n[6] * theta * theta + n[7] * theta + n[8];
  const double root = 2.0 * c / (-b + std::sqrt(b * b - 4.0 * a * c));
  const double root2 = root * root;
  return root2 * root2 * 1.0e6;  // MPa -> Pa
}

}  // namespace qv4
