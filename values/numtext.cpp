#include "values/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "values/internal_error.h"
#include "values/numerics.h"

namespace qv4 {
namespace {

double gSmallLimit = 1e-4;

const char kInfiniteText[] = "Infinite";

// A non-negative value as decimal digits: value = 0.d1d2d3... x 10^point.
// The digits have no leading zeros and none for zero. A double has at most 767
// significant digits, so they are held in place: formatting a number allocates nothing
// for them (a file holds hundreds of numbers).
struct Decimal {
  std::array<char, 800> digits;
  std::size_t size = 0;
  int point = 0;
  bool empty() const { return size == 0; }
  // Drops trailing zeros; none left means the value is zero.
  void TrimZeros() {
    while (size > 0 && digits[size - 1] == '0') --size;
  }
};

// The exact decimal expansion of a finite a >= 0. A double is m * 2^k, so its
// expansion ends after -k fractional digits; printing that many is exact.
Decimal ExactDecimal(double a) {
  Decimal d;
  if (a == 0.0) return d;
  int e = 0;
  const double f = std::frexp(a, &e);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(f, 53));
  const int lowBit = e - 53 + std::countr_zero(mantissa);
  const int decimals = lowBit < 0 ? -lowBit : 0;
  std::array<char, 1500> buf;  // 309 integer digits + at most 1074 decimals
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), a,
                                 std::chars_format::fixed, decimals);
  const std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  const std::size_t dot = text.find('.');
  const std::string_view intPart = text.substr(0, dot);
  const std::string_view fracPart =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // Digits from the first non-zero one; each leading zero moves the point left.
  d.point = static_cast<int>(intPart.size());
  const auto put = [&d](char c) {
    if (d.size == 0 && c == '0') --d.point;
    else if (d.size < d.digits.size()) d.digits[d.size++] = c;
  };
  for (const char c : intPart) put(c);
  for (const char c : fracPart) put(c);
  d.TrimZeros();
  return d;
}

// Adds one unit in the last digit, carrying into a new leading digit if needed.
void IncrementLast(Decimal& d) {
  for (std::size_t i = d.size; i-- > 0;) {
    if (d.digits[i] != '9') {
      ++d.digits[i];
      return;
    }
    d.digits[i] = '0';
  }
  // All nines: the digits become 1 followed by zeros, one place further left.
  if (d.size < d.digits.size()) d.digits[d.size++] = '0';
  d.digits[0] = '1';
  ++d.point;
}

// Keeps `count` leading digits, rounding half away from zero on the exact value.
void KeepDigits(Decimal& d, int count) {
  if (count < 0) {
    d.size = 0;
    return;
  }
  const auto n = static_cast<std::size_t>(count);
  if (d.size <= n) return;
  const bool up = d.digits[n] >= '5';
  d.size = n;
  if (up) IncrementLast(d);
  d.TrimZeros();
  if (d.empty()) d.point = 0;
}

// Rounds to n significant digits.
void RoundSignificant(Decimal& d, int n) {
  if (!d.empty()) KeepDigits(d, n);
}

// Rounds to p decimals.
void RoundDecimals(Decimal& d, int p) {
  if (!d.empty()) KeepDigits(d, d.point + p);
}

char DigitAt(const Decimal& d, int index) {
  if (index < 0 || index >= static_cast<int>(d.size)) return '0';
  return d.digits[static_cast<std::size_t>(index)];
}

void AppendExponent(std::string& out, int exponent) {
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int mag = exponent < 0 ? -exponent : exponent;
  out += static_cast<char>('0' + mag / 100 % 10);
  out += static_cast<char>('0' + mag / 10 % 10);
  out += static_cast<char>('0' + mag % 10);
}

int DigitCount(int n) { return n == 0 ? 15 : std::max(n, 1); }

std::string ZeroForm(int n) {
  std::string out = "0";
  if (n >= 2) {
    out += '.';
    out.append(static_cast<std::size_t>(n - 1), '0');
  }
  AppendExponent(out, 0);
  return out;
}

// Exponent-digit allowance of the display formatters.
int ExponentWidth(double a) {
  if (a < 9.9e9) return 1;
  if (a < 9.9e99) return 2;
  return 3;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Copies text into a fixed-capacity field, cut to fit, NUL-terminated.
void CopyToField(std::span<char> out, const std::string& text) {
  const std::size_t n = std::min(text.size(), out.size() - 1);
  std::copy_n(text.data(), n, out.data());
  out[n] = '\0';
}

}  // namespace

double SmallLimit() { return gSmallLimit; }

void SetSmallLimit(double limit) {
  if (limit >= 1e-6 && limit <= 1.0) gSmallLimit = limit;
}

