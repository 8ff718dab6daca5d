// How qv4cli reads what a user types, with the checks of the program's value fields
// (values/entry.h): a number (thousands separators only in groups of three), where the
// value has a dimension optionally followed by a unit of it, within a physical range.
// A refused text is bad input: "<what>: " and the sentence the pages show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "values/entry.h"

namespace qv4::cli {

// text without the blanks at either end.
std::string Trim(std::string_view text);
// The items of a comma-separated list, blanks around each trimmed ("" gives one empty item).
std::vector<std::string> SplitList(std::string_view text);

// A number without a unit.
double ReadNumber(std::string_view text, const std::string& what, const EntryRange& range = {});
// A whole number from low to high.
int ReadWholeNumber(std::string_view text, int low, int high, const std::string& what);
// A number in units, or a number followed by a unit of the same dimension ("60 F" for
// units "K"), read by a value of that dimension as a page's field reads it; the MKS value.
double ReadValueText(std::string_view text, std::string_view units, const std::string& what,
                     const EntryRange& range = {});

}  // namespace qv4::cli
