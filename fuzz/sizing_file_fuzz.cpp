// LoadQV4file on arbitrary bytes: a result or the program's InternalError, never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "files/sizing_file.h"
#include "sizing/sizing_state.h"
#include "values/internal_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (qv4::InitSizing(), true);
  (void)ready;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    qv4::LoadSizingStream(in);
  } catch (const qv4::InternalError&) {
  }
  return 0;
}
