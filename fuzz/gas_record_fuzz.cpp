// GasReadCSV on arbitrary bytes into the generic gas.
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
    qv4::GasReadCSV(qv4::Job().GenGas, in);
  } catch (const qv4::InternalError&) {
  }
  return 0;
}
