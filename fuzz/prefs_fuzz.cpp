// The user preferences loader and the window record on arbitrary bytes: a result,
// never an InternalError or a crash.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/prefs_files.h"
#include "fuzz_check.h"
#include "sizing/sizing_state.h"
#include "values/internal_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (qv4::InitSizing(), true);
  (void)ready;
  try {
    const qv4::LoadResult result = qv4::LoadUserPrefsImage(qv4::Job(), std::span<const std::uint8_t>(data, size));
    qv4::fuzz::Check(result.ok || !result.message.empty());
  } catch (const qv4::InternalError&) {
    qv4::fuzz::Check(false);
  }
  if (size >= qv4::kWindowFileSize) {
    const qv4::WindowPrefs w = qv4::DecodeWindowPrefs(std::span<const std::uint8_t, qv4::kWindowFileSize>(data, qv4::kWindowFileSize));
    (void)qv4::LastUsedFolder(w);
  }
  return 0;
}
