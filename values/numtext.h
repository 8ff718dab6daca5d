// Number texts (module FE): the three fixed layouts every shown, printed or written
// number goes through (FullForm, EngForm, FixedForm), the normaliser TidyNumStr, the
// two display formatters LRtoStr and LONGREALtoStr, the time text SecondsToDHMS, and
// StrToReal, the strict reader of a number text.
//
// All texts are locale-independent ("." is the decimal point whatever the process
// locale). Rounding is done on the exact decimal value of the double, half away from
// zero; a 17-digit FullForm text reads back to the same 64-bit value.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qv4 {

// Magnitude below which LRtoStr and LONGREALtoStr always use engineering form.
// 1e-4 at start; the setter ignores values outside [1e-6, 1.0].
double SmallLimit();
void SetSmallLimit(double limit);

// Step function used as the integer digits of a magnitude a >= 0 (not a digit count:
// 50 gives 1, 500 gives 3). Below 0 counts as 0.
int MagnitudeDigits(double a);
// Leading zeros to allow for when a < 9: 3, 2 or 0.
int LeadZeroCount(double a);

// Scientific form with n significant digits (15 when n is 0, 1 when n < 0):
// 1.4696000000000000E+001. Zero gives 0.000...E+000, a non-finite value "Infinite".
std::string FullForm(double x, int n);
// Engineering form with n significant digits (15 when n is 0, 1 when n < 0):
// exponent a multiple of 3, mantissa in [1, 1000): 12.34000E-006.
std::string EngForm(double x, int n);
// Fixed form with p decimals (the point is always written), rounded half away from
// zero; digits after the fifteenth significant integer digit are written as 0.
// A result that rounds to zero carries no "-". Non-finite gives "Infinite".
std::string FixedForm(double x, int p);

// Normalises a number text in place: drops characters that cannot belong to a number,
// leading zeros, and (with dropZeros) trailing decimal and exponent zeros.
// "14.696000" -> "14.696", "1,234.50" -> "1234.5", "1.0000000E+012" -> "1.0E+12".
void TidyNumStr(bool dropZeros, std::string& text);

// Display text with decimal places (0 = 21) in a field width (0 = the 17-digit
// FullForm); switches to engineering form when the number does not fit. Tidied.
std::string LRtoStr(int places, int width, double x);
// Display text with sigDigits significant digits (0 = the 17-digit FullForm). Tidied.
std::string LONGREALtoStr(int sigDigits, double x);
// A number for a field of fixed width: at most places decimals, fewer when the number
// would not fit, else the exponent form with as many digits as fit; always rounded,
// never cut. Tidied as LRtoStr ("50.0", "1.5E+8"). Only a width below 5 can be
// exceeded (a negative exponent form needs 5 characters).
std::string NumberInWidth(double x, int width, int places);
// Fixed-capacity forms for record fields: write a NUL-terminated text cut to fit;
// raise InternalError "FE.LRtoStr()" / "FE.LONGREALtoStr() string too small" when
// out holds fewer than 12 characters.
void LRtoStr(std::span<char> out, int places, int width, double x);
void LONGREALtoStr(std::span<char> out, int sigDigits, double x);

// Days, hours and minutes each followed by ":" (leading zero parts left out), then the
// seconds with `places` decimals: 3725.5 s with 2 places gives "1:2:5.50".
std::string SecondsToDHMS(int places, double seconds);

// Reads a whole text as a finite number: optional sign, digits with an optional
// point, optional exponent. False (value untouched) for anything else, including
// an empty text, trailing characters, infinities and values beyond the double range.
bool StrToReal(std::string_view text, double& value);
// Reads a FullForm text back: StrToReal, and "Infinite" (how FullForm writes a value
// that is not finite) as HUGE_VAL.
bool FullFormToReal(std::string_view text, double& value);

}  // namespace qv4
