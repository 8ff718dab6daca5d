// Module GAS2: a generic gas known only by its critical temperature, critical pressure,
// acentric factor and molar mass, with base, normal and flowing properties by the
// Peng-Robinson equation and dry air at base conditions for the relative density.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gas/mixture.h"

namespace qv4 {

// Equation of state of a generic gas; only Peng-Robinson (and the ideal-gas law) is evaluated.
enum class GasZMethod : int { ZIdeal, ZPengR, ZRKwong, ZRKwongWA, ZSkatz, ZSkatzWA, ZOther };
inline constexpr int kGasZMethodCount = 7;
// Display names, "|"-separated, item n for method n.
extern const char kGasZMethodTexts[];

inline constexpr std::uint32_t kGGasValidityWord = 0x2345;

// Generic-gas warnings: texts of the 16 bits, each ending in ",".
extern const char* const kGasOmenTexts[16];
std::string GasOmensText(Omens omens);

struct GGasRecord {
  std::uint32_t validity = 0;
  char version = '\0';
  std::array<char, 32> symbol{};
  std::array<char, 32> formula{};
  std::array<char, 32> cas{};
  std::array<char, 32> iso{};
  std::array<char, 64> name{};
  std::array<char, 64> structure{};
  std::array<char, 64> synonyms{};
  std::array<char, 32> eos_name{};  // display name of the Z method
  std::array<char, 32> thermo_text{};
  bool ideal_changed = false;
  bool base_changed = false;
  bool flowing_recompute = false;
  IdealBlock ideal{};
  StateBlock air{};
  StateBlock base{};
  StateBlock normal{};
  StateBlock flowing{};
  ThermoBlock thermo{};  // never filled
  Omens omens = 0;
  GasZMethod z_method{};
};

// Handle of a generic gas: registry slot and generation; a released handle reads as
// invalid without touching released memory. The default handle is never valid.
struct GGas {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const GGas&, const GGas&) = default;
};

// The record of a valid handle, or nullptr (for the record reader and writer).
GGasRecord* GasData(GGas gas);

// Base codes: 0 60 F and 14.73 psia, 1 288.15 K, 2 293.15 K, 3 273.15 K (101325 Pa);
// any other code as 0. The new gas describes nitrogen.
GGas GasNew(GasZMethod method, int base_code, std::string_view name);
void GasKill(GGas gas);
// A new gas holding a copy of gas's record: reading properties of the copy leaves gas as
// it was. Released with GasKill; "GAS2.GasCopy() invalid gas" for a dead handle.
GGas GasCopy(GGas gas);
void GasSetIdeal(double value, PropTag tag, GGas gas);  // tags 0-7
void GasSetTbase(double t, GGas gas);
void GasSetPbase(double p, GGas gas);
void GasSetZmethod(GasZMethod method, GGas gas);
void GasSetName(std::string_view name, GGas gas);  // up to 64 characters
std::string GasGetName(GGas gas);
// which: 0 symbol, 1 molecular formula, 2 structural formula, 3 CAS number, 4 ISO number,
// 5 name, 6 synonyms; empty for another value.
std::string GasGetIdentifier(int which, GGas gas);
GasZMethod GasGetZmethod(GGas gas);
std::string GasGetZmethodText(GGas gas);
double GasGetIdeal(PropTag tag, GGas gas);  // tags 0-7
double GasGetBase(PropTag tag, GGas gas);   // tags 17-23
// Tags 17-23 at P (Pa), T (K); the last point is kept and compared exactly.
double GetGasFlowing(PropTag tag, double p, double t, GGas gas);

struct GasOmens {
  Omens omens;
  bool any;
};
GasOmens GasGetOmens(GGas gas);
void GasUpdate(GGas gas);

// Fills Z, mD, RHO, Mut and kI of a block whose Tt and Pp are set; false when the
// equation did not converge.
bool UpdateGasProperties(StateBlock& block, GasZMethod method, const IdealBlock& ideal);

}  // namespace qv4
