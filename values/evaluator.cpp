#include "values/evaluator.h"

#include <algorithm>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "values/numerics.h"
#include "values/numtext.h"

namespace qv4 {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr std::size_t kMaxNameLength = 20;
// Nesting bound of factors (parentheses, signs, function arguments): deeper text is
// reported as a syntax error instead of exhausting the stack.
constexpr int kMaxDepth = 200;
// FACT of anything from 172 up exceeds the largest double.
constexpr double kFactOverflow = 172.0;

EvalStoreHook storeHook = EvalNoStore;
EvalLookupHook lookupHook = EvalNoLookup;

constexpr std::size_t kLetterCount = 52;  // A to Z, then a to z
static_assert(kLetterCount == 2 * ('Z' - 'A' + 1));
std::array<double, kLetterCount> letterValues{};
std::array<bool, kLetterCount> letterSet{};

enum class Function { pi, abs, sqrt, sq, sin, cos, tan, arcsin, arccos, arctan, ln, log, exp, fact, rand, integer, frac };

struct FunctionEntry {
  std::string_view name;
  Function function;
};

// Searched in this order: a name matches by prefix, so SQRT must come before SQ.
constexpr std::array<FunctionEntry, 17> kFunctions{{
    {"PI", Function::pi},         {"ABS", Function::abs},       {"SQRT", Function::sqrt},
    {"SQ", Function::sq},         {"SIN", Function::sin},       {"COS", Function::cos},
    {"TAN", Function::tan},       {"ARCSIN", Function::arcsin}, {"ARCCOS", Function::arccos},
    {"ARCTAN", Function::arctan}, {"LN", Function::ln},         {"LOG", Function::log},
    {"EXP", Function::exp},       {"FACT", Function::fact},     {"RAND", Function::rand},
    {"INT", Function::integer},   {"FRAC", Function::frac},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Characters that end a name.
bool IsNameEnd(char c) {
  return c == '\0' || c == '(' || c == ')' || c == '*' || c == '+' || c == ',' || c == '-' || c == '/' || c == '^';
}
// Operators that may not stand next to each other (check mode).
bool IsBinaryOperator(char c) { return c == '*' || c == '+' || c == '/' || c == '^'; }

int LetterSlot(std::string_view name) {
  if (name.size() != 1) return -1;
  const char c = name[0];
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return 26 + (c - 'a');
  return -1;
}

// A number strictly between 0 and 1.
double RandomFraction() {
  static std::mt19937_64 generator{std::random_device{}()};
  return (static_cast<double>(generator() >> 11) + 0.5) * 0x1.0p-53;
}

// x (x-1) (x-2) ... over the factors greater than 0; 1 for x <= 0.
double Factorial(double x) {
  if (std::isnan(x)) return x;
  if (x >= kFactOverflow) return HUGE_VAL;
  double product = 1.0;
  for (double f = x; f > 0.0; f -= 1.0) product *= f;
  return product;
}

// y to the power x with Pow, whose negative-base branch only takes exponents that are
// integers within int range; other exponents of a negative base go to std::pow.
double SafePow(double y, double x) {
  if (x < 0.0 && !(std::fabs(y) <= 2147483647.0)) return std::pow(x, y);
  return Pow(y, x);
}

// One evaluation: the blank-free text, the current position and character, and the
// code. Every rule reads from the current character and leaves it after what it used.
class Parser {
public:
  Parser(const std::string& text, bool check) : text_(text), check_(check) { MoveTo(0); }

  double Statement() {
    std::size_t p = 1;
    while (p < text_.size() && IsLetter(text_[p])) ++p;
    if (p < text_.size() && text_[p] == '=') {
      const std::string name = text_.substr(0, std::min(p, kMaxNameLength));
      MoveTo(p + 1);
      const double value = Expression();
      if (code_ == EvalError::ok && !storeHook(name, value)) code_ = EvalError::unknownFunction;
      return value;
    }
    MoveTo(0);
    return Expression();
  }

  EvalError code() const { return tooDeep_ ? EvalError::syntax : code_; }

private:
  void MoveTo(std::size_t p) {
    pos_ = p;
    ch_ = pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Advance() { MoveTo(pos_ + 1); }

  double Expression() {
    double value = Term();
    while (!tooDeep_ && (ch_ == '+' || ch_ == '-')) {
      const char op = ch_;
      Advance();
      const double right = Term();
      value = op == '+' ? value + right : value - right;
    }
    return value;
  }

  double Term() {
    double value = Power();
    while (!tooDeep_ && (ch_ == '*' || ch_ == '/')) {
      const char op = ch_;
      Advance();
      const double right = Power();
      if (op == '*') {
        value *= right;
      } else if (right == 0.0) {
        code_ = EvalError::divisionByZero;
      } else {
        value /= right;
      }
    }
    return value;
  }

  double Power() {
    double value = Unary();
    while (!tooDeep_ && ch_ == '^') {
      Advance();
      double exponent = Unary();
      if (value < 0.0 && Frac(exponent) != 0.0) {
        code_ = EvalError::domain;
        exponent = Trunc(exponent);
      }
      value = SafePow(exponent, value);
    }
    return value;
  }

  double Unary() {
    if (ch_ == '-') {
      Advance();
      return -Factor();
    }
    return Factor();
  }

  double Factor() {
    if (tooDeep_) return 0.0;
    if (++depth_ > kMaxDepth) {
      tooDeep_ = true;
      return 0.0;
    }
    double value = 0.0;
    if (IsDigit(ch_)) {
      value = Number();
    } else if (ch_ == '(') {
      Advance();
      value = Expression();
      if (ch_ == ')') {
        Advance();
      } else {
        code_ = EvalError::parentheses;
      }
    } else if (IsLetter(ch_)) {
      value = Name();
    } else {
      code_ = EvalError::syntax;  // no digit, "(" or letter: no value
    }
    --depth_;
    return value;
  }

  double Number() {
    const std::size_t start = pos_;
    while (IsDigit(ch_)) Advance();
    if (ch_ == '.') {
      Advance();
      while (IsDigit(ch_)) Advance();
    }
    if (ch_ == 'E' || ch_ == 'e') {
      Advance();
      if (ch_ != '\0') Advance();  // the exponent's sign or first digit
      while (IsDigit(ch_)) Advance();
    }
    std::string number = text_.substr(start, pos_ - start);
    if (check_) TidyNumStr(true, number);
    double value = 0.0;
    if (!StrToReal(number, value)) code_ = EvalError::syntax;  // also beyond the double range
    return value;
  }

  double Name() {
    const std::size_t start = pos_;
    while (!IsNameEnd(ch_)) Advance();
    const std::string_view name = std::string_view(text_).substr(start, std::min(pos_ - start, kMaxNameLength));
    double value = 0.0;
    if (lookupHook(name, value)) return value;
    for (const FunctionEntry& entry : kFunctions) {
      if (name.starts_with(entry.name)) {
        MoveTo(start + entry.name.size());
        return Apply(entry.function);
      }
    }
    code_ = EvalError::unknownFunction;
    return 0.0;
  }

  // PI and RAND ignore their argument, so it is optional there (PI*2).
  bool FactorFollows() const { return IsDigit(ch_) || ch_ == '(' || IsLetter(ch_); }

  double Domain() {
    code_ = EvalError::domain;
    return 0.0;
  }

  double Apply(Function function) {
    if (function == Function::pi || function == Function::rand) {
      if (FactorFollows()) Factor();
      return function == Function::pi ? kPi : RandomFraction();
    }
    const double x = Factor();
    switch (function) {
      case Function::abs: return std::fabs(x);
      case Function::sqrt: return x < 0.0 ? Domain() : std::sqrt(x);
      case Function::sq: return x * x;
      case Function::sin: return std::sin(x);
      case Function::cos: return std::cos(x);
      case Function::tan: return std::sin(x) / std::cos(x);
      case Function::arcsin: return std::asin(x);
      case Function::arccos: return std::acos(x);
      case Function::arctan: return std::atan(x);
      case Function::ln: return x > 0.0 ? std::log(x) : Domain();
      case Function::log: return x > 0.0 ? Log10(x) : Domain();
      case Function::exp: return std::exp(x);
      case Function::fact: return Factorial(x);
      case Function::integer: return Trunc(x);
      case Function::frac: return Frac(x);
      case Function::pi:
      case Function::rand: break;
    }
    return 0.0;
  }

  const std::string& text_;
  bool check_;
  std::size_t pos_ = 0;
  char ch_ = '\0';
  int depth_ = 0;
  bool tooDeep_ = false;
  EvalError code_ = EvalError::ok;
};

// The check-mode preparation and pre-checks; ok when evaluation may go on.
EvalError PreCheck(std::string& text) {
  if (!text.empty() && text.front() == '.') text.insert(0, 1, '0');
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  if (text.empty()) return EvalError::nullExpression;
  EvalError code = EvalError::ok;
  std::ptrdiff_t balance = 0;
  for (char c : text) balance += (c == '(') - (c == ')');
  if (balance != 0) code = EvalError::parentheses;
  const auto twoOperators = [](char a, char b) { return IsBinaryOperator(a) && IsBinaryOperator(b); };
  if (std::adjacent_find(text.begin(), text.end(), twoOperators) != text.end()) code = EvalError::syntax;
  if (text.find("..") != std::string::npos) code = EvalError::syntax;
  return code;
}

constexpr std::array<EvalHelpRow, 23> kHelpRows{{
    {"+", "Addition"},
    {"-", "Subtraction, unary sign"},
    {"*", "Multiplication"},
    {"/", "Division"},
    {"^", "Raise to power"},
    {"()", "Parentheses"},
    {"ABS()", "Absolute value"},
    {"SQ()", "Square"},
    {"SQRT()", "Square root"},
    {"LOG()", "Base 10 logarithm"},
    {"LN()", "Natural logarithm"},
    {"EXP()", "e to power"},
    {"FACT()", "Factorial"},
    {"RAND()", "Random 0 < x < 1"},
    {"INT()", "Integer part"},
    {"FRAC()", "Fraction part"},
    {"SIN()", "Sine (radians)"},
    {"COS()", "Cosine (radians)"},
    {"TAN()", "Tangent (radians)"},
    {"ARCSIN()", "Arc sine (radians)"},
    {"ARCCOS()", "Arc cosine (radians)"},
    {"ARCTAN()", "Arc tangent (radians)"},
    {"PI()", "Pi = 3.141592653590"},
}};

constexpr std::array<EvalHelpRow, 5> kHelpClosingRows{{
    {"", ""},
    {"", ""},
    {"(c)", "2014-2025"},
    {"", "The QV4 developers"},
    {"", "Gas flow meter sizing"},
}};

}  // namespace

void Evaluate(EvalError& code, double& result, bool check, std::string_view expression) {
  std::string text;
  text.reserve(expression.size() + 1);
  for (char c : expression) {
    if (c == '\0') break;  // the text ends at a NUL
    if (c != ' ') text.push_back(c);
  }
  if (check) {
    code = PreCheck(text);
    if (code == EvalError::nullExpression) result = 0.0;
    if (code != EvalError::ok) return;
  } else if (text.empty()) {
    code = EvalError::nullExpression;
    return;
  }
  Parser parser(text, check);
  const double value = parser.Statement();
  code = parser.code();
  if (code == EvalError::ok) result = value;
}

std::string_view EvalErrorText(EvalError code) {
  switch (code) {
    case EvalError::ok: return "Ok.";
    case EvalError::syntax: return "Syntax error in expression or number.";
    case EvalError::parentheses: return "Parentheses do not ballance.";
    case EvalError::nullExpression: return "Null expression.";
    case EvalError::divisionByZero: return "Division by zero.";
    case EvalError::domain: return "Domain error.";
    case EvalError::unknownFunction: return "Unknown function.";
  }
  return "Unknown error code.";
}

void SetEvalHooks(EvalStoreHook store, EvalLookupHook lookup) {
  storeHook = store ? store : EvalNoStore;
  lookupHook = lookup ? lookup : EvalNoLookup;
}

bool EvalNoStore(std::string_view, double) { return false; }
bool EvalNoLookup(std::string_view, double&) { return false; }

bool EvalLetterStore(std::string_view name, double value) {
  const int slot = LetterSlot(name);
  if (slot < 0) return false;
  letterValues[slot] = value;
  letterSet[slot] = true;
  return true;
}

bool EvalLetterLookup(std::string_view name, double& value) {
  const int slot = LetterSlot(name);
  if (slot < 0 || !letterSet[slot]) return false;
  value = letterValues[slot];
  return true;
}

void EvalClearLetters() {
  letterValues.fill(0.0);
  letterSet.fill(false);
}

std::string_view EvalHelpHeading() { return "------ Expressions ---------"; }
std::span<const EvalHelpRow> EvalHelpRows() { return kHelpRows; }
std::span<const EvalHelpRow> EvalHelpClosingRows() { return kHelpClosingRows; }

}  // namespace qv4
