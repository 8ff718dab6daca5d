// Checks of the fuzz harnesses: a failed check stops the run as a crash, so the fuzzer
// keeps the input.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "gas/gas_records.h"
#include "values/internal_error.h"

namespace qv4::fuzz {

// Whether b, read back, is the written a: the same bits or both zero; a written
// infinity may read back as any value that is not finite, a written NaN as anything.
inline bool SameReal(double a, double b) {
  if (!std::isfinite(a)) return !std::isfinite(b) || std::isnan(a);
  return std::memcmp(&a, &b, sizeof a) == 0 || (a == 0.0 && b == 0.0);
}

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A record reader on arbitrary bytes: a refusal that names the field and says why, or
// a record whose own text reads back. An InternalError is a failure.
template <typename Read, typename Write>
void CheckRecordReadBack(const std::uint8_t* data, std::size_t size, Read read, Write write) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const ReadOutcome outcome = read(in);
    if (!outcome) {
      Check(!outcome.problem.field.empty() && !outcome.problem.what.empty());
      return;
    }
    std::stringstream record;
    Check(write(record));
    Check(static_cast<bool>(read(record)));
  } catch (const InternalError&) {
    Check(false);
  }
}

}  // namespace qv4::fuzz
