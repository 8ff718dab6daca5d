// The sizing-file loader on arbitrary bytes: a refusal with a message, or a job whose
// own file loads back and saves as the same bytes. Never an InternalError, a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "files/sizing_file.h"
#include "fuzz_check.h"
#include "sizing/sizing_state.h"
#include "values/internal_error.h"

namespace {

using qv4::fuzz::Check;

std::string Saved() {
  std::ostringstream out;
  Check(qv4::WriteSizingFile(qv4::Job(), out));
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (qv4::InitSizing(), true);
  (void)ready;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const qv4::LoadResult result = qv4::LoadSizingStream(qv4::Job(), in, "fuzz");
    if (!result) {
      Check(!result.message.empty());
      return 0;
    }
    const std::string first = Saved();
    std::istringstream again(first);
    Check(static_cast<bool>(qv4::LoadSizingStream(qv4::Job(), again, "again")));
    Check(Saved() == first);
  } catch (const qv4::InternalError&) {
    Check(false);
  }
  return 0;
}
