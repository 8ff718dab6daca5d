// qv4cli units [WORD]: the unit help list of the Units page, one row a line,
// symbol and description separated by a tab.
#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "values/evaluator.h"
#include "values/text.h"
#include "values/units.h"

namespace qv4::cli {
namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

void PrintRow(std::string_view symbol, std::string_view description) {
  std::cout << symbol << '\t' << description << '\n';
}

void RunUnits(const std::string& word) {
  bool any = false;
  for (const auto& group : UnitHelpGroups()) {
    if (!ContainsIgnoringCase(group.heading, word)) continue;
    any = true;
    PrintRow(group.heading, "");
    for (const auto& row : UnitHelpRows(group)) PrintRow(row.symbol, row.description);
  }
  if (ContainsIgnoringCase(EvalHelpHeading(), word)) {
    any = true;
    PrintRow(EvalHelpHeading(), "");
    for (const auto& row : EvalHelpRows()) PrintRow(row.symbol, row.description);
  }
  if (!any) throw BadInput("no unit group heading contains " + QuotedText(word));
}

const CommandRegistrar registrar([](CLI::App& app) {
  auto word = std::make_shared<std::string>();
  auto* cmd = app.add_subcommand("units", "List the known units by dimension, and the expression syntax");
  cmd->add_option("word", *word, "Only the groups whose heading contains this word, e.g. pressure");
  cmd->callback([word] { RunUnits(*word); });
});

}  // namespace
}  // namespace qv4::cli
