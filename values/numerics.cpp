#include "values/numerics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "values/internal_error.h"

namespace qv4 {
namespace {

[[noreturn]] void Raise(int number, const char* text) { throw InternalError("Numerics", number, text); }

}  // namespace

std::optional<Bracket> RootBracket(double x1, double x2, const RootFunction& f) {
  constexpr double kGrow = 1.6;
  constexpr int kTrials = 51;
  double f1 = f(x1);
  double f2 = f(x2);
  for (int trial = 1; trial <= kTrials; ++trial) {
    if (f1 * f2 < 0.0) return Bracket{x1, x2};
    if (std::fabs(f1) <= std::fabs(f2)) {
      x1 += kGrow * (x1 - x2);
      f1 = f(x1);
    } else {
      x2 += kGrow * (x2 - x1);
      f2 = f(x2);
    }
  }
  return std::nullopt;
}

double Broot(double tolerance, double x1, double x2, const RootFunction& f) {
  constexpr int kMaxIterations = 100;
  constexpr double kEps = 1.0002e-12;
  double a = x1, b = x2, c = x2, d = 0.0, e = 0.0;
  double fa = f(a);
  double fb = f(b);
  if (fa * fb > 0.0) Raise(1, "Numerics.Broot() - root not bracketed");
  double fc = fb;
  for (int iter = 1; iter <= kMaxIterations; ++iter) {
    if (fb * fc > 0.0) {  // keep the root between b and c
      c = a;
      fc = fa;
      e = d = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b; b = c; c = a;
      fa = fb; fb = fc; fc = fa;
    }
    const double tol1 = kEps * std::fabs(b) + 0.5 * tolerance;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0.0) return b;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      double p, q;
      const double s = fb / fa;
      if (a == c) {  // secant
        p = 2.0 * xm * s;
        q = 1.0 - s;
      } else {  // inverse quadratic interpolation
        const double qa = fa / fc, r = fb / fc;
        p = s * (2.0 * xm * qa * (qa - r) - (b - a) * (r - 1.0));
        q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      const double min1 = 3.0 * xm * q - std::fabs(tol1 * q);
      const double min2 = std::fabs(e * q);
      if (2.0 * p < std::min(min1, min2)) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tol1 ? d : std::copysign(tol1, xm);
    fb = f(b);
  }
  Raise(2, "Numerics.Broot() - max iterations exceeded");
}

double Trunc(double x) { return std::trunc(x); }
double Frac(double x) { return x - Trunc(x); }
double Floor(double x) { return std::floor(x); }

void RoundTo(double step, double& value) {
  if (value == 0.0) return;
  double q = value / step;
  q += value > 0.0 ? 0.5 + step / 100000.0 : -0.5 - step / 100000.0;
  value = Trunc(q) * step;
}

double IntPower(int n, double x) {
  if (n == 0) return 1.0;
  if (n == std::numeric_limits<int>::min()) return 1.0 / (IntPower(std::numeric_limits<int>::max(), x) * x);
  if (n < 0) return 1.0 / IntPower(-n, x);
  const double p = IntPower(n / 2, x);
  return (n % 2) ? p * p * x : p * p;
}

double Pow(double y, double x) {
  if (x == 0.0) return 0.0;
  if (y == 0.0) return 1.0;
  if (y == 1.0) return x;
  if (x < 0.0) {
    if (y == Trunc(y) && std::fabs(y) <= 2147483647.0) return IntPower(static_cast<int>(y), x);
    Raise(1, "Pow() domain");
  }
  return std::exp(y * std::log(x));
}

double Log10(double x) {
  if (x > 0.0) return std::log(x) / 2.302585092994045;
  Raise(2, "Log10() domain");
}

double Log(double x, double base) {
  if (x > 0.0) return std::log(x) / std::log(base);
  Raise(3, "Log() domain");
}

}  // namespace qv4
