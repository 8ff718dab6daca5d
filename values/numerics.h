// Numerics: outward root bracketing, Brent's root finder, rounding to a step,
// truncation, powers and guarded logarithms. Domain and convergence errors raise
// InternalError with module "Numerics" and the module's error number.
#pragma once

#include <functional>
#include <optional>

namespace qv4 {

// The function whose root is sought, f(x); a lambda keeps whatever it needs.
using RootFunction = std::function<double(double x)>;

// Two points between which f changes sign (in no particular order).
struct Bracket {
  double x1 = 0.0;
  double x2 = 0.0;
};

// Widens (x1, x2) outward, each time at the end with the smaller |f|, until f changes
// sign; none after 51 trials.
std::optional<Bracket> RootBracket(double x1, double x2, const RootFunction& f);
// Brent's method on a bracketed root.
double Broot(double tolerance, double x1, double x2, const RootFunction& f);

void RoundTo(double step, double& value);
double Trunc(double x);
double Frac(double x);
double Floor(double x);
double IntPower(int n, double x);
double Pow(double y, double x);
double Log10(double x);
double Log(double x, double base);

}  // namespace qv4
