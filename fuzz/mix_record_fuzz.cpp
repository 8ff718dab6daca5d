// ReadMixCSV on arbitrary bytes into a GERG-2008 mixture.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "gas/gas_records.h"
#include "sizing/sizing_state.h"
#include "values/internal_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (qv4::InitSizing(), true);
  (void)ready;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    qv4::ReadMixCSV(qv4::Job().GasMix, in);
  } catch (const qv4::InternalError&) {
  }
  return 0;
}
