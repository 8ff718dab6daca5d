// Numerics: outward root bracketing, Brent's root finder, rounding to a step,
// truncation, powers and guarded logarithms. Domain and convergence errors raise
// InternalError with module "Numerics" and the module's error number.
#pragma once

namespace qv4 {

// Root-finder evaluation procedure: writes f(x) for the caller's context.
using RootFunction = void (*)(double& out, void* context, double x);

// Widens (x1, x2) outward until f changes sign; false after 51 trials.
bool RootBracket(double& x1, double& x2, void* context, RootFunction f);
// Brent's method on a bracketed root.
double Broot(double tolerance, double x1, double x2, void* context, RootFunction f);
// Trials or iterations of the last RootBracket or Broot call.
int LastIterationCount();

void RoundTo(double step, double& value);
double Trunc(double x);
double Frac(double x);
double Floor(double x);
double IntPower(int n, double x);
double Pow(double y, double x);
double Log10(double x);
double Log(double x, double base);

}  // namespace qv4