int MagnitudeDigits(double a) {
  // Left ends of the intervals and the value of D from each left end on.
  struct Step {
    double from;
    int digits;
  };
  static constexpr Step kSteps[] = {
      {1e20, 21}, {1e19, 19}, {1e17, 18}, {1e16, 16},
      {99999999999999.0, 15}, {9999999999999.0, 13}, {99999999999.0, 12},
      {9999999999.0, 10}, {99999999.0, 9}, {9999999.0, 7},
      {99999.0, 6}, {9999.0, 4}, {99.0, 3}, {9.0, 1},
  };
  for (const Step& s : kSteps)
    if (a >= s.from) return s.digits;
  return 0;
}

int LeadZeroCount(double a) {
  if (a < 0.009999) return 3;
  if (a < 0.09999) return 2;
  return 0;
}

std::string FullForm(double x, int n) {
  n = DigitCount(n);
  if (!std::isfinite(x)) return kInfiniteText;
  if (x == 0.0) return ZeroForm(n);
  Decimal d = ExactDecimal(std::fabs(x));
  RoundSignificant(d, n);
  std::string out;
  if (x < 0) out += '-';
  out += DigitAt(d, 0);
  if (n >= 2) {
    out += '.';
    for (int i = 1; i < n; ++i) out += DigitAt(d, i);
  }
  AppendExponent(out, d.point - 1);
  return out;
}

std::string EngForm(double x, int n) {
  n = DigitCount(n);
  if (!std::isfinite(x)) return kInfiniteText;
  if (x == 0.0) return ZeroForm(n);
  Decimal d = ExactDecimal(std::fabs(x));
  RoundSignificant(d, n);
  const int sciExp = d.point - 1;
  const int engExp = (sciExp >= 0 ? sciExp / 3 : -((-sciExp + 2) / 3)) * 3;
  const int intDigits = sciExp - engExp + 1;
  std::string out;
  if (x < 0) out += '-';
  for (int i = 0; i < intDigits; ++i) out += i < n ? DigitAt(d, i) : '0';
  if (n > intDigits) {
    out += '.';
    for (int i = intDigits; i < n; ++i) out += DigitAt(d, i);
  }
  AppendExponent(out, engExp);
  return out;
}

std::string FixedForm(double x, int p) {
  p = std::max(p, 0);
  if (!std::isfinite(x)) return kInfiniteText;
  const Decimal exact = ExactDecimal(std::fabs(x));
  Decimal d = exact;
  RoundDecimals(d, p);
  if (d.point > 15) {
    // Beyond fifteen integer digits only fifteen significant digits are shown.
    d = exact;
    RoundSignificant(d, 15);
  }
  std::string out;
  if (x < 0 && !d.empty()) out += '-';
  if (d.point <= 0 || d.empty()) {
    out += '0';
  } else {
    for (int i = 0; i < d.point; ++i) out += DigitAt(d, i);
  }
  out += '.';
  const int start = d.empty() ? 0 : d.point;
  for (int j = 0; j < p; ++j) out += d.empty() ? '0' : DigitAt(d, start + j);
  return out;
}

void TidyNumStr(bool dropZeros, std::string& text) {
  enum class State { Start, Sign, LeadZero, Int, Point, Frac, Exp, ExpSign, ExpZero, ExpDigits };
  State state = State::Start;
  std::string out;
  out.reserve(text.size() + 1);
  std::size_t pending = 0;   // zeros held back
  std::size_t expPos = 0;    // where the "E" was written
  auto zero = [&] {
    if (dropZeros) ++pending;
    else out += '0';
  };
  auto flush = [&] {
    out.append(pending, '0');
    pending = 0;
  };
  auto startExp = [&](char c) {
    pending = 0;
    expPos = out.size();
    out += c;
    return State::Exp;
  };
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    const char c = end ? '\0' : text[i];
    const bool sign = !end && (c == '+' || c == '-');
    const bool digit = !end && IsDigit(c);
    const bool nonZero = digit && c != '0';
    const bool expMark = !end && (c == 'E' || c == 'e');
    switch (state) {
      case State::Start:
      case State::Sign:
      case State::LeadZero:
        if (sign && state != State::Sign) {
          out += c;
          state = State::Sign;
        } else if (c == '.' && !end) {
          out += "0.";
          state = State::Point;
        } else if (nonZero) {
          out += c;
          state = State::Int;
        } else if (digit) {
          state = State::LeadZero;
        } else if (expMark && state == State::LeadZero) {
          // A zero mantissa keeps its zero, so "0E5" stays zero.
          out += '0';
          state = startExp(c);
        }
        break;
      case State::Int:
        if (digit) {
          out += c;
        } else if (c == '.' && !end) {
          out += c;
          state = State::Point;
        } else if (expMark) {
          state = startExp(c);
        }
        break;
      case State::Point:
        if (digit) {
          out += c;
          state = State::Frac;
        } else if (expMark) {
          state = startExp(c);
        } else if (end) {
          out.pop_back();
        }
        break;
      case State::Frac:
        if (nonZero) {
          flush();
          out += c;
        } else if (digit) {
          zero();
        } else if (expMark) {
          state = startExp(c);
        }
        break;
      case State::Exp:
      case State::ExpSign:
      case State::ExpZero:
        if (sign && state == State::Exp) {
          out += c;
          state = State::ExpSign;
        } else if (nonZero) {
          pending = 0;
          out += c;
          state = State::ExpDigits;
        } else if (digit) {
          zero();
          state = State::ExpZero;
        } else if (end) {
          out.resize(expPos);
          if (out.back() == '.') out.pop_back();  // "5.E" is "5"
        }
        break;
      case State::ExpDigits:
        if (digit) out += c;
        break;
    }
  }
  // A text without any digit (empty, or a lone sign) is zero, and so is a signed zero.
  if (std::none_of(out.begin(), out.end(), IsDigit) || out == "-0" || out == "+0") out = "0";
  text = std::move(out);
}

