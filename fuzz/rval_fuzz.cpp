// Feeds arbitrary text to the RVal text readers: typed values in each kind and the
// comma-delimited form (CDTstrToRV). Afterwards the RVal's own text form must read
// back into a twin with the same fields. InternalError is an allowed outcome of the
// text-form reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "values/internal_error.h"
#include "values/rval.h"

using qv4::fuzz::Check;
using qv4::fuzz::SameReal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  qv4::RVal rv = qv4::RVinit(0.5, qv4::IOMode::fINOUT);
  qv4::RVal twin = qv4::RVinit(0.0, qv4::IOMode::fIN);
  switch (selector % 4) {
    case 1: qv4::RVsetToPercent(rv); break;
    case 2: qv4::RVsetToPartsPerMillion(rv); break;
    case 3: qv4::RVsetToTime(rv); break;
    default: break;
  }
  if (selector & 4) {
    qv4::RVsetMinLimit(0.0, rv);
    qv4::RVsetMaxLimit(1.0, rv);
  }
  if (selector & 8) qv4::RVsetPrecision((selector >> 4) % 8, rv);

  if (selector & 128) {
    std::string name;
    try {
      qv4::CDTstrToRV(name, text, rv);
    } catch (const qv4::InternalError&) {
    }
  }
  bool changed = false;
  qv4::RVsetValStr(text, rv);
  qv4::RVsetValStrDelta(changed, text, rv);
  double seconds = 0.0;
  qv4::DHMSToSeconds(text, seconds);
  (void)qv4::RVgetValStrFwPr(rv, selector % 9, selector % 23);
  (void)qv4::RVgetSciStr(rv);

  std::string name;
  qv4::CDTstrToRV(name, qv4::RVtoCDTstr("x", rv), twin);
  const qv4::RValRecord a = qv4::RVgetRecord(rv);
  const qv4::RValRecord b = qv4::RVgetRecord(twin);
  Check(name == "x");
  Check(SameReal(a.value, b.value) && SameReal(a.min, b.min) && SameReal(a.max, b.max));
  Check(a.valText == b.valText && a.hasMin == b.hasMin && a.hasMax == b.hasMax);
  Check(a.width == b.width && a.places == b.places);
  qv4::RVkill(rv);
  qv4::RVkill(twin);
  return 0;
}
