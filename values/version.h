// The program's version, written here only: the sizing file's Version line, the
// report's footer, the title picture, `qv4cli --version` and the build (CMakeLists.txt
// reads it from this line) all take it from here. The build also reads the day the
// version was made, for the package's change log and the software centres' list of
// releases.
#pragma once

#include <string_view>

namespace qv4 {

inline constexpr std::string_view kProgramVersion = "4.0.4.3";
inline constexpr std::string_view kProgramReleaseDate = "2026-12-14";

}  // namespace qv4
