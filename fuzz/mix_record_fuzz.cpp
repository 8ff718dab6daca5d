// The mixture record reader on arbitrary bytes: a refusal naming the field, or a
// mixture whose own record reads back. Never an InternalError or a crash.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

#include "fuzz_check.h"
#include "gas/gas_records.h"
#include "sizing/sizing_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (qv4::InitSizing(), true);
  (void)ready;
  qv4::fuzz::CheckRecordReadBack(
      data, size, [](std::istream& in) { return qv4::ReadMixCSV(qv4::Job().GasMix, in); },
      [](std::ostream& out) { return qv4::WriteMixCSV(qv4::Job().GasMix, out); });
  return 0;
}
