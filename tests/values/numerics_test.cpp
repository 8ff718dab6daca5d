#include "values/numerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "values/internal_error.h"

namespace qv4 {
namespace {

// f, remembering where it was evaluated.
struct Counted {
  double (*fn)(double);
  std::vector<double> xs;
  double operator()(double x) {
    xs.push_back(x);
    return fn(x);
  }
};

TEST(RootBracket, WidensTowardTheSmallerResidual) {
  Counted c{[](double x) { return x - 10.0; }, {}};
  const std::optional<Bracket> bracket = RootBracket(1.0, 2.0, std::ref(c));
  ASSERT_TRUE(bracket);
  EXPECT_DOUBLE_EQ(bracket->x1, 1.0);
  EXPECT_NEAR(bracket->x2, 18.576, 1e-12);
  // Both ends, then 3.6, 7.76 and 18.576.
  ASSERT_EQ(c.xs.size(), 5u);
  EXPECT_NEAR(c.xs[2], 3.6, 1e-12);
  EXPECT_NEAR(c.xs[3], 7.76, 1e-12);
}

TEST(RootBracket, GivesUpWithoutSignChange) {
  Counted c{[](double x) { return x * x + 1.0; }, {}};
  EXPECT_FALSE(RootBracket(1.0, 2.0, std::ref(c)));
  EXPECT_EQ(c.xs.size(), 2u + 51u);
}

TEST(Broot, FindsSquareRootOfTwo) {
  Counted c{[](double x) { return x * x - 2.0; }, {}};
  EXPECT_NEAR(Broot(1e-6, 1.0, 2.0, std::ref(c)), std::sqrt(2.0), 1e-6);
}

// Brent's steps interpolate: a smooth root to 1e-12 in a handful of evaluations where
// bisection alone needs forty. The counts are those of the method's own steps.
TEST(Broot, InterpolatesTowardASmoothRoot) {
  struct Case {
    double (*fn)(double);
    double x1, x2, root;
    std::size_t evaluations;
  };
  const Case cases[] = {
      {[](double x) { return x * x * x - 2.0 * x - 5.0; }, 2.0, 3.0, 2.0945514815423265, 8},
      {[](double x) { return std::exp(x) - 10.0; }, 0.0, 5.0, std::log(10.0), 11},
      {[](double x) { return std::cos(x) - x; }, 0.0, 1.0, 0.7390851332151607, 8},
  };
  for (const Case& k : cases) {
    Counted c{k.fn, {}};
    EXPECT_NEAR(Broot(1e-12, k.x1, k.x2, std::ref(c)), k.root, 1e-12);
    EXPECT_EQ(c.xs.size(), k.evaluations) << k.root;
  }
}

TEST(Broot, RaisesWhenNotBracketed) {
  Counted c{[](double x) { return x * x - 2.0; }, {}};
  try {
    Broot(1e-6, 2.0, 3.0, std::ref(c));
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_STREQ(e.what(), "Numerics.Broot() - root not bracketed");
    EXPECT_EQ(e.number(), 1);
    EXPECT_EQ(e.module(), "Numerics");
  }
}

TEST(RoundTo, RoundsHalvesAwayFromZero) {
  struct Case { double step, value, expected; };
  for (const Case& k : std::vector<Case>{{0.00001, 0.912345, 0.91235},
                                         {0.00001, -0.912345, -0.91235},
                                         {0.5, 1.25, 1.5},
                                         {1.0, 0.0, 0.0},
                                         {1.0, -2.5, -3.0}}) {
    double v = k.value;
    RoundTo(k.step, v);
    EXPECT_NEAR(v, k.expected, 1e-12) << k.step << " " << k.value;
  }
}

TEST(GuardedMath, PowersAndLogarithms) {
  EXPECT_DOUBLE_EQ(Pow(2, -3), 9.0);
  EXPECT_DOUBLE_EQ(Pow(3, -2), -8.0);
  EXPECT_DOUBLE_EQ(Pow(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(Pow(0.5, 0), 0.0);  // zero to a fractional power is no domain error
  EXPECT_DOUBLE_EQ(Pow(0, 5), 1.0);
  EXPECT_DOUBLE_EQ(Pow(1, 7.5), 7.5);
  EXPECT_NEAR(Pow(0.5, 4), 2.0, 1e-15);
  EXPECT_DOUBLE_EQ(IntPower(-2, 2.0), 0.25);
  EXPECT_DOUBLE_EQ(IntPower(10, 2.0), 1024.0);
  EXPECT_DOUBLE_EQ(Trunc(-2.7), -2.0);
  EXPECT_NEAR(Frac(-2.75), -0.75, 1e-15);
  EXPECT_DOUBLE_EQ(Floor(-2.5), -3.0);
  EXPECT_NEAR(Log10(1000.0), 3.0, 1e-15);
  EXPECT_NEAR(Log(8.0, 2.0), 3.0, 1e-15);
}

TEST(GuardedMath, DomainErrorsCarryTheirNumbers) {
  struct Case { double (*call)(); const char* text; int number; };
  const Case cases[] = {
      {[] { return Pow(0.5, -4); }, "Pow() domain", 1},
      {[] { return Log10(0.0); }, "Log10() domain", 2},
      {[] { return Log(-1.0, 10.0); }, "Log() domain", 3},
  };
  for (const Case& k : cases) {
    try {
      k.call();
      ADD_FAILURE() << k.text;
    } catch (const InternalError& e) {
      EXPECT_STREQ(e.what(), k.text);
      EXPECT_EQ(e.number(), k.number);
    }
  }
}

}  // namespace
}  // namespace qv4
