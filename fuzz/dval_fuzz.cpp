// Feeds arbitrary text to the DVal text readers: typed values (uDVsetValStr, the delta
// and temporary-units entries, uDVsetUnits) and the comma-delimited form
// (uCDTstrToDV). Afterwards the DVal's own text form must read back into a twin to
// the same record. InternalError is an allowed outcome of the text-form reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "values/dval.h"
#include "values/internal_error.h"

namespace {

struct Start {
  const char* units;
  double value;
};
constexpr Start kStarts[] = {{"psi", 14.7}, {"F", 60.0},      {"ssu", 40.0}, {"awg", 10.0},
                             {"api", 40.0}, {"ft3/min", 60.0}, {"", 1.0},     {"lphk", 8.0}};

using qv4::fuzz::Check;
using qv4::fuzz::SameReal;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t selector = data[0];
  const std::uint8_t precision = data[1] % 8;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  // The text is split at the first newline into a units part and a value part.
  const std::size_t nl = text.find('\n');
  const std::string_view first = text.substr(0, nl);
  const std::string_view second = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);

  const Start& start = kStarts[selector % 8];
  const qv4::IOMode io = (selector & 8) ? qv4::IOMode::fINOUT : qv4::IOMode::fIN;
  qv4::DVal dv = qv4::uDVinit(start.units, start.value, io);
  qv4::DVal twin = qv4::uDVinit(start.units, start.value, io);
  if (selector & 16) {
    qv4::uDVsetMinLimit("K", 0.5, dv);
    qv4::uDVsetMaxLimit("psi", 5000.0, dv);
  }
  qv4::uDVsetPrecision(precision, dv);

  if (selector & 32) {
    std::string name;
    try {
      qv4::uCDTstrToDV(name, text, dv);
    } catch (const qv4::InternalError&) {
    }
  }
  bool changed = false;
  qv4::uDVsetValStr(first, dv);
  qv4::uDVsetValStrDelta(changed, second, dv);
  qv4::uDVsetValStrTempUnits(first, second, dv);
  qv4::uDVcheckUnits(first, dv);
  if (selector & 64) qv4::uDVsetUnits(first, dv);
  (void)qv4::uDVgetValStr(dv);
  (void)qv4::uDVgetValStrFwPr(dv, precision, selector % 30);

  std::string name;
  qv4::uCDTstrToDV(name, qv4::uDVtoCDTstr("x", dv), twin);
  const qv4::DValRecord a = qv4::uDVgetRecord(dv);
  const qv4::DValRecord b = qv4::uDVgetRecord(twin);
  Check(name == "x");
  Check(SameReal(a.mks, b.mks) && SameReal(a.val, b.val) && SameReal(a.factor, b.factor));
  Check(SameReal(a.minMKS, b.minMKS) && SameReal(a.maxMKS, b.maxMKS));
  Check(a.formulaic == b.formulaic && a.hasMin == b.hasMin && a.hasMax == b.hasMax);
  Check(a.width == b.width && a.places == b.places && a.sigDigits == b.sigDigits);
  Check(a.valText == b.valText && a.units == b.units);
  qv4::uDVkill(dv);
  qv4::uDVkill(twin);
  return 0;
}
