// Expands arbitrary formats with a fixed list of arguments of every kind, into an
// unlimited text and into small fixed capacities; nothing may overrun.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "values/fmt.h"
#include "values/internal_error.h"

namespace {

struct Probe {
  int tag;
};
bool WriteProbe(const void* object, const qv4::FmtSpec& spec, std::string& text) {
  if (spec.conversion == 'c') return false;
  text.assign(static_cast<std::size_t>(spec.width % 7), static_cast<char>('a' + static_cast<const Probe*>(object)->tag));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t capacity = data[0];
  const std::string_view format(reinterpret_cast<const char*>(data) + 1, size - 1);
  const char field[4] = {'a', 'b', 'c', 'd'};  // no terminator
  const std::string name = "methane";
  const Probe probe{3};
  const std::array<qv4::FmtArg, 12> args{
      qv4::MakeFmtArg(std::int32_t{-7}), qv4::MakeFmtArg(std::uint8_t{200}),
      qv4::MakeFmtArg(std::numeric_limits<std::uint64_t>::max()), qv4::MakeFmtArg(14.696),
      qv4::MakeFmtArg(-1.5e-7f), qv4::MakeFmtArg(true), qv4::MakeFmtArg('x'),
      qv4::MakeFmtArg(name), qv4::MakeFmtArg(field), qv4::MakeFmtArg(std::nan("")),
      qv4::MakeFmtArg(std::numeric_limits<std::int64_t>::min()),
      qv4::FmtCustomArg(WriteProbe, &probe)};
  try {
    std::string out;
    qv4::FmtExpand(args, format, out);
    qv4::FmtExpand(args, format, out, capacity);
    if (out.size() > capacity) std::abort();
    char small[9];
    qv4::FmtToStr(small, format, -7, 14.696, field, 'x', false);
  } catch (const qv4::InternalError&) {
  }
  return 0;
}
