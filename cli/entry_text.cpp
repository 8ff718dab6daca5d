#include "cli/entry_text.h"

#include <cmath>
#include <optional>

#include "cli/command.h"
#include "values/dval.h"
#include "values/text.h"

namespace qv4::cli {

std::string Trim(std::string_view text) { return std::string(TrimBlanks(text)); }

std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    items.push_back(Trim(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

double ReadNumber(std::string_view text, const std::string& what, const EntryRange& range) {
  const EntryCheck check = CheckNumberEntry(text, range);
  if (!check.ok) throw BadInput(what + ": " + check.problem);
  return ReadEntryText(check.text, false)->number;
}

int ReadWholeNumber(std::string_view text, int low, int high, const std::string& what) {
  std::string problem;
  const std::optional<EntryText> entry = ReadEntryText(text, false, &problem);
  const double x = entry ? entry->number : 0.0;
  if (!entry || x != std::floor(x) || x < low || x > high)
    throw BadInput(what + ": " + QuotedText(Trim(text)) + " is not a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high));
  return static_cast<int>(x);
}

double ReadValueText(std::string_view text, std::string_view units, const std::string& what,
                     const EntryRange& range) {
  DVal dv = uDVinit(units, 0.0, IOMode::fINOUT);
  const EntryCheck check = CheckDValEntry(text, dv, range);
  const bool entered = check.ok && uDVsetValStr(check.text, dv);
  const double mks = uDVgetMKS(dv);
  uDVkill(dv);
  if (!check.ok) throw BadInput(what + ": " + check.problem);
  if (!entered) throw BadInput(what + ": refused " + QuotedText(text));
  return mks;
}

}  // namespace qv4::cli
