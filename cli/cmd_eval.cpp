// qv4cli eval EXPRESSION: evaluates an expression as the Units page's value fields do.
#include <cmath>
#include <iostream>
#include <string>

#include "cli/command.h"
#include "cli/value_text.h"
#include "values/evaluator.h"

namespace qv4::cli {
namespace {

struct EvalOptions {
  std::string expression;
  bool exact = false;
};

void RunEval(const EvalOptions& options) {
  EvalError code = EvalError::ok;
  double value = 0.0;
  Evaluate(code, value, true, options.expression);
  if (code != EvalError::ok) throw BadInput(std::string(EvalErrorText(code)));
  if (!std::isfinite(value)) throw BadInput("the value is too large to be written as a number");
  std::cout << ValueText(value, options.exact) << "\n";
}

const CommandRegistrar registrar([](CLI::App& app) {
  auto options = std::make_shared<EvalOptions>();
  auto* cmd = app.add_subcommand("eval", "Evaluate an arithmetic expression, e.g. \"2*(14.7+3)^2/SQRT(4)\"");
  cmd->add_option("expression", options->expression, "Expression (functions in upper case: SQRT, LOG, PI() ...)")
      ->required();
  cmd->add_flag("--exact", options->exact, "Print all 17 significant digits");
  cmd->callback([options] { RunEval(*options); });
});

}  // namespace
}  // namespace qv4::cli
