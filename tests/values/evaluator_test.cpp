#include "values/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qv4 {
namespace {

constexpr double kEntry = -777.0;  // result before the call; kept on errors

struct Case {
  const char* expression;
  EvalError code;
  double value;  // expected result when code is ok
};

class EvaluatorTest : public ::testing::Test {
protected:
  void SetUp() override { SetEvalHooks(EvalNoStore, EvalNoLookup); }
  void TearDown() override {
    SetEvalHooks(EvalNoStore, EvalNoLookup);
    EvalClearLetters();
  }

  static void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      EvalError code = EvalError::ok;
      double result = kEntry;
      Evaluate(code, result, true, c.expression);
      EXPECT_EQ(code, c.code) << c.expression;
      const double expected = c.code == EvalError::ok ? c.value : kEntry;
      EXPECT_NEAR(result, expected, 1e-12 * std::fabs(expected)) << c.expression;
    }
  }
};

TEST_F(EvaluatorTest, ArithmeticAndPrecedence) {
  Check({
      {"2*(14.7+3)^2/SQRT(4)", EvalError::ok, 313.29},
      {".5*2", EvalError::ok, 1.0},
      {"+3", EvalError::ok, 3.0},
      {"2*-3", EvalError::ok, -6.0},
      {"2--3", EvalError::ok, 5.0},
      {"2^3^2", EvalError::ok, 64.0},   // left to right
      {"-2^2", EvalError::ok, 4.0},     // unary minus binds tighter
      {"2^-1", EvalError::ok, 0.5},
      {"10-4-3", EvalError::ok, 3.0},
      {"12/4/3", EvalError::ok, 1.0},
      {"(-8)^3", EvalError::ok, -512.0},
      {"0^0", EvalError::ok, 0.0},
      {"5^0", EvalError::ok, 1.0},
      {"1.5e3+2E-1", EvalError::ok, 1500.2},
  });
}

TEST_F(EvaluatorTest, BlanksAndIgnoredRest) {
  Check({
      {"2 3", EvalError::ok, 23.0},
      {" 2 * 3 ", EvalError::ok, 6.0},
      {"2(3)", EvalError::ok, 2.0},
      {"1,5", EvalError::ok, 1.0},
      {"4)", EvalError::parentheses, 0.0},  // the pre-check counts parentheses
  });
}

TEST_F(EvaluatorTest, Functions) {
  Check({
      {"PI*2", EvalError::ok, 6.283185307179586},
      {"PI(7)", EvalError::ok, 3.141592653589793},
      {"2*PI", EvalError::ok, 6.283185307179586},
      {"ABS(-3.5)", EvalError::ok, 3.5},
      {"SQRT4", EvalError::ok, 2.0},
      {"SQ(3)", EvalError::ok, 9.0},
      {"SIN(PI/2)", EvalError::ok, 1.0},
      {"COS(0)", EvalError::ok, 1.0},
      {"TAN(PI/4)", EvalError::ok, 1.0},
      {"ARCSIN(1)", EvalError::ok, 3.141592653589793 / 2},
      {"ARCCOS(1)", EvalError::ok, 0.0},
      {"ARCTAN(1)", EvalError::ok, 3.141592653589793 / 4},
      {"LN(EXP(2))", EvalError::ok, 2.0},
      {"LOG(1000)", EvalError::ok, 3.0},
      {"FACT(5)", EvalError::ok, 120.0},
      {"FACT(2.5)", EvalError::ok, 1.875},
      {"FACT(0)", EvalError::ok, 1.0},
      {"FACT(-3)", EvalError::ok, 1.0},
      {"INT(-2.7)", EvalError::ok, -2.0},
      {"FRAC(-2.7)", EvalError::ok, -0.7},
      {"SQSQ2", EvalError::ok, 16.0},
  });
}

