// Typed entries: the text a user types into a value field, checked before any value
// reader sees it. An entry is a well-formed number (sign, digits, at most one decimal
// point, an optional exponent, thousands separators only as whole groups of three),
// optionally followed by a unit text where the field takes one. Anything else is
// refused with a sentence that says what the field expects; a number outside the
// field's physical range is refused the same way.
//
// The readers of stored files do not use this: files keep their lenient reading.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "values/dval.h"
#include "values/rval.h"

namespace qv4 {

// A typed entry split into its number and its unit text (empty when none was typed).
struct EntryText {
  double number = 0.0;
  std::string units;
};

// The physical range of a field, in MKS for a DVal and unscaled for an RVal (0.5 for
// 50 %). Comes on top of the value's own limits.
struct EntryRange {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool lowExclusive = false;  // the low end itself is refused (a molar mass of 0)
};

// The outcome of a check: the text to hand to the value reader (a plain number, a
// blank and the unit text), or the sentence that says what is wrong.
struct EntryCheck {
  bool ok = false;
  std::string text;     // accepted: normalised entry, e.g. "1000 bar" for "1,000 bar"
  std::string problem;  // refused: e.g. "\"1,5\" is not a number. Enter a number such as 1.5; ..."
};

// Reads a text as a number with an optional unit (surrounding blanks ignored). On
// failure problem (when given) receives the sentence for the user.
std::optional<EntryText> ReadEntryText(std::string_view text, bool unitAllowed,
                                       std::string* problem = nullptr);

// Checks an entry for dv: the form, a unit of dv's dimension, dv's limits and range.
EntryCheck CheckDValEntry(std::string_view text, DVal dv, const EntryRange& range = {});
// Checks an entry for rv: a number without a unit in rv's shown scale (percent for a
// percentage), within rv's limits and range.
EntryCheck CheckRValEntry(std::string_view text, RVal rv, const EntryRange& range = {});
// Checks an entry typed in percent (a number without a unit) for a fraction within range
// (unscaled, 0.5 for 50 %); the accepted text is the plain number in percent.
EntryCheck CheckPercentEntry(std::string_view text, const EntryRange& range);
// Checks an entry that is a plain number (no unit, no scale) within range.
EntryCheck CheckNumberEntry(std::string_view text, const EntryRange& range = {});

// The same checks for values that arrive as numbers (a stored file): empty when the
// value is finite and within dv's (rv's) limits and range, else the sentence that says
// what is allowed, with numbers in the given units (rv's shown scale).
std::string DValValueProblem(double mks, std::string_view units, DVal dv, const EntryRange& range = {});
std::string RValValueProblem(double value, RVal rv, const EntryRange& range = {});
// Empty when units is a unit of dv's dimension, else the sentence that says why not.
std::string DValUnitsProblem(std::string_view units, DVal dv);

}  // namespace qv4
