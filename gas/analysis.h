// A laboratory gas analysis read as a composition: a table of component names and
// amounts, from a file (CSV, TSV, text in columns) or a table pasted from a
// spreadsheet or a PDF.
//
// Each content line is a component name and its amount; the amount is the last field,
// the name everything before it. Fields are separated by tabs where a line has one,
// else by semicolons, else by commas, else by blanks. Names are read case-insensitively
// as symbols (C1, CH4, nC4, iC4, neoC5, C6 ... C10), names (methane, n-butane,
// isobutane, 2-methylpropane, i-pentane, neopentane, ...) or formulas, with or without
// a formula in parentheses after the name, and after a row number. Amounts are mol %,
// mole fractions or ppm: by a unit after the amount ("1.2 mol%", "150 ppm"), else by a
// unit word in a header line ("Component, Mol %"), else by their sum (about 100: mol %,
// about 1: fractions).
// Lines beginning with '#' and a "Total" line are skipped. A hexanes-plus line (C6+)
// is split over nC6, nC7 and nC8.
//
// An unknown name, a component given twice, an amount that is not a number within its
// unit's range refuse the whole analysis, naming the line: nothing is read in part.
// The fractions are kept as read, not normalised, so that a sum off 100 % stays seen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gas/components.h"

namespace qv4 {

// The shares of a hexanes-plus amount given to nC6, nC7 and nC8 (they sum to 1).
struct PlusSplit {
  double c6 = 0.0;
  double c7 = 0.0;
  double c8 = 0.0;
};

// The common C6+ split of gas chromatographs' hexanes-plus reports, 47.466 / 35.340 /
// 17.194 % (Emerson FloBoss S600+ instruction manual, App. C.9.4, July 2017).
inline constexpr PlusSplit kHexanesPlusSplit{0.47466, 0.35340, 0.17194};

struct AnalysisRead {
  bool ok = false;
  Slate slate{};            // mole fractions as read, not normalised
  double sumPercent = 0.0;  // the sum of the amounts as read, in mol %
  int line = 0;             // the refused line (1 = first); 0 when it is the whole analysis
  std::string reason;       // why it was refused, without the source and the line
  std::string problem;      // "SOURCE, line N: reason" (or "SOURCE: reason")
};

// Reads an analysis; sourceName (a file name, "clipboard") starts the problem text.
AnalysisRead ReadAnalysis(std::string_view text, std::string_view sourceName,
                          const PlusSplit& split = kHexanesPlusSplit);
// The same for a file; a file that cannot be read is refused with line 0.
AnalysisRead ReadAnalysisFile(const std::string& path, const PlusSplit& split = kHexanesPlusSplit);

// "C6,C7,C8" shares (fractions or percentages summing to 1 or 100) as a split;
// empty with problem set when refused.
std::optional<PlusSplit> ReadPlusSplit(std::string_view text, std::string* problem);

}  // namespace qv4