TEST_F(EvaluatorTest, ErrorCodes) {
  Check({
      {"1/0", EvalError::divisionByZero, 0.0},
      {"1/-0", EvalError::divisionByZero, 0.0},
      {"(-8)^(1/3)", EvalError::domain, 0.0},
      {"SQRT(-1)", EvalError::domain, 0.0},
      {"LOG(0)", EvalError::domain, 0.0},
      {"LN(-1)", EvalError::domain, 0.0},
      {"sqrt(4)", EvalError::unknownFunction, 0.0},
      {"A=5", EvalError::unknownFunction, 0.0},
      {"X", EvalError::unknownFunction, 0.0},
      {"PIE", EvalError::unknownFunction, 0.0},
      {"((2)", EvalError::parentheses, 0.0},
      {"2**3", EvalError::syntax, 0.0},
      {"1..5", EvalError::syntax, 0.0},
      {"((2**3)", EvalError::syntax, 0.0},  // the last problem found wins
      {"2*.5", EvalError::syntax, 0.0},
      {"2*", EvalError::syntax, 0.0},
      {"--3", EvalError::syntax, 0.0},
      {"SQRT-4", EvalError::syntax, 0.0},
      {"1E400", EvalError::syntax, 0.0},  // beyond the double range
      {"1/0+SQRT(-1)", EvalError::domain, 0.0},
  });
}

TEST_F(EvaluatorTest, NullExpressionSetsResultToZeroInCheckMode) {
  for (const char* text : {"", "   ", "+"}) {
    EvalError code = EvalError::ok;
    double result = kEntry;
    Evaluate(code, result, true, text);
    EXPECT_EQ(code, EvalError::nullExpression) << '"' << text << '"';
    EXPECT_EQ(result, 0.0);
  }
  EvalError code = EvalError::ok;
  double result = kEntry;
  Evaluate(code, result, false, "");
  EXPECT_EQ(code, EvalError::nullExpression);
  EXPECT_EQ(result, kEntry);
}

TEST_F(EvaluatorTest, WithoutCheckModeNumbersMustBeExact) {
  struct { const char* expression; EvalError code; double value; } cases[] = {
      {"2*(3+4)", EvalError::ok, 14.0},
      {"2E", EvalError::syntax, 0.0},    // check mode tidies this to 2
      {"2**3", EvalError::syntax, 0.0},  // found by the parser instead of the pre-check
      {"1e3", EvalError::ok, 1000.0},
  };
  for (const auto& c : cases) {
    EvalError code = EvalError::ok;
    double result = kEntry;
    Evaluate(code, result, false, c.expression);
    EXPECT_EQ(code, c.code) << c.expression;
    if (c.code == EvalError::ok) {
      EXPECT_DOUBLE_EQ(result, c.value) << c.expression;
    }
  }
  Check({{"2E", EvalError::ok, 2.0}});
}

TEST_F(EvaluatorTest, RandIsStrictlyBetweenZeroAndOne) {
  for (int i = 0; i < 1000; ++i) {
    EvalError code = EvalError::ok;
    double result = kEntry;
    Evaluate(code, result, true, i % 2 ? "RAND" : "RAND(5)");
    ASSERT_EQ(code, EvalError::ok);
    ASSERT_GT(result, 0.0);
    ASSERT_LT(result, 1.0);
  }
}

TEST_F(EvaluatorTest, HugeArgumentsStayBounded) {
  struct { const char* expression; double value; } cases[] = {
      {"FACT(170)", 7.257415615307994e306},
      {"FACT(171)", HUGE_VAL},
      {"FACT(1E300)", HUGE_VAL},
      {"FACT(1E15)", HUGE_VAL},
      {"(-2)^1E10", HUGE_VAL},     // an even integer exponent beyond int range
      {"(-2)^(1E10+1)", -HUGE_VAL},
  };
  for (const auto& c : cases) {
    EvalError code = EvalError::ok;
    double result = kEntry;
    Evaluate(code, result, true, c.expression);
    EXPECT_EQ(code, EvalError::ok) << c.expression;
    if (std::isinf(c.value)) {
      EXPECT_EQ(result, c.value) << c.expression;
    } else {
      EXPECT_NEAR(result, c.value, 1e-13 * c.value) << c.expression;
    }
  }
}

