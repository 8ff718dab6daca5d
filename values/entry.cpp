#include "values/entry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "values/numtext.h"
#include "values/text.h"
#include "values/units.h"

namespace qv4 {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUnitStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '$'; }

std::string Quoted(std::string_view text) { return QuotedText(text, text.size()); }

// The number at the start of text: returns its length (0 when there is none) and its
// digits without thousands separators in plain. Commas must group whole threes.
std::size_t ScanNumber(std::string_view text, std::string& plain) {
  std::size_t i = 0;
  plain.clear();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  std::size_t intDigits = 0, group = 0;
  bool grouped = false;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      plain += text[i++];
      ++intDigits;
      ++group;
    } else if (text[i] == ',') {
      // A separator follows one to three digits (or a whole group); the group after it
      // is counted at the next separator or at the end.
      if (intDigits == 0 || (grouped ? group != 3 : group > 3)) return 0;
      grouped = true;
      group = 0;
      ++i;
    } else {
      break;
    }
  }
  if (grouped && group != 3) return 0;
  std::size_t fracDigits = 0;
  if (i < text.size() && text[i] == '.') {
    plain += text[i++];
    while (i < text.size() && IsDigit(text[i])) {
      plain += text[i++];
      ++fracDigits;
    }
  }
  if (intDigits + fracDigits == 0) return 0;
  // An exponent only when digits follow; otherwise the letter starts a unit.
  if (const std::string_view rest = text.substr(i); rest.starts_with('e') || rest.starts_with('E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      plain += text.substr(i, j - i);
      i = j;
      while (i < text.size() && IsDigit(text[i])) plain += text[i++];
    }
  }
  return i;
}

std::string NotANumber(std::string_view text, bool unitAllowed) {
  if (text.find(',') != std::string_view::npos)
    return Quoted(text) + " is not a number. Enter a number such as 1.5; a comma is not a decimal mark"
           " (use it only to group thousands, as in 12,500).";
  return Quoted(text) + " is not a number. Enter a number such as 1.5 or 2.5e3" +
         (unitAllowed ? ", optionally followed by a unit." : ".");
}

// A short number for messages: six significant digits, tidied, without a bare ".0"
// ("5000", "100E+6").
std::string Short(double x) {
  std::string text = LONGREALtoStr(6, x);
  const std::size_t exponent = std::min(text.find('E'), text.size());
  if (std::string_view(text).substr(0, exponent).ends_with(".0")) text.erase(exponent - 2, 2);
  return text;
}

std::string RangeSentence(double low, bool lowExclusive, double high, std::string_view units) {
  const std::string u = units.empty() || units == " " ? "" : " " + std::string(units);
  const bool hasLow = std::isfinite(low), hasHigh = std::isfinite(high);
  if (hasLow && hasHigh && !lowExclusive) return "the value must be between " + Short(low) + " and " + Short(high) + u + ".";
  if (hasLow && hasHigh) return "the value must be above " + Short(low) + " and at most " + Short(high) + u + ".";
  if (hasLow) return "the value must be " + std::string(lowExclusive ? "above " : "at least ") + Short(low) + u + ".";
  return "the value must be at most " + Short(high) + u + ".";
}

std::string DimensionName(const DimVector& dims) {
  for (const UnitHelpGroup& g : UnitHelpGroups()) {
    if (!DimsEqual(g.dims, dims)) continue;
    std::string_view h = g.heading;
    while (!h.empty() && (h.front() == '-')) h.remove_prefix(1);
    while (!h.empty() && (h.back() == '-' || h.back() == ' ')) h.remove_suffix(1);
    std::string name(h);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return "a unit of " + name;
  }
  return "a unit of this value";
}

// The effective range: the field's range within the value's own limits.
struct Bounds {
  double low, high;
  bool lowExclusive;
};
Bounds Combine(const EntryRange& range, bool hasMin, double min, bool hasMax, double max) {
  Bounds b{range.low, range.high, range.lowExclusive};
  if (hasMin && min > b.low) b = {min, b.high, false};
  if (hasMax && max < b.high) b.high = max;
  return b;
}
bool Inside(const Bounds& b, double x) {
  return !(x < b.low || (b.lowExclusive && x <= b.low) || x > b.high);
}

// A units text tried on a number: whether it is known, of the dimension wanted and
// within the unit's range, and the number in MKS.
struct UnitsFit {  // every field set by FitUnits
  bool unknown{};
  bool otherDimension{};
  bool outOfRange{};
  double mks{};
};
UnitsFit FitUnits(std::string_view units, const DimVector& wanted, double number) {
  UnitsFit fit;
  UnitFlags flags = 0;
  bool formulaic{};  // ConvertUnits sets it
  DimVector dims = kZeroDims;
  fit.mks = number;
  ConvertUnits(flags, formulaic, dims, units, fit.mks, true, number);
  fit.unknown = (flags & (kUnitSyntaxError | kUnitUndefined | kUnitStringOverflow)) != 0;
  fit.otherDimension = !fit.unknown && !DimsEqual(dims, wanted);
  fit.outOfRange = flags != 0 || !std::isfinite(fit.mks);
  return fit;
}

std::string UnitsSentence(std::string_view units, const UnitsFit& fit, const DValRecord& r) {
  if (fit.unknown) return Quoted(units) + " is not a unit this program knows.";
  return Quoted(units) + " is not " + DimensionName(r.dims) + ".";
}

