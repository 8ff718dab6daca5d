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

namespace qv4 {

// Longest line the record readers keep; the rest of a longer line is skipped.
inline constexpr std::size_t kRecordLineMax = 1024;

// The lines of a file being read, counted, so that a reader can say where it stopped.
// The sizing file hands the same counter on to the gas records it embeds. The text is
// read whole first (at most kRecordTextMax bytes; Oversized() tells a longer input).
class RecordLines {
public:
  explicit RecordLines(std::string_view text) : text_(text) {}
  explicit RecordLines(std::istream& in);
  // Reads the next line (CR LF or LF ends it, a final CR is dropped, characters beyond
  // capacity are skipped); false (and an empty line) at the end of the input.
  bool Next(std::size_t capacity = kRecordLineMax);
  const std::string& Line() const { return line_; }
  int Number() const { return number_; }  // of the current line, from 1
  bool Ended() const { return ended_; }
  bool Oversized() const { return oversized_; }
  bool Unreadable() const { return unreadable_; }  // reading the stream failed

private:
  std::string owned_;
  std::string_view text_;
  std::size_t at_ = 0;
  std::string line_;
  int number_ = 0;
  bool ended_ = false;
  bool oversized_ = false;
  bool unreadable_ = false;
};

// The longest input the line reader takes: far above any sizing file.
inline constexpr std::size_t kRecordTextMax = 16u << 20;

// Where and why reading stopped: the line (0 when the input ended), the field being
// read and what is wrong with it.
struct ReadProblem {
  int line = 0;
  std::string field;
  std::string what;
};

// The outcome of reading a record or a file: ok, or the problem.
struct ReadOutcome {
  bool ok = true;
  ReadProblem problem;
  explicit operator bool() const { return ok; }
  static ReadOutcome Failed(int line, std::string field, std::string what) {
    return {false, {line, std::move(field), std::move(what)}};
  }
};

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