TEST_F(EvaluatorTest, NaNArgumentsNeverRaise) {
  // ARCSIN(2) is not a number; the guarded mathematics below must not raise on it.
  for (const char* text : {"LOG(ARCSIN(2))", "LN(ARCSIN(2))", "(-2)^ARCSIN(2)", "FACT(ARCSIN(2))",
                           "(0-2)^(1/0)", "SQRT(ARCSIN(2))"}) {
    EvalError code = EvalError::ok;
    double result = kEntry;
    EXPECT_NO_THROW(Evaluate(code, result, true, text)) << text;
  }
}

TEST_F(EvaluatorTest, DeepNestingIsASyntaxError) {
  for (const std::string& open : {std::string("("), std::string("-("), std::string("SQ")}) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += open;
    text += "1";
    if (open.back() == '(') text += std::string(100000, ')');
    EvalError code = EvalError::ok;
    double result = kEntry;
    Evaluate(code, result, true, text);
    EXPECT_EQ(code, EvalError::syntax) << open;
    EXPECT_EQ(result, kEntry);
  }
  std::string moderate = std::string(150, '(') + "2" + std::string(150, ')');
  EvalError code = EvalError::ok;
  double result = kEntry;
  Evaluate(code, result, true, moderate);
  EXPECT_EQ(code, EvalError::ok);
  EXPECT_EQ(result, 2.0);
}

TEST_F(EvaluatorTest, BuiltInLetterStore) {
  SetEvalHooks(EvalLetterStore, EvalLetterLookup);
  Check({
      {"A=2*3", EvalError::ok, 6.0},
      {"a=1", EvalError::ok, 1.0},  // lower case is a separate slot
      {"A+a", EvalError::ok, 7.0},
      {"B", EvalError::unknownFunction, 0.0},  // never assigned
      {"AB=3", EvalError::unknownFunction, 0.0},
      {"A=1/0", EvalError::divisionByZero, 0.0},
      {"A", EvalError::ok, 6.0},  // the failed assignment stored nothing
      // The letters at both ends of the alphabets are letters too.
      {"Z=4", EvalError::ok, 4.0},
      {"z=5", EvalError::ok, 5.0},
      {"Z*z+A-a", EvalError::ok, 25.0},
      // A name ends at every operator and parenthesis that can follow it.
      {"(Z)", EvalError::ok, 4.0},
      {"Z+1", EvalError::ok, 5.0},
      {"Z-1", EvalError::ok, 3.0},
      {"Z*2", EvalError::ok, 8.0},
      {"Z/2", EvalError::ok, 2.0},
      {"Z^2", EvalError::ok, 16.0},
  });
}

TEST(EvalErrorText, MessagesByCode) {
  const std::vector<std::pair<int, std::string_view>> table = {
      {0, "Ok."},
      {1, "Syntax error in expression or number."},
      {2, "Parentheses do not ballance."},
      {3, "Null expression."},
      {4, "Division by zero."},
      {5, "Domain error."},
      {6, "Unknown function."},
      {7, "Unknown error code."},
      {-1, "Unknown error code."},
  };
  for (const auto& [code, text] : table) EXPECT_EQ(EvalErrorText(static_cast<EvalError>(code)), text);
}

TEST(EvalHelp, RowsOfTheUnitsPage) {
  EXPECT_EQ(EvalHelpHeading(), "------ Expressions ---------");
  const auto rows = EvalHelpRows();
  ASSERT_EQ(rows.size(), 23u);
  EXPECT_EQ(rows.front().symbol, "+");
  EXPECT_EQ(rows.front().description, "Addition");
  EXPECT_EQ(rows[13].symbol, "RAND()");
  EXPECT_EQ(rows[13].description, "Random 0 < x < 1");
  EXPECT_EQ(rows.back().symbol, "PI()");
  EXPECT_EQ(rows.back().description, "Pi = 3.141592653590");
  const auto closing = EvalHelpClosingRows();
  ASSERT_EQ(closing.size(), 5u);
  EXPECT_TRUE(closing[0].symbol.empty() && closing[0].description.empty());
  EXPECT_TRUE(closing[1].symbol.empty() && closing[1].description.empty());
}

}  // namespace
}  // namespace qv4