// Empty when mks lies within the record's limits and the range, else the sentence.
std::string LimitsSentence(double mks, std::string_view units, const DValRecord& r, const EntryRange& range) {
  const Bounds b = Combine(range, r.hasMin, r.minMKS, r.hasMax, r.maxMKS);
  if (Inside(b, mks)) return {};
  const double low = std::isfinite(b.low) ? MKSInUnits(units, b.low) : b.low;
  const double high = std::isfinite(b.high) ? MKSInUnits(units, b.high) : b.high;
  return RangeSentence(low, b.lowExclusive, high, units);
}

// Empty when value (unscaled) lies in b, else the sentence in the shown scale.
std::string ScaledRangeProblem(double value, double scale, const Bounds& b, std::string_view units) {
  if (Inside(b, value)) return {};
  return RangeSentence(b.low * scale, b.lowExclusive, b.high * scale, units);
}

double ShownScale(const RValRecord& r) { return r.kind == RVKind::PCT ? 100.0 : r.kind == RVKind::PPM ? 1e6 : 1.0; }
std::string_view ShownUnits(const RValRecord& r) { return r.kind == RVKind::PCT ? "%" : r.kind == RVKind::PPM ? "ppm" : ""; }

}  // namespace

std::string DValValueProblem(double mks, std::string_view units, DVal dv, const EntryRange& range) {
  if (!std::isfinite(mks)) return "the value is not a finite number.";
  return LimitsSentence(mks, units, uDVgetRecord(dv), range);
}

std::string RValValueProblem(double value, RVal rv, const EntryRange& range) {
  if (!std::isfinite(value)) return "the value is not a finite number.";
  const RValRecord r = RVgetRecord(rv);
  return ScaledRangeProblem(value, ShownScale(r), Combine(range, r.hasMin, r.min, r.hasMax, r.max), ShownUnits(r));
}

std::string DValUnitsProblem(std::string_view units, DVal dv) {
  const DValRecord r = uDVgetRecord(dv);
  const UnitsFit fit = FitUnits(units, r.dims, 1.0);
  return fit.unknown || fit.otherDimension ? UnitsSentence(units, fit, r) : std::string();
}

std::optional<EntryText> ReadEntryText(std::string_view text, bool unitAllowed, std::string* problem) {
  auto refuse = [&](std::string why) -> std::optional<EntryText> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  const std::string_view t = TrimBlanks(text);
  if (t.empty()) return refuse("the field is empty. Enter a number such as 1.5.");
  std::string plain;
  const std::size_t n = ScanNumber(t, plain);
  if (n == 0) return refuse(NotANumber(t, unitAllowed));
  const std::string_view rest = TrimBlanks(t.substr(n));
  if (!rest.empty() && (!unitAllowed || !IsUnitStart(rest.front()))) return refuse(NotANumber(t, unitAllowed));
  double value = 0.0;
  if (!StrToReal(plain, value) || !std::isfinite(value))
    return refuse(Quoted(t) + " is too large a number for this field.");
  return EntryText{value, std::string(rest)};
}

EntryCheck CheckDValEntry(std::string_view text, DVal dv, const EntryRange& range) {
  EntryCheck check;
  const std::optional<EntryText> entry = ReadEntryText(text, true, &check.problem);
  if (!entry) return check;
  const DValRecord r = uDVgetRecord(dv);
  const std::string& units = entry->units.empty() ? r.units : entry->units;
  const UnitsFit fit = FitUnits(units, r.dims, entry->number);
  if (fit.unknown || fit.otherDimension) {
    check.problem = UnitsSentence(entry->units, fit, r) + " Enter a number, optionally followed by " +
                    DimensionName(r.dims) + " such as " + r.units + ".";
    return check;
  }
  if (fit.outOfRange) {
    check.problem = Quoted(TrimBlanks(text)) + " lies outside the range of the unit " + units + ".";
    return check;
  }
  check.problem = LimitsSentence(fit.mks, units, r, range);
  if (!check.problem.empty()) return check;
  std::string plain;
  ScanNumber(TrimBlanks(text), plain);
  check.ok = true;
  check.text = entry->units.empty() ? plain : plain + " " + entry->units;
  return check;
}

namespace {

// A number without a unit, shown multiplied by scale, whose unscaled value must lie in b.
EntryCheck CheckScaledNumber(std::string_view text, double scale, const Bounds& b, std::string_view units) {
  EntryCheck check;
  const std::optional<EntryText> entry = ReadEntryText(text, false, &check.problem);
  if (!entry) return check;
  check.problem = ScaledRangeProblem(entry->number / scale, scale, b, units);
  if (!check.problem.empty()) return check;
  ScanNumber(TrimBlanks(text), check.text);
  check.ok = true;
  return check;
}

}  // namespace

EntryCheck CheckRValEntry(std::string_view text, RVal rv, const EntryRange& range) {
  const RValRecord r = RVgetRecord(rv);
  if (r.kind == RVKind::DHMS) {  // a time text, not a number: the RVal reads it itself
    EntryCheck check;
    check.ok = true;
    check.text = std::string(TrimBlanks(text));
    return check;
  }
  return CheckScaledNumber(text, ShownScale(r), Combine(range, r.hasMin, r.min, r.hasMax, r.max), ShownUnits(r));
}

EntryCheck CheckPercentEntry(std::string_view text, const EntryRange& range) {
  return CheckScaledNumber(text, 100.0, Combine(range, false, 0.0, false, 0.0), "%");
}

EntryCheck CheckNumberEntry(std::string_view text, const EntryRange& range) {
  return CheckScaledNumber(text, 1.0, Combine(range, false, 0.0, false, 0.0), "");
}

}  // namespace qv4
