// The generic-gas record reader on arbitrary bytes: a refusal naming the field, or a
// gas whose own record reads back. Never an InternalError or a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "gas/gas_records.h"
#include "sizing/sizing_state.h"
#include "values/internal_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (qv4::InitSizing(), true);
  (void)ready;
  using qv4::fuzz::Check;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const qv4::ReadOutcome read = qv4::GasReadCSV(qv4::Job().GenGas, in);
    if (!read) {
      Check(!read.problem.field.empty() && !read.problem.what.empty());
      return 0;
    }
    std::stringstream record;
    Check(qv4::WriteGasCSV(qv4::Job().GenGas, record));
    Check(static_cast<bool>(qv4::GasReadCSV(qv4::Job().GenGas, record)));
  } catch (const qv4::InternalError&) {
    Check(false);
  }
  return 0;
}
