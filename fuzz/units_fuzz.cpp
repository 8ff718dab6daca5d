// Fuzzes the units-text parser and the conversion between two units texts.
// Input: 8 bytes of value, then "FROM\nTO" (TO may be missing).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "values/internal_error.h"
#include "values/units.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double value = 1.0;
  if (size >= sizeof value) {
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto split = text.find('\n');
  const std::string_view from = text.substr(0, split);
  const std::string_view to = split == std::string_view::npos ? std::string_view("m") : text.substr(split + 1);
  try {
    qv4::UnitFlags sourceFlags = 0;
    for (bool toMKS : {true, false}) {
      qv4::UnitFlags flags = 0;
      bool formulaic = false;
      qv4::DimVector dims{};
      double result = 0.0;
      qv4::ConvertUnits(flags, formulaic, dims, from, result, toMKS, value);
      if (formulaic != qv4::FormulaicUnit(from)) __builtin_trap();
      if (toMKS) sourceFlags = flags;
      (void)qv4::UnitErrorText(flags);
    }
    qv4::UnitFlags flags = 0;
    double result = -1.0;
    qv4::UnitConvert(flags, to, result, from, value);
    // A failed source text or a dimension mismatch never touches the result.
    // (Texts end at their first NUL, so compare only that far.)
    const bool same = from.substr(0, from.find('\0')) == to.substr(0, to.find('\0'));
    const bool failed = (!same && sourceFlags != 0) || (flags & qv4::kUnitDimensionError);
    if (failed && result != -1.0) __builtin_trap();
  } catch (const qv4::InternalError&) {
    // allowed outcome, though the grammar should never reach one
  }
  return 0;
}
