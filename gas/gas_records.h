// Text records of a mixture (GMIX, module GAS1) and of a generic gas (GGAS, module
// GAS2), embedded in the sizing file. A record holds the inputs that rebuild the
// object and, for people and other tools, every computed property in MKS and US
// units; the readers take back only the inputs and recompute the rest.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "gas/generic_gas.h"
#include "gas/mixture.h"

namespace qv4 {

// Longest line the record readers keep; the rest of a longer line is skipped.
inline constexpr std::size_t kRecordLineMax = 1024;

// Reads one line of at most capacity characters (CR LF, LF or end of file ends it; a
// final CR is dropped; characters beyond capacity are read and discarded). False at
// end of file when nothing was read.
bool ReadRecordLine(std::istream& in, std::string& line, std::size_t capacity = kRecordLineMax);

// The US value of a property given in MKS (the record's unit pairs).
double PropertyToUS(PropTag tag, double mks);

// Writes the GMIX record; false (nothing written) when the mixture is not valid.
bool WriteMixCSV(Mix mix, std::ostream& out);
// Rebuilds an existing mixture from the next GMIX record. Raises InternalError for a
// missing section, a Z method that is unknown or not installed, or a values-line field
// outside its list. False when a number did not convert (that value is left as it was).
bool ReadMixCSV(Mix mix, std::istream& in);

// Writes the GGAS record; false (nothing written) when the gas is not valid.
bool WriteGasCSV(GGas gas, std::ostream& out);
// Rebuilds an existing generic gas from the next GGAS record. Raises InternalError for
// a missing section or an unknown Z-method name. False when a number did not convert.
bool GasReadCSV(GGas gas, std::istream& in);

}  // namespace qv4
