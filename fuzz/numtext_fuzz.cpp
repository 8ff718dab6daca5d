// Normalises arbitrary text as a typed number, reads it, and checks that the number
// texts of whatever was read stay readable and that 17 digits give the value back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "values/internal_error.h"
#include "values/numtext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int places = data[0] % 30;
  const int width = data[1] % 40;
  const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
  try {
    for (const bool dropZeros : {true, false}) {
      std::string text = input;
      qv4::TidyNumStr(dropZeros, text);
      if (text.empty()) std::abort();
      double x = 0;
      if (!qv4::StrToReal(text, x)) continue;
      std::string again = text;
      qv4::TidyNumStr(dropZeros, again);
      if (again != text) std::abort();  // a tidy number text stays as it is
      double back = 0;
      if (!qv4::StrToReal(qv4::FullForm(x, 17), back) || back != x) std::abort();
      for (const std::string& shown :
           {qv4::LRtoStr(places, width, x), qv4::LONGREALtoStr(places, x),
            qv4::EngForm(x, width), qv4::FixedForm(x, places)}) {
        double y = 0;
        if (!qv4::StrToReal(shown, y)) std::abort();
      }
      qv4::SecondsToDHMS(places, x);
    }
  } catch (const qv4::InternalError&) {
  }
  return 0;
}
