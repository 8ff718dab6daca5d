// Units text parsing and conversion through the unit catalogue (module FUM).
#include "values/units.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "values/internal_error.h"
#include "values/numerics.h"
#include "values/unit_factors.h"

namespace qv4 {
namespace {

constexpr int kSymbolSize = 8;

// A text ends at its first NUL, as the program's fixed texts do.
std::string_view CText(std::string_view text) {
  const auto nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// ----- Tokens ---------------------------------------------------------------------

struct Token {
  char text[kSymbolSize] = {};
  int length = 0;
  bool overlong = false;  // more than eight characters: never a symbol
  int power = 1;
  char delimiter = '\0';  // '*', '/', '.' or '\0' (end of text)
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void Append(Token& token, char c) {
  if (token.length < kSymbolSize) {
    token.text[token.length++] = c;
  } else {
    token.overlong = true;
  }
}

// Scans one token of text from pos; pos ends after the token's delimiter.
Token ScanToken(std::string_view text, std::size_t& pos) {
  Token token;
  while (pos < text.size()) {
    const char c = text[pos++];
    if (IsLetter(c) || c == '$' || c == ' ') {
      Append(token, c);
    } else if (IsDigit(c)) {
      const char next = pos < text.size() ? text[pos] : '\0';
      if (next == '*' || next == '-' || next == '/' || next == '\0') {
        token.power = c - '0';
      } else {
        Append(token, c);
      }
    } else if (c == '.') {
      Append(token, c);
      token.delimiter = '.';
      return token;
    } else if (c == '*' || c == '/') {
      token.delimiter = c;
      return token;
    }
    // every other character is skipped
  }
  token.delimiter = '\0';
  return token;
}

// Row index (0-based) of the token's symbol, or -1 when it is not in the catalogue.
int FindSymbol(const Token& token) {
  if (token.overlong) return -1;
  const auto catalogue = UnitCatalogue();
  const auto less = [](const UnitEntry& entry, const char* key) {
    return std::memcmp(entry.symbol, key, kSymbolSize) < 0;
  };
  const auto it = std::lower_bound(catalogue.begin(), catalogue.end(), token.text, less);
  if (it == catalogue.end() || std::memcmp(it->symbol, token.text, kSymbolSize) != 0) return -1;
  return static_cast<int>(it - catalogue.begin());
}

// dims += sign * power * unitDims; false (dims unchanged) when an exponent would leave
// the range of its 8 bits.
bool AddDims(DimVector& dims, int sign, int power, const DimVector& unitDims) {
  DimVector sum{};
  for (int i = 0; i < kDimCount; ++i) {
    const int e = dims[i] + sign * power * unitDims[i];
    if (e < -128 || e > 127) return false;
    sum[i] = static_cast<std::int8_t>(e);
  }
  dims = sum;
  return true;
}

// The token grammar of ConvertUnits for an ordinary (not formulaic) text.
void ConvertTokens(UnitFlags& flags, DimVector& dims, std::string_view units, double& result,
                   bool toMKS) {
  const auto catalogue = UnitCatalogue();
  bool divide = !toMKS;
  int slashes = 0;
  char preceding = '*';  // the start of the text acts as a multiplication
  std::size_t pos = 0;
  for (;;) {
    const Token token = ScanToken(units, pos);
    int row = FindSymbol(token);
    // An undefined token stands for row 1 (factor 1, no dimension): the slash before it
    // still counts (m/s/xyz is also a syntax error), then the scan ends.
    const bool undefined = row < 0;
    if (undefined) {
      flags |= kUnitUndefined;
      row = 0;
    }
    switch (preceding) {
      case '*':
      case '.':
        break;
      case '/':
        divide = !divide;
        ++slashes;
        break;
      default:
        throw InternalError("FUM.INVALID DVAL DELIMITER");
    }
    const UnitEntry& unit = catalogue[row];
    if (!AddDims(dims, divide ? -1 : 1, token.power, unit.dims)) {
      flags |= kUnitStringOverflow;
      return;
    }
    const double f = IntPower(token.power, unit.factor);
    result = divide ? result / f : result * f;
    if (slashes == 2) {
      flags |= kUnitSyntaxError;
      return;
    }
    if (undefined || token.delimiter == '\0') return;
    preceding = token.delimiter;
  }
}

// ----- Formulaic units ------------------------------------------------------------

// Dimension effect of a formulaic unit: set to MKS, subtracted from MKS.
void ApplyFormulaicDims(DimVector& dims, bool toMKS, std::initializer_list<std::pair<Dim, int>> exps) {
  for (const auto& [d, e] : exps) {
    if (toMKS) {
      DimAt(dims, d) = static_cast<std::int8_t>(e);
    } else {
      DimAt(dims, d) = static_cast<std::int8_t>(std::clamp(DimAt(dims, d) - e, -128, 127));
    }
  }
}

double TemperatureScale(char scale, bool toMKS, double x) {
  switch (scale) {
    case 'K': return x;
    case 'C': return toMKS ? x + 273.15 : x - 273.15;
    case 'F': return toMKS ? FahrenheitToKelvin(x) : KelvinToFahrenheit(x);
    case 'R': return toMKS ? x / kRankinePerKelvin : kRankinePerKelvin * x;
    default: throw InternalError("FUM.INVALID TEMP SCALE");
  }
}

// 141.5 times the catalogue's liquid relative density unit (999.016 kg/m3).
constexpr double kApiNumerator = 141360.764;

// Saybolt seconds universal at 100 F from kinematic viscosity in cSt (ASTM D2161).
double SayboltSeconds(double nu) {
  const double denominator = (3930.2 + 262.7 * nu + 23.97 * nu * nu + 1.646 * nu * nu * nu) * 1e-5;
  return 4.6324 * nu + (1.0 + 0.03264 * nu) / denominator;
}

// Kinematic viscosity in cSt for Saybolt seconds x; false when no root was found.
bool InverseSaybolt(double x, double& nu) {
  const double a = x < 100.0 ? 0.226 : 0.220;
  const double b = x < 100.0 ? 195.0 : 135.0;
  const double nu0 = a * x - x / b;
  const auto residual = [x](double n) { return SayboltSeconds(n) - x; };
  const std::optional<Bracket> bracket = RootBracket(0.9 * nu0, 1.1 * nu0, residual);
  if (!bracket) return false;  // no number, or past the doubles
  // The residual is smooth within the bracket: Brent's method converges well inside its
  // step limit (tried from -1e308 to 1e308 seconds).
  nu = Broot(1e-5, bracket->x1, bracket->x2, residual);
  return true;
}

bool SayboltInRange(double nu) { return nu >= 1.77 && nu <= 500.0; }

void ConvertSaybolt(UnitFlags& flags, DimVector& dims, double& result, bool toMKS, double x) {
  double nu = 0.0;
  if (toMKS) {
    if (!InverseSaybolt(x, nu)) {
      flags |= kUnitConvergence;
      nu = 10.0;
    }
    result = 1e-6 * nu;
  } else {
    nu = 1e6 * x;
    result = SayboltSeconds(nu);
  }
  ApplyFormulaicDims(dims, toMKS, {{Dim::Length, 2}, {Dim::Time, -1}});
  if (!SayboltInRange(nu)) flags |= kUnitOutOfRange;
}

// Wire gauge: diameter 0.127 mm at gauge 36, times 92 for every 39 gauges fewer.
constexpr double kAwg36 = 0.000127;
constexpr double kPerAwg36 = 7874.0157480315;  // 1 / kAwg36

bool GaugeInRange(double gauge) { return gauge >= -4.0 && gauge <= 50.0; }

void ConvertWireGauge(UnitFlags& flags, DimVector& dims, double& result, bool toMKS, double x) {
  if (toMKS) {
    result = kAwg36 * Pow((36.0 - x) / 39.0, 92.0);
    if (!GaugeInRange(x)) flags |= kUnitOutOfRange;
  } else {
    const double ratio = x * kPerAwg36;
    if (!(ratio > 0.0)) {  // zero, negative or NaN diameter: no gauge
      flags |= kUnitOutOfRange;
      return;
    }
    result = 36.0 - 39.0 * Log(ratio, 92.0);
    if (!GaugeInRange(result)) flags |= kUnitOutOfRange;
  }
  ApplyFormulaicDims(dims, toMKS, {{Dim::Length, 1}});
}

void ConvertFormulaic(UnitFlags& flags, DimVector& dims, std::string_view units, double& result,
                      bool toMKS, double x) {
  if (units.size() == 1) {
    result = TemperatureScale(units[0], toMKS, x);
    ApplyFormulaicDims(dims, toMKS, {{Dim::Temperature, 1}});
  } else if (units == "api") {
    result = toMKS ? kApiNumerator / (131.5 + x) : kApiNumerator / x - 131.5;
    ApplyFormulaicDims(dims, toMKS, {{Dim::Length, -3}, {Dim::Mass, 1}});
  } else if (units == "ssu") {
    ConvertSaybolt(flags, dims, result, toMKS, x);
  } else if (units == "awg") {
    ConvertWireGauge(flags, dims, result, toMKS, x);
  } else {  // lphk, kept as its reciprocal: distance per volume
    result = 1e8 / x;
    ApplyFormulaicDims(dims, toMKS, {{Dim::Length, -2}});
  }
}

// ----- Unit help ------------------------------------------------------------------

struct FormulaicHelp {
  const char* symbol;
  const char* description;
  DimVector dims;
};

constexpr FormulaicHelp kFormulaicHelp[] = {
    {"api   [Formulaic]", "API gravity", {-3, 1}},
    {"ssu   [Formulaic]", "Seybolt Seconds Universal", {2, 0, -1}},
    {"awg   [formulaic: length]", "American Wire Gauge", {1}},
    {"lphk   [formulaic: volume / length]", "Liters per hundred kilometers", {-2}},
};

void CheckRow(int k, const char* operation) {
  if (k < 1 || k > kUnitCount) throw InternalError(std::string("FUM.") + operation + "() INVALID ROW");
}

}  // namespace

bool DimsEqual(const DimVector& a, const DimVector& b) { return a == b; }

std::string UnitErrorText(UnitFlags flags) {
  static constexpr std::pair<UnitFlags, const char*> kTexts[] = {
      {kUnitSyntaxError, " syntax error |"},      {kUnitUndefined, " undefined unit |"},
      {kUnitDimensionError, " dimension error |"}, {kUnitStringOverflow, " unit string overflow |"},
      {kUnitOutOfRange, " out of range |"},        {kUnitConvergence, " convergance failure |"},
  };
  std::string text;
  for (const auto& [bit, bitText] : kTexts) {
    if (flags & bit) text += bitText;
  }
  return text;
}

bool FormulaicUnit(std::string_view units) {
  units = CText(units);
  if (units.size() == 1) return units == "C" || units == "F" || units == "K" || units == "R";
  return units == "api" || units == "ssu" || units == "awg" || units == "lphk";
}

namespace {

// Parentheses group nothing in a units text, but an unmatched one is a typing error.
bool BalancedParentheses(std::string_view units) {
  int depth = 0;
  for (char c : units) {
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) return false;
  }
  return depth == 0;
}

}  // namespace

void ConvertUnits(UnitFlags& flags, bool& formulaic, DimVector& dims, std::string_view units,
                  double& result, bool toMKS, double value) {
  flags = 0;
  formulaic = false;
  units = CText(units);
  if (units.empty()) {
    flags |= kUnitSyntaxError;
    return;
  }
  result = value;
  if (FormulaicUnit(units)) {
    formulaic = true;
    ConvertFormulaic(flags, dims, units, result, toMKS, value);
  } else if (!BalancedParentheses(units)) {
    flags |= kUnitSyntaxError;
  } else {
    ConvertTokens(flags, dims, units, result, toMKS);
  }
}

double MKSInUnits(std::string_view units, double mks) {
  UnitFlags flags = 0;
  bool formulaic{};  // ConvertUnits sets it
  DimVector dims = kZeroDims;
  double value = mks;
  ConvertUnits(flags, formulaic, dims, units, value, false, mks);
  return value;
}

void UnitConvert(UnitFlags& flags, std::string_view toUnits, double& result,
                 std::string_view fromUnits, double value) {
  flags = 0;
  toUnits = CText(toUnits);
  fromUnits = CText(fromUnits);
  if (fromUnits == toUnits) {
    result = value;
    return;
  }
  DimVector dims{};
  bool formulaic{};  // ConvertUnits sets it
  double mks = value;
  ConvertUnits(flags, formulaic, dims, fromUnits, mks, true, value);
  if (flags != 0) return;
  double converted = mks;
  ConvertUnits(flags, formulaic, dims, toUnits, converted, false, mks);
  if (DimsEqual(dims, kZeroDims)) {
    result = converted;
  } else {
    flags |= kUnitDimensionError;
  }
}

std::string_view UnitSymbol(int k) {
  CheckRow(k, "UnitSymbol");
  const char* symbol = UnitCatalogue()[k - 1].symbol;
  return {symbol, static_cast<std::size_t>(std::find(symbol, symbol + kSymbolSize, '\0') - symbol)};
}

double UnitFactor(int k) {
  CheckRow(k, "UnitFactor");
  return UnitCatalogue()[k - 1].factor;
}

const DimVector& UnitDims(int k) {
  CheckRow(k, "UnitDims");
  return UnitCatalogue()[k - 1].dims;
}

std::string_view UnitDescription(int k) {
  if (k >= 1 && k <= kUnitCount) return UnitCatalogue()[k - 1].description;
  if (k == kUnitCount + 1) return "ERROR";
  return "";
}

bool NextUnitOfDims(int& k, const DimVector& dims) {
  const auto catalogue = UnitCatalogue();
  for (int row = std::max(k + 1, 1); row <= kUnitCount; ++row) {
    if (DimsEqual(catalogue[row - 1].dims, dims)) {
      k = row;
      return true;
    }
  }
  return false;
}

std::vector<UnitHelpRow> UnitHelpRows(const UnitHelpGroup& group) {
  std::vector<UnitHelpRow> rows;
  for (const auto& help : kFormulaicHelp) {
    if (DimsEqual(help.dims, group.dims)) rows.push_back({help.symbol, help.description});
  }
  std::vector<int> found;
  for (int k = 1; NextUnitOfDims(k, group.dims);) found.push_back(k);
  std::stable_sort(found.begin(), found.end(),
                   [](int a, int b) { return UnitFactor(a) < UnitFactor(b); });
  for (int k : found) rows.push_back({std::string(UnitSymbol(k)), std::string(UnitDescription(k))});
  return rows;
}

std::vector<UnitHelpRow> UnitHelpList() {
  std::vector<UnitHelpRow> list;
  for (const auto& group : UnitHelpGroups()) {
    list.push_back({group.heading, ""});
    for (auto& row : UnitHelpRows(group)) list.push_back(std::move(row));
  }
  return list;
}

std::string MarkedTemperatureUnit(const std::string& units) {
  if (units == "F" || units == "C" || units == "R") return "°" + units;
  return units;
}

std::string MarkedPressureUnit(const std::string& units, bool gauge) {
  if (units == "psi") return gauge ? "psig" : "psia";
  return units + (gauge ? " g" : " a");
}

}  // namespace qv4
