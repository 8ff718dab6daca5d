// Checks of the fuzz harnesses: a failed check stops the run as a crash, so the fuzzer
// keeps the input.
#pragma once

#include <cmath>
#include <cstring>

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

}  // namespace qv4::fuzz
