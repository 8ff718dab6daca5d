// The user preferences loader and the window record on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/prefs_files.h"
#include "sizing/sizing_state.h"
#include "values/internal_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (qv4::InitSizing(), true);
  (void)ready;
  try {
    qv4::LoadUserPrefsImage(std::span<const std::uint8_t>(data, size));
  } catch (const qv4::InternalError&) {
  }
  if (size >= qv4::kWindowFileSize) {
    const qv4::WindowPrefs w = qv4::DecodeWindowPrefs(std::span<const std::uint8_t, qv4::kWindowFileSize>(data, qv4::kWindowFileSize));
    (void)qv4::LastUsedFolder(w);
  }
  return 0;
}