std::string LRtoStr(int places, int width, double x) {
  if (x == 0.0) return "0";
  if (width == 0) return FullForm(x, 17);
  if (!std::isfinite(x)) return kInfiniteText;
  if (places == 0) places = 21;
  const int neg = x < 0 ? 1 : 0;
  const double a = std::fabs(x);
  const int e = ExponentWidth(a);
  std::string out;
  if (a < gSmallLimit) {
    out = EngForm(x, width - neg - 4 - e);
  } else {
    const int d = MagnitudeDigits(a);
    if (width < neg + d + 2) out = EngForm(x, width - neg - 3 - e);
    else out = FixedForm(x, std::min(places, width - neg - d - 2));
  }
  TidyNumStr(true, out);
  return out;
}

std::string NumberInWidth(double x, int width, int places) {
  if (x == 0.0) return "0";
  if (!std::isfinite(x)) return kInfiniteText;
  const auto fits = [width](const std::string& text) { return text.size() <= static_cast<std::size_t>(std::max(width, 0)); };
  std::string text;
  for (int p = std::max(places, 0); p >= 0; --p) {
    text = FixedForm(x, p);
    TidyNumStr(true, text);
    if (fits(text)) return text;
  }
  for (int n = 15; n >= 1; --n) {
    text = FullForm(x, n);
    TidyNumStr(true, text);
    if (fits(text)) return text;
  }
  return text;
}

std::string LONGREALtoStr(int sigDigits, double x) {
  if (x == 0.0) return "0";
  if (sigDigits == 0) return FullForm(x, 17);
  if (!std::isfinite(x)) return kInfiniteText;
  const int s = sigDigits;
  const double a = std::fabs(x);
  std::string out;
  if (a < gSmallLimit) {
    out = EngForm(x, s);
  } else {
    const int d = MagnitudeDigits(a);
    if (d == 0) out = FixedForm(x, LeadZeroCount(a) + s);
    else if (s + 1 < d) out = EngForm(x, s);
    else if (d < s) out = FixedForm(x, s - d);
    else out = FixedForm(x, 1);
  }
  TidyNumStr(true, out);
  return out;
}

void LRtoStr(std::span<char> out, int places, int width, double x) {
  if (out.size() < 12) throw InternalError("FE.LRtoStr()");
  CopyToField(out, LRtoStr(places, width, x));
}

void LONGREALtoStr(std::span<char> out, int sigDigits, double x) {
  if (out.size() < 12) throw InternalError("FE.LONGREALtoStr() string too small");
  CopyToField(out, LONGREALtoStr(sigDigits, x));
}

std::string SecondsToDHMS(int places, double seconds) {
  places = std::max(places, 0);
  double t = std::fabs(seconds);
  if (!std::isfinite(t)) return kInfiniteText;
  // Round first so that the seconds never show as 60 (59.999 s is "1:0.00").
  StrToReal(FixedForm(t, places), t);
  const double days = t < 86400.0 ? 0.0 : Trunc(t / 86400.0);
  t -= days * 86400.0;
  const double hours = t < 3600.0 ? 0.0 : Trunc(t / 3600.0);
  t -= hours * 3600.0;
  const double minutes = t < 60.0 ? 0.0 : Trunc(t / 60.0);
  t -= minutes * 60.0;
  auto whole = [](double v) {
    std::string s = FixedForm(v, 0);
    s.pop_back();  // the point
    return s + ':';
  };
  std::string out;
  if (days > 0) out = whole(days) + whole(hours) + whole(minutes);
  else if (hours > 0) out = whole(hours) + whole(minutes);
  else if (minutes > 0) out = whole(minutes);
  return out + FixedForm(std::max(t, 0.0), places);
}

bool StrToReal(std::string_view text, double& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t numberStart = text.starts_with('+') ? 1 : 0;
  std::size_t mantissaDigits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != n) return false;
  double v = 0.0;
  const auto res = std::from_chars(text.data() + numberStart, text.data() + n, v);
  if (res.ec != std::errc() || res.ptr != text.data() + n || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool FullFormToReal(std::string_view text, double& value) {
  if (text == kInfiniteText) {
    value = HUGE_VAL;
    return true;
  }
  return StrToReal(text, value);
}

}  // namespace qv4
