// Feeds arbitrary text to the expression evaluator in both modes, with and without
// the built-in variable store. Evaluate must never raise, crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "values/evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the mode and the hooks; the rest is the expression.
  const std::uint8_t selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (selector & 2) {
    qv4::SetEvalHooks(qv4::EvalLetterStore, qv4::EvalLetterLookup);
  } else {
    qv4::SetEvalHooks(qv4::EvalNoStore, qv4::EvalNoLookup);
  }
  qv4::EvalError code = qv4::EvalError::ok;
  double result = 0.0;
  qv4::Evaluate(code, result, (selector & 1) != 0, text);
  (void)qv4::EvalErrorText(code);
  return 0;
}
