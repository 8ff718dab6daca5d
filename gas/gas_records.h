// Text records of a mixture (GMIX, module GAS1) and of a generic gas (GGAS, module
// GAS2), embedded in the sizing file. A record holds the inputs that rebuild the
// object and, for people and other tools, every computed property in MKS and US
// units; the readers take back only the inputs and recompute the rest.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "gas/generic_gas.h"
#include "gas/mixture.h"
#include "values/record_lines.h"

namespace qv4 {

// Checks a caller adds to the values a record reader takes in (the sizing file: the
// ranges of the job's entries). Each gives the problem sentence, or empty for a value
// it accepts; an empty function accepts everything.
struct RecordChecks {
  using Check = std::function<std::string(double)>;
  Check baseTemperature, basePressure, flowingTemperature, flowingPressure;
  Check fraction;                                   // each raw mole fraction
  Check criticalTemperature, criticalPressure, acentricFactor, molarMass;  // generic gas
};

// The US value of a property given in MKS (the record's unit pairs).
double PropertyToUS(PropTag tag, double mks);

// Everything a mixture record gives back: the inputs that rebuild the mixture.
struct MixInputs {
  double tbase = 0.0, pbase = 0.0;
  ZMethod zMethod{};
  HMethod hMethod{};
  GasDataSource dataSource{};
  bool zRounding = false, wetBasis = false, htcOverride = false, thermoEnable = false;
  double htc = 0.0;  // the heating values' temperature, when htcOverride
  SgergRefTP referenceCode{};
  std::string name;
  Slate raw{};
  GrossBlock gross{};
  double flowingT = 0.0, flowingP = 0.0;
  ReferenceBlock reference{};
};

// Everything a generic-gas record gives back.
struct GasInputs {
  std::array<std::string, 9> texts;  // symbol, CAS, ISO, name, formulae, synonyms, EOS name, thermo
  GasZMethod zMethod{};
  IdealBlock ideal{};
  double baseT = 0.0, baseP = 0.0, flowingT = 0.0, flowingP = 0.0;
};

// Writes the GMIX record; false (nothing written) when the mixture is not valid. The
// computed blocks are written as they stand: see SettleMix.
bool WriteMixCSV(Mix mix, std::ostream& out);
// Computes a mixture's blocks again from its inputs: every block at the base conditions,
// then the flowing block (with the thermo block, the Omens and the equation of state's
// work area) at p (Pa), t (K), evaluated last. The record written after it depends only
// on the inputs and that point, not on what was evaluated before.
void SettleMix(Mix mix, double p, double t);
// Reads the next GMIX record: its structure, names, lists and numbers, a Z method that
// is installed, base conditions inside the air correlation's range, fractions that are
// not negative, and the caller's checks. Nothing changes; the problem says where a
// record is refused.
ReadOutcome ParseMixRecord(RecordLines& lines, MixInputs& inputs, const RecordChecks& checks = {});
// Rebuilds an existing mixture from read inputs (base, slate and the saved flowing point).
void ApplyMixRecord(const MixInputs& inputs, Mix mix);
// Both steps on a stream; the mixture changes only when the record is read whole.
ReadOutcome ReadMixCSV(Mix mix, std::istream& in);

// Writes the GGAS record; false (nothing written) when the gas is not valid.
bool WriteGasCSV(GGas gas, std::ostream& out);
// The same for a generic gas: air, base and normal blocks again, then the flowing block at p, t.
void SettleGas(GGas gas, double p, double t);
// Reads the next GGAS record: structure, names, numbers, an equation this program
// evaluates, positive critical values, molar mass and viscosity, and the caller's checks.
ReadOutcome ParseGasRecord(RecordLines& lines, GasInputs& inputs, const RecordChecks& checks = {});
void ApplyGasRecord(const GasInputs& inputs, GGas gas);
ReadOutcome GasReadCSV(GGas gas, std::istream& in);

}  // namespace qv4
