// How qv4cli prints a computed number: as the Units page shows a converted value
// (6 decimal places in a width of 20, blanks trimmed), or all 17 significant digits.
#pragma once

#include <string>

#include "values/numtext.h"

namespace qv4::cli {

inline std::string ValueText(double x, bool exact) {
  std::string text = exact ? FullForm(x, 17) : LRtoStr(6, 20, x);
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace qv4::cli
