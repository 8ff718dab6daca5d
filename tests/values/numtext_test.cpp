#include "values/numtext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "values/internal_error.h"

namespace qv4 {
namespace {

struct NumCase {
  double x;
  int n;
  const char* text;
};

TEST(NumberForms, FullFormLayout) {
  const NumCase cases[] = {
      {14.696, 17, "1.4696000000000000E+001"},
      {-14.696, 17, "-1.4696000000000000E+001"},
      {60.0, 17, "6.0000000000000000E+001"},
      {0.0, 17, "0.0000000000000000E+000"},
      {-0.0, 3, "0.00E+000"},
      {0.0, 2, "0.0E+000"},
      {0.0, 1, "0E+000"},
      {1.0, 0, "1.00000000000000E+000"},  // n = 0 means 15 digits
      {9.96, 2, "1.0E+001"},              // rounding carries into the exponent
      {123.0, 1, "1E+002"},
      {1.234e-5, 4, "1.234E-005"},
      {1e300, 3, "1.00E+300"},
      {4.9406564584124654e-324, 2, "4.9E-324"},
      {0.125, 2, "1.3E-001"},  // an exact tie rounds away from zero
      {std::numeric_limits<double>::infinity(), 17, "Infinite"},
      {std::nan(""), 5, "Infinite"},
  };
  for (const auto& c : cases) EXPECT_EQ(FullForm(c.x, c.n), c.text) << c.x << " n=" << c.n;
}

TEST(NumberForms, EngFormLayout) {
  const NumCase cases[] = {
      {1.234e-5, 7, "12.34000E-006"},
      {1e12, 7, "1.000000E+012"},
      {123456789.123, 6, "123.457E+006"},
      {2.5e-7, 5, "250.00E-009"},
      {-0.00123, 3, "-1.23E-003"},
      {123456.0, 2, "120E+003"},  // integer digits beyond n are written as 0
      {999.96, 4, "1.000E+003"},  // rounding moves to the next group
      {0.0, 3, "0.00E+000"},
      {1.0, 1, "1E+000"},
  };
  for (const auto& c : cases) EXPECT_EQ(EngForm(c.x, c.n), c.text) << c.x << " n=" << c.n;
}

TEST(NumberForms, FixedFormRoundsHalfAwayFromZero) {
  const NumCase cases[] = {
      {14.696, 6, "14.696000"},
      {2.5, 0, "3."},
      {-2.5, 0, "-3."},
      {0.125, 2, "0.13"},
      {1.005, 2, "1.00"},  // 1.005 is stored just below the tie
      {0.0, 3, "0.000"},
      {-0.0004, 3, "0.000"},  // no "-" on a zero result
      {-0.000123, 4, "-0.0001"},
      {999.96, 1, "1000.0"},
      {123456789012345678.0, 2, "123456789012346000.00"},
      {1e15 + 0.5, 1, "1000000000000000.0"},
      {std::numeric_limits<double>::infinity(), 2, "Infinite"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedForm(c.x, c.n), c.text) << c.x << " p=" << c.n;
}

TEST(NumberForms, SeventeenDigitTextsReadBack) {
  std::mt19937_64 rng(42);
  std::uniform_int_distribution<std::uint64_t> bits;
  int checked = 0;
  while (checked < 20000) {
    const std::uint64_t b = bits(rng);
    double x;
    std::memcpy(&x, &b, sizeof x);
    if (!std::isfinite(x)) continue;
    double back = 0;
    ASSERT_TRUE(StrToReal(FullForm(x, 17), back)) << FullForm(x, 17);
    ASSERT_EQ(back, x) << FullForm(x, 17);
    ++checked;
  }
  for (double x : {0.1, 1.0 / 3.0, 14.696, 6.02214076e26, 2.2250738585072014e-308,
                   std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
    double back = 0;
    ASSERT_TRUE(StrToReal(FullForm(x, 17), back));
    EXPECT_EQ(back, x);
  }
}

// n significant digits of |x| rounded half away from zero, from the C library's exact
// expansion: the reference the number forms must match digit for digit.
std::string ReferenceDigits(double x, int n, int& exponent) {
  std::array<char, 900> buf{};
  std::snprintf(buf.data(), buf.size(), "%.800e", std::fabs(x));
  std::string all;
  const char* p = buf.data();
  for (; *p != 'e'; ++p)
    if (*p != '.') all += *p;
  exponent = std::atoi(p + 1);
  std::string kept = all.substr(0, static_cast<std::size_t>(n));
  if (all[static_cast<std::size_t>(n)] >= '5') {
    int i = n - 1;
    for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) kept[static_cast<std::size_t>(i)] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[static_cast<std::size_t>(i)];
    }
  }
  return kept;
}

// The digits and exponent FullForm shows, for comparison with the reference.
std::string ShownDigits(const std::string& form, int& exponent) {
  std::string digits;
  std::size_t i = form[0] == '-' ? 1 : 0;
  for (; form[i] != 'E'; ++i)
    if (form[i] != '.') digits += form[i];
  exponent = std::atoi(form.c_str() + i + 1);
  return digits;
}

TEST(NumberForms, SignificantDigitsRoundTheExactValue) {
  // Exact midpoints and values a hair either side of them, where rounding a shorter
  // correctly rounded print would go wrong, then random bit patterns of every size.
  std::vector<std::pair<double, int>> cases = {
      {0.125, 2}, {2.5, 1}, {1000000000000000.25, 17}, {0.5, 1}, {9.5, 1}, {99.95, 3},
      {1.0005, 4}, {std::nextafter(1.0005, 0.0), 4}, {std::nextafter(1.0005, 2.0), 4},
      {0.1, 17}, {1.0 / 3.0, 17}, {9.9999999999999999e22, 17}, {4.9406564584124654e-324, 17}};
  std::mt19937_64 rng(20261214);
  std::uniform_int_distribution<std::uint64_t> bits;
  while (cases.size() < 6000) {
    const std::uint64_t b = bits(rng);
    double x;
    std::memcpy(&x, &b, sizeof x);
    if (std::isfinite(x) && x != 0.0) cases.emplace_back(x, 1 + static_cast<int>(b % 20));
  }
  for (const auto& [x, n] : cases) {
    int want = 0, got = 0;
    const std::string digits = ReferenceDigits(x, n, want);
    const std::string form = FullForm(x, n);
    ASSERT_EQ(ShownDigits(form, got), digits) << x << " n=" << n << " " << form;
    ASSERT_EQ(got, want) << x << " n=" << n << " " << form;
  }
}

TEST(MagnitudeDigits, FollowsTheStepTable) {
  const std::pair<double, int> cases[] = {
      {0, 0}, {8.99, 0}, {9, 1}, {50, 1}, {99, 3}, {500, 3}, {5000, 3}, {9999, 4},
      {99999, 6}, {9999999, 7}, {99999999, 9}, {9999999999.0, 10}, {99999999999.0, 12},
      {9999999999999.0, 13}, {99999999999999.0, 15}, {1e16, 16}, {1e17, 18}, {1e18, 18},
      {1e19, 19}, {1e20, 21}, {1e300, 21},
  };
  for (auto [a, d] : cases) EXPECT_EQ(MagnitudeDigits(a), d) << a;
  EXPECT_EQ(LeadZeroCount(0.0099), 3);
  EXPECT_EQ(LeadZeroCount(0.009999), 2);
  EXPECT_EQ(LeadZeroCount(0.09999), 0);
}

struct TidyCase {
  const char* in;
  const char* out;
};

TEST(TidyNumStr, DroppingZeros) {
  const TidyCase cases[] = {
      {"14.696000", "14.696"}, {"60.000000", "60.0"}, {"0.600000", "0.6"},
      {".5", "0.5"}, {"007", "7"}, {"1,234.50", "1234.5"},
      {"1.0000000E+012", "1.0E+12"}, {"1.5E+000", "1.5"}, {"abc", "0"},
      {"", "0"}, {"12.34000E-006", "12.34E-6"}, {"-.25", "-0.25"}, {"5.", "5"},
      {"1E", "1"}, {"1E-", "1"}, {"1.E", "1"}, {"1.E+0", "1"}, {"1.e2", "1.e2"}, {"2e05", "2e5"}, {"  -3 kPa", "-3"},
      {"1.2.3", "1.23"}, {"0.0000000000000000E+000", "0.0"},
      // A zero mantissa stays zero and a lone sign is no number.
      {"0E5", "0E5"}, {"0e+5", "0e+5"}, {"0E+000", "0"}, {"-", "0"}, {"-0", "0"}, {"+00", "0"}, {"-.", "0"}, {"-00E+00", "0"}, {"-0.0", "-0.0"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    TidyNumStr(true, s);
    EXPECT_EQ(s, c.out) << '"' << c.in << '"';
  }
}

TEST(TidyNumStr, KeepingZeros) {
  const TidyCase cases[] = {
      {"14.696000", "14.696000"}, {"1.0E+012", "1.0E+012"}, {"1.5E+000", "1.5"}, {"007", "7"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    TidyNumStr(false, s);
    EXPECT_EQ(s, c.out) << '"' << c.in << '"';
  }
}

struct DisplayCase {
  int places;
  int width;
  double x;
  const char* text;
};

TEST(LRtoStr, PlacesAndWidth) {
  const DisplayCase cases[] = {
      {6, 12, 14.696, "14.696"}, {6, 12, 60, "60.0"}, {6, 12, 0.6, "0.6"},
      {6, 12, 1234.5678, "1234.5678"}, {6, 12, 123456789.123, "123456789.1"},
      {6, 12, 1e12, "1.0E+12"}, {6, 12, 1.234e-5, "12.34E-6"},
      {6, 12, 0.012345678, "0.012346"}, {6, 12, 0, "0"}, {6, 12, -0.0, "0"},
      {4, 10, 123456789.123, "123.457E+6"}, {4, 10, -0.000123, "-0.0001"},
      {0, 0, 60, "6.0000000000000000E+001"}, {6, 0, 14.696, "1.4696000000000000E+001"},
      {0, 12, 0.5, "0.5"}, {2, 10, 12.345, "12.35"},
      {6, 12, std::numeric_limits<double>::infinity(), "Infinite"},
      {6, 2, 5e-5, "50E-6"},  // too narrow: one digit is the least asked for
  };
  for (const auto& c : cases)
    EXPECT_EQ(LRtoStr(c.places, c.width, c.x), c.text)
        << c.x << " places=" << c.places << " width=" << c.width;
}

TEST(LONGREALtoStr, SignificantDigits) {
  const DisplayCase cases[] = {
      {5, 0, 1234.5678, "1234.57"}, {5, 0, 500.123456, "500.12"}, {5, 0, 12345.6789, "12345.7"},
      {5, 0, 0.012345678, "0.0123457"}, {5, 0, 5.123456789, "5.12346"},
      {5, 0, 2.5e-7, "250.0E-9"}, {5, 0, 0.6, "0.6"}, {5, 0, 0, "0"},
      {5, 0, 123456789.0, "123.46E+6"}, {3, 0, 1e5, "100E+3"}, {6, 0, 1e5, "100000.0"},
      {0, 0, 0.6, "5.9999999999999998E-001"},
  };
  for (const auto& c : cases) EXPECT_EQ(LONGREALtoStr(c.places, c.x), c.text) << c.x;
}

TEST(SmallLimit, SetterAcceptsOnlyItsRange) {
  EXPECT_EQ(SmallLimit(), 1e-4);
  SetSmallLimit(1e-7);
  SetSmallLimit(2.0);
  EXPECT_EQ(SmallLimit(), 1e-4);
  SetSmallLimit(1e-2);
  EXPECT_EQ(LRtoStr(6, 12, 0.005), "5.0E-3");
  SetSmallLimit(1e-4);
  EXPECT_EQ(LRtoStr(6, 12, 0.005), "0.005");
}

TEST(FixedCapacityForms, RefuseFieldsBelowTwelveCharacters) {
  std::array<char, 11> small{};
  try {
    LRtoStr(small, 6, 12, 1.0);
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_STREQ(e.what(), "FE.LRtoStr()");
  }
  try {
    LONGREALtoStr(small, 5, 1.0);
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_STREQ(e.what(), "FE.LONGREALtoStr() string too small");
  }
  std::array<char, 12> field{};
  LRtoStr(field, 0, 0, 14.696);  // 23 characters, cut to 11
  EXPECT_STREQ(field.data(), "1.469600000");
}

TEST(SecondsToDHMS, SplitsIntoDaysHoursMinutes) {
  const DisplayCase cases[] = {
      {2, 0, 3725.5, "1:2:5.50"}, {2, 0, -3725.5, "1:2:5.50"}, {0, 0, 45, "45."},
      {1, 0, 90061.25, "1:1:1:1.3"}, {2, 0, 86400, "1:0:0:0.00"}, {1, 0, 120, "2:0.0"},
      {2, 0, 59.999, "1:0.00"},  // never shows 60 seconds
  };
  for (const auto& c : cases) EXPECT_EQ(SecondsToDHMS(c.places, c.x), c.text) << c.x;
}

TEST(StrToReal, AcceptsOnlyWholeNumbers) {
  const std::pair<const char*, double> good[] = {
      {"14.696", 14.696}, {"+5", 5}, {"-.5", -0.5}, {"5.", 5}, {"1.0E+12", 1e12}, {"2e-3", 2e-3},
  };
  for (auto [text, v] : good) {
    double x = 0;
    EXPECT_TRUE(StrToReal(text, x)) << text;
    EXPECT_EQ(x, v) << text;
  }
  for (const char* bad : {"", "-", ".", "1e", "1e+", "1.2.3", "inf", "nan", "0x10", "1 ", " 1",
                          "1e999", "--5", "+-5", "E5"}) {
    double x = 7;
    EXPECT_FALSE(StrToReal(bad, x)) << bad;
    EXPECT_EQ(x, 7);
  }
  // A field of a longer line ends where the field ends, whatever follows it there.
  const std::string_view line = "12e3,4.5E";
  for (auto [field, v] : {std::pair{line.substr(0, 2), 12.0}, std::pair{line.substr(5, 3), 4.5}}) {
    double x = 0;
    EXPECT_TRUE(StrToReal(field, x)) << field;
    EXPECT_EQ(x, v) << field;
  }
}

TEST(FullFormToReal, ReadsBackWhatFullFormWrites) {
  for (double v : {14.696, -0.0, 1e-300, std::numeric_limits<double>::infinity()}) {
    double x = 7;
    EXPECT_TRUE(FullFormToReal(FullForm(v, 17), x)) << v;
    EXPECT_EQ(x, v);
  }
  double x = 7;
  EXPECT_FALSE(FullFormToReal("inf", x));
  EXPECT_FALSE(FullFormToReal("Infinite ", x));
  EXPECT_EQ(x, 7);
}

// A number set into a fixed width is rounded to the digits that fit, or to an exponent
// form that fits, never cut.
TEST(NumberInWidth, RoundsToWhatFits) {
  struct Case {
    double x;
    int width, places;
    const char* text;
  } cases[] = {
      {127991.21, 8, 2, "127991.2"}, {127991.27, 8, 2, "127991.3"}, {9756118.95, 8, 2, "9756119"},
      {123456789.0, 8, 2, "1.235E+8"}, {1.5e8, 8, 2, "1.5E+8"},       {3.36, 8, 2, "3.36"},
      {50.0, 8, 2, "50.0"},            {0.1007, 5, 6, "0.101"},        {96.5222, 5, 6, "96.52"},
      {0.0, 5, 6, "0"},                {-12345.678, 8, 2, "-12345.7"}, {1.234e-7, 8, 2, "0.0"},
      {-9.996e9, 8, 2, "-1.0E+10"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberInWidth(c.x, c.width, c.places), c.text) << c.x;
}

}  // namespace
}  // namespace qv4
