// Expression evaluator: a recursive-descent evaluator for the arithmetic typed into
// the Units page's value fields (2*(14.7+3)^2/SQRT(4)), with 17 built-in functions,
// replaceable variable hooks, fixed error texts, and the expression rows of the
// Units page's help list. Evaluate never raises; every problem is a result code.
#pragma once

#include <span>
#include <string_view>

namespace qv4 {

// Result code of Evaluate; EvalErrorText gives its message.
enum class EvalError : int {
  ok = 0,
  syntax = 1,           // also a factor that starts with no digit, "(" or letter, and over-deep nesting
  parentheses = 2,
  nullExpression = 3,
  divisionByZero = 4,
  domain = 5,
  unknownFunction = 6,
};

// Evaluates expression. On code ok, result holds the value; otherwise result keeps its
// entry value, except code nullExpression in check mode, which sets it to 0. Check mode
// (the program always uses it) adds the pre-checks and normalises number texts.
void Evaluate(EvalError& code, double& result, bool check, std::string_view expression);

// "Ok.", "Syntax error in expression or number.", ...; "Unknown error code." for codes
// outside the table.
std::string_view EvalErrorText(EvalError code);

// Variable hooks. store(name, value) accepts or refuses an assignment name=value;
// lookup(name, value) finds a variable. Names are at most 20 characters.
using EvalStoreHook = bool (*)(std::string_view name, double value);
using EvalLookupHook = bool (*)(std::string_view name, double& value);

void SetEvalHooks(EvalStoreHook store, EvalLookupHook lookup);

// The pair that never stores and never finds: every assignment and every bare
// variable name is "Unknown function.". Installed until SetEvalHooks replaces it,
// which is the program's configuration.
bool EvalNoStore(std::string_view name, double value);
bool EvalNoLookup(std::string_view name, double& value);

// The built-in store: 52 single-letter variables, A-Z and a-z in separate slots.
// A letter is found once a value has been stored into it.
bool EvalLetterStore(std::string_view name, double value);
bool EvalLetterLookup(std::string_view name, double& value);
// Forgets every value of the built-in store.
void EvalClearLetters();

// One row of the Units page's help list: symbol and description.
struct EvalHelpRow {
  std::string_view symbol;
  std::string_view description;
};

// "------ Expressions ---------", the heading of the expression rows.
std::string_view EvalHelpHeading();
// The 23 operator and function rows, in list order.
std::span<const EvalHelpRow> EvalHelpRows();
// The five closing rows: two empty rows and three rows of credits.
std::span<const EvalHelpRow> EvalHelpClosingRows();

}  // namespace qv4
