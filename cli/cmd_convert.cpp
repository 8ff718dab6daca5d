// qv4cli convert VALUE FROM TO: the Units page's unit converter.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "cli/command.h"
#include "cli/value_text.h"
#include "values/evaluator.h"
#include "values/units.h"

namespace qv4::cli {
namespace {

struct ConvertOptions {
  std::string value;
  std::string from;
  std::string to;
  bool exact = false;
};

// The page stores a converter unit with its blanks removed.
std::string WithoutBlanks(std::string units) {
  units.erase(std::remove(units.begin(), units.end(), ' '), units.end());
  return units;
}

void RunConvert(const ConvertOptions& options) {
  EvalError code = EvalError::ok;
  double value = 0.0;
  Evaluate(code, value, true, options.value);
  if (code != EvalError::ok) throw BadInput(std::string(EvalErrorText(code)));
  if (!std::isfinite(value)) throw BadInput("the value is not a finite number");
  UnitFlags flags = 0;
  double result = 0.0;
  UnitConvert(flags, WithoutBlanks(options.to), result, WithoutBlanks(options.from), value);
  if (flags != 0) throw BadInput("conversion failed:" + UnitErrorText(flags));
  if (!std::isfinite(result)) throw BadInput("the converted value is too large to be written as a number");
  std::cout << ValueText(result, options.exact) << "\n";
}

const CommandRegistrar registrar([](CLI::App& app) {
  auto options = std::make_shared<ConvertOptions>();
  auto* cmd = app.add_subcommand("convert", "Convert a value between two units texts, e.g. 14.696 psi kpa");
  cmd->add_option("value", options->value, "Value in FROM units; an expression such as 2*7.5")->required();
  cmd->add_option("from", options->from, "Units of the value: psi, ft3/min, btu/lbm*F, k.pa, F ...")->required();
  cmd->add_option("to", options->to, "Units to convert into")->required();
  cmd->add_flag("--exact", options->exact, "Print all 17 significant digits");
  cmd->footer("Unit symbols are case-sensitive; see 'qv4cli units'.");
  cmd->callback([options] { RunConvert(*options); });
});

}  // namespace
}  // namespace qv4::cli
