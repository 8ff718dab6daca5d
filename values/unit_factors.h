// SI values of the US customary units that the engine's own tables and limits are
// written in (catalogue rows, pipe data, family limits, source tables): each constant
// is one unit in SI. Typed and stored values go through the unit catalogue instead.
// Source: NIST SP 811 (2008), appendix B (international inch, foot and pound; psi).
#pragma once

namespace qv4 {

inline constexpr double kInch = 0.0254;                                 // m
inline constexpr double kFoot = 0.3048;                                 // m
inline constexpr double kCubicFoot = 0.028316846592;                    // m³
inline constexpr double kPerCubicFoot = 35.314666721488486;             // 1/m³, of 1/ft³
inline constexpr double kCubicFootPerMinute = 0.00047194744326444047;  // m³/s
inline constexpr double kPsi = 6894.757293168361;                       // Pa, pound-force per square inch
inline constexpr double kPoundPerCubicFoot = 16.018463373960095;        // kg/m³

// Degrees Fahrenheit: °F = 1.8·K − 459.67.
inline constexpr double kRankinePerKelvin = 1.8;
inline constexpr double kFahrenheitOffset = 459.67;
constexpr double FahrenheitToKelvin(double f) { return (f + kFahrenheitOffset) / kRankinePerKelvin; }
constexpr double KelvinToFahrenheit(double k) { return k * kRankinePerKelvin - kFahrenheitOffset; }

}  // namespace qv4
