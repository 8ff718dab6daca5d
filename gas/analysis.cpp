#include "gas/analysis.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "gas/gas_enums.h"
#include "values/text.h"

namespace qv4 {

namespace {

constexpr int kUnknown = -1;
constexpr int kHexanesPlus = -2;

enum class AmountUnit { None, Percent, Fraction, Ppm };

// A name as it is compared: lower case, without blanks, hyphens, commas, dots,
// underscores and quotes ("n-Butane" and "nbutane", "2,2-Dimethylpropane" and
// "22dimethylpropane" are one name).
std::string NameKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (std::string_view(" \t-,._'\"").find(c) != std::string_view::npos) continue;
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

// Names beyond the symbols, formulas, names and synonyms of the component table.
constexpr std::pair<const char*, int> kMoreNames[] = {
    {"C6", Index(Component::nC6)},        {"C7", Index(Component::nC7)},
    {"C8", Index(Component::nC8)},        {"C9", Index(Component::nC9)},
    {"C10", Index(Component::nC10)},      {"hexanes", Index(Component::nC6)},
    {"heptanes", Index(Component::nC7)},  {"octanes", Index(Component::nC8)},
    {"nonanes", Index(Component::nC9)},   {"decanes", Index(Component::nC10)},
    {"n-octane", Index(Component::nC8)},  {"n-nonane", Index(Component::nC9)},
    {"n-decane", Index(Component::nC10)}, {"i-butane", Index(Component::iC4)},
    {"iso-butane", Index(Component::iC4)}, {"i-pentane", Index(Component::iC5)},
    {"iso-pentane", Index(Component::iC5)}, {"hydrogen sulphide", Index(Component::H2S)},
    {"water vapor", Index(Component::H2O)},
    {"C6+", kHexanesPlus},                {"C6 plus", kHexanesPlus},
    {"hexanes plus", kHexanesPlus},       {"hexanes+", kHexanesPlus},
    {"hexane plus", kHexanesPlus},        {"hexane+", kHexanesPlus},
};

// Every name of every component, by its key; a formula two components share (C4H10)
// names neither.
std::vector<std::pair<std::string, int>> BuildNameKeys() {
  std::vector<std::pair<std::string, int>> keys;
  std::vector<std::string> formulas;
  for (int c = 0; c < kComponentCount; ++c) formulas.push_back(NameKey(ComponentField(Component(c), 1)));
  for (int c = 0; c < kComponentCount; ++c) {
    const Component component = Component(c);
    keys.emplace_back(NameKey(ComponentField(component, 0)), c);
    keys.emplace_back(NameKey(ComponentField(component, 5)), c);
    keys.emplace_back(NameKey(ListItem(kComponentNames, c)), c);
    if (std::count(formulas.begin(), formulas.end(), formulas[std::size_t(c)]) == 1)
      keys.emplace_back(formulas[std::size_t(c)], c);
    const std::string synonyms = ComponentField(component, 6);
    for (std::size_t start = 0; start < synonyms.size();) {
      const std::size_t end = std::min(synonyms.find(", ", start), synonyms.size());
      keys.emplace_back(NameKey(std::string_view(synonyms).substr(start, end - start)), c);
      start = end + 2;
    }
  }
  for (const auto& [name, c] : kMoreNames) keys.emplace_back(NameKey(name), c);
  return keys;
}

int ComponentOfKey(const std::string& key) {
  static const std::vector<std::pair<std::string, int>> keys = BuildNameKeys();
  if (key.empty()) return kUnknown;
  for (const auto& [k, c] : keys)
    if (k == key) return c;
  return kUnknown;
}

// A part naming component c (a component, not a code) by its own name or by its formula
// (C4H10 for nC4 too).
bool PartNames(std::string_view part, int c) {
  const std::string key = NameKey(part);
  return ComponentOfKey(key) == c || key == NameKey(ComponentField(Component(c), 1));
}

// The component a name gives: the name itself, the name before a formula in
// parentheses, or a name and a symbol or formula side by side ("Methane CH4",
// "C1 Methane") when both give the same component.
int ComponentOfName(std::string_view name) {
  std::string outside, inside;
  int depth = 0;
  for (char c : name) {
    if (c == '(') ++depth;
    else if (c == ')') depth = std::max(depth - 1, 0);
    else (depth > 0 ? inside : outside) += c;
  }
  const std::string_view bare = TrimBlanks(outside);
  if (bare.empty()) return ComponentOfKey(NameKey(inside));
  if (const int c = ComponentOfKey(NameKey(bare)); c != kUnknown) return c;
  const std::size_t first = bare.find(' '), last = bare.rfind(' ');
  if (first == std::string_view::npos) return kUnknown;
  for (const auto& [head, tail] : {std::pair(bare.substr(0, last), bare.substr(last + 1)),
                                   std::pair(bare.substr(first + 1), bare.substr(0, first))}) {
    const int c = ComponentOfKey(NameKey(head));
    if (c >= 0 && PartNames(tail, c)) return c;
  }
  return kUnknown;
}

AmountUnit UnitOfWord(std::string_view word) {
  const std::string key = NameKey(word);
  if (key == "%" || key == "mol%" || key == "mole%" || key == "%mol" || key == "molpercent" || key == "percent")
    return AmountUnit::Percent;
  if (key == "ppm" || key == "ppmv" || key == "ppmmol" || key == "molppm") return AmountUnit::Ppm;
  if (key == "fraction" || key == "molefraction" || key == "molfraction" || key == "frac" || key == "molfrac")
    return AmountUnit::Fraction;
  return AmountUnit::None;
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The unit a header line names, by the words in it.
AmountUnit UnitOfHeader(std::string_view line) {
  const std::string lower = LowerCase(line);
  if (lower.find("ppm") != std::string::npos) return AmountUnit::Ppm;
  if (lower.find("frac") != std::string::npos) return AmountUnit::Fraction;
  if (lower.find('%') != std::string::npos || lower.find("percent") != std::string::npos) return AmountUnit::Percent;
  return AmountUnit::None;
}

bool HeaderIsByMass(std::string_view line) {
  const std::string lower = LowerCase(line);
  return lower.find("mass") != std::string::npos || lower.find("weight") != std::string::npos ||
         lower.find("wt%") != std::string::npos || lower.find("wt %") != std::string::npos;
}

// One line's fields: split at tabs, else semicolons, else commas, else blanks;
// empty fields at the end (a spreadsheet's empty columns) dropped.
std::vector<std::string> LineFields(std::string_view line, char& separator) {
  separator = ' ';
  for (char s : {'\t', ';', ','})
    if (line.find(s) != std::string_view::npos) {
      separator = s;
      break;
    }
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(separator, start);  // npos: the field runs to the end
    std::string_view field = TrimBlanks(line.substr(start, end - start));
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = TrimBlanks(field.substr(1, field.size() - 2));
    if (separator != ' ' || !field.empty()) fields.emplace_back(field);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

// An amount: a number, a decimal comma allowed where commas do not separate fields,
// and a unit right after it ("1.2%", "150 ppm") returned in unit.
std::optional<double> ReadAmount(std::string_view text, char separator, AmountUnit& unit) {
  std::size_t end = 0;
  while (end < text.size() && std::string_view("0123456789.,+-eE").find(text[end]) != std::string_view::npos) ++end;
  std::string number(text.substr(0, end));
  const std::string_view rest = TrimBlanks(text.substr(end));
  unit = UnitOfWord(rest);
  if (!rest.empty() && unit == AmountUnit::None) return std::nullopt;
  if (separator != ',' && number.find('.') == std::string::npos) std::replace(number.begin(), number.end(), ',', '.');
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // An empty number and one beyond the double range are errors of from_chars too.
  if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

struct AnalysisLine {
  int line;
  int component;  // or kHexanesPlus
  double amount;
  AmountUnit unit;
};

struct Refusal {
  int line;
  std::string reason;
};

AnalysisRead Refused(std::string_view source, const Refusal& refusal) {
  AnalysisRead read;
  read.line = refusal.line;
  read.reason = refusal.reason;
  read.problem = std::string(source) +
                 (refusal.line > 0 ? ", line " + std::to_string(refusal.line) : std::string()) + ": " + refusal.reason;
  return read;
}

std::string ComponentLabel(int c) { return c == kHexanesPlus ? "C6+" : ComponentSymbol(Component(c)); }

// The components a line gives amounts to.
std::vector<int> TargetsOf(int component) {
  if (component != kHexanesPlus) return {component};
  return {Index(Component::nC6), Index(Component::nC7), Index(Component::nC8)};
}

bool IsTotalLine(std::string_view name) {
  const std::string key = NameKey(name);
  return key == "total" || key == "totals" || key == "sum";
}

// The unit of the lines that name none: the header's, else by their sum.
std::optional<AmountUnit> InferredUnit(const std::vector<AnalysisLine>& lines, AmountUnit header, Refusal& refusal) {
  if (header != AmountUnit::None) return header;
  double sum = 0.0;
  bool any = false;
  for (const AnalysisLine& l : lines)
    if (l.unit == AmountUnit::None) sum += l.amount, any = true;
  if (!any) return AmountUnit::None;  // every line names its unit
  if (sum >= 50.0 && sum <= 150.0) return AmountUnit::Percent;
  if (sum >= 0.5 && sum <= 1.5) return AmountUnit::Fraction;
  std::ostringstream text;
  text << "the amounts sum to " << sum
       << ", neither about 100 (mol %) nor about 1 (mole fractions): name the unit in a header line "
          "(mol %, fraction or ppm)";
  refusal = {0, text.str()};
  return std::nullopt;
}

std::optional<double> FractionOf(const AnalysisLine& l, AmountUnit unit, Refusal& refusal) {
  struct Scale {
    AmountUnit unit;
    double perFraction;
    const char* range;
  };
  constexpr Scale kScales[] = {{AmountUnit::Percent, 100.0, "0 to 100 mol %"},
                               {AmountUnit::Fraction, 1.0, "0 to 1 (mole fraction)"},
                               {AmountUnit::Ppm, 1e6, "0 to 1000000 ppm"}};
  for (const Scale& s : kScales) {
    if (s.unit != unit) continue;
    const double x = l.amount / s.perFraction;
    if (x >= 0.0 && x <= 1.0) return x;
    std::ostringstream text;
    text << "the amount of " << ComponentLabel(l.component) << ", " << l.amount << ", is not " << s.range;
    refusal = {l.line, text.str()};
    return std::nullopt;
  }
  return std::nullopt;
}

// The lines of an analysis, or the refusal of the first line that cannot be read.
std::optional<std::vector<AnalysisLine>> AnalysisLines(std::string_view text, AmountUnit& header, Refusal& refusal) {
  std::vector<AnalysisLine> lines;
  std::array<int, kComponentCount> givenOn{};
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimBlanks(text.substr(start, end - start));
    ++number;
    start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
    if (line.empty() || line[0] == '#') continue;
    char separator = ' ';
    std::vector<std::string> fields = LineFields(line, separator);
    AmountUnit unit = UnitOfWord(fields.back());
    if (unit != AmountUnit::None && fields.size() > 2) fields.pop_back();
    std::string name;
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) name += (i ? " " : "") + fields[i];
    AmountUnit cellUnit = AmountUnit::None;
    const std::optional<double> amount =
        fields.size() < 2 ? std::nullopt : ReadAmount(fields.back(), separator, cellUnit);
    if (cellUnit != AmountUnit::None) unit = cellUnit;
    if (IsTotalLine(name) || IsTotalLine(line)) continue;
    if (!amount) {
      if (!lines.empty()) {
        refusal = {number, fields.size() < 2 ? "a component name and its amount are needed"
                                             : QuotedText(fields.back()) + " is not an amount"};
        return std::nullopt;
      }
      if (HeaderIsByMass(line)) {
        refusal = {number, "amounts by mass are not mole amounts: give mol %, mole fractions or ppm"};
        return std::nullopt;
      }
      if (const AmountUnit named = UnitOfHeader(line); named != AmountUnit::None) header = named;
      continue;
    }
    int component = ComponentOfName(name);
    // A report's row numbers ("3  Ethane  4.1") go before the name.
    if (const std::string& first = fields[0]; component == kUnknown && fields.size() > 2 &&
        std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      std::string rest;
      for (std::size_t i = 1; i + 1 < fields.size(); ++i) rest += fields[i] + " ";
      component = ComponentOfName(rest);
    }
    if (component == kUnknown) {
      refusal = {number, QuotedText(name) + " is not a component name"};
      return std::nullopt;
    }
    for (int c : TargetsOf(component)) {
      if (int& first = givenOn[std::size_t(c)]; first == 0) {
        first = number;
      } else {
        const std::string symbol = ComponentSymbol(Component(c));
        refusal = {number, (component == kHexanesPlus ? "C6+ includes " + symbol + ", given already"
                                                      : symbol + " is given again") +
                               " (first on line " + std::to_string(first) + ")"};
        return std::nullopt;
      }
    }
    lines.push_back({number, component, *amount, unit});
  }
  if (lines.empty()) {
    refusal = {0, "no component with an amount was found"};
    return std::nullopt;
  }
  return lines;
}

}  // namespace

std::optional<PlusSplit> ReadPlusSplit(std::string_view text, std::string* problem) {
  std::array<double, 3> shares{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const std::size_t comma = i < 2 ? text.find(',', start) : text.size();
    AmountUnit unit = AmountUnit::None;
    const std::optional<double> share =
        comma == std::string_view::npos ? std::nullopt
                                        : ReadAmount(TrimBlanks(text.substr(start, comma - start)), ',', unit);
    if (!share || *share < 0.0 || unit != AmountUnit::None || (i == 2 && text.find(',', start) != std::string_view::npos)) {
      if (problem) *problem = "the C6+ split needs three shares C6,C7,C8 of 0 or more";
      return std::nullopt;
    }
    shares[i] = *share;
    start = comma + 1;
  }
  const double sum = shares[0] + shares[1] + shares[2];
  const double scale = std::fabs(sum - 100.0) < 1e-3 ? 100.0 : std::fabs(sum - 1.0) < 1e-5 ? 1.0 : 0.0;
  if (scale == 0.0) {
    if (problem) *problem = "the C6+ split's shares must sum to 1 (or 100 %)";
    return std::nullopt;
  }
  return PlusSplit{shares[0] / scale, shares[1] / scale, shares[2] / scale};
}

AnalysisRead ReadAnalysis(std::string_view text, std::string_view sourceName, const PlusSplit& split) {
  AmountUnit header = AmountUnit::None;
  Refusal refusal;
  const std::optional<std::vector<AnalysisLine>> lines = AnalysisLines(text, header, refusal);
  if (!lines) return Refused(sourceName, refusal);
  const std::optional<AmountUnit> plain = InferredUnit(*lines, header, refusal);
  if (!plain) return Refused(sourceName, refusal);
  AnalysisRead read;
  for (const AnalysisLine& l : *lines) {
    const std::optional<double> x = FractionOf(l, l.unit == AmountUnit::None ? *plain : l.unit, refusal);
    if (!x) return Refused(sourceName, refusal);
    const std::vector<int> targets = TargetsOf(l.component);
    const std::array<double, 3> shares{split.c6, split.c7, split.c8};
    for (std::size_t i = 0; i < targets.size(); ++i)
      read.slate[std::size_t(targets[i])] += targets.size() == 1 ? *x : *x * shares[i];
  }
  if (SlateIsAllZero(read.slate)) return Refused(sourceName, {0, kAllZeroSlateProblem});
  for (double x : read.slate) read.sumPercent += 100.0 * x;
  read.ok = true;
  return read;
}

AnalysisRead ReadAnalysisFile(const std::string& path, const PlusSplit& split) {
  // An analysis is a page of text; a larger file is not one.
  constexpr std::uintmax_t kLargestAnalysis = 1 << 20;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kLargestAnalysis) return Refused(path, {0, "the file is too large for a gas analysis"});
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (error || !(file && text << file.rdbuf())) return Refused(path, {0, "the file cannot be read"});
  return ReadAnalysis(text.str(), path, split);
}

}  // namespace qv4
