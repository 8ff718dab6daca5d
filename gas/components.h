// Gas components: the 29-component slate order, identity table, lumping into the
// 21 equation-of-state species, fixed per-component data, and the per-source
// critical data, molar masses and gross heating values.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv4 {

// The order of every slate in the system.
enum class Component : int {
  C1, N2, CO2, C2, C3, H2O, H2S, H2, CO, O2, iC4, nC4, iC5, nC5, nC6, nC7, nC8, nC9, nC10,
  He, Ar, neoC5, iC6, m3C5, neoC6, biIsP, C2H4, C3H6, CH3OH
};

inline constexpr int kComponentCount = 29;
inline constexpr int kSpeciesCount = 21;

using Slate = std::array<double, kComponentCount>;
using PresentFlags = std::array<bool, kComponentCount>;
using SpeciesFractions = std::array<double, kSpeciesCount>;

constexpr int Index(Component c) { return static_cast<int>(c); }

// Identifier and name lists: item n is the text of component n; each item ends in ",".
extern const char kComponentSymbols[];
extern const char kComponentNames[];

// Rows separated by ";", fields by "|": symbol, formula, structural formula, CAS number,
// ISO 6976 number, name, synonyms.
extern const char ComponentTable[];

// One field (0-6) of a component's row of ComponentTable; empty for a field out of range.
std::string ComponentField(Component component, int field);
std::string ComponentSymbol(Component component);
std::string ComponentName(Component component);

// Species lumping. Aga8Species order: C1 N2 CO2 C2 C3 H2O H2S H2 CO O2 iC4 nC4 iC5 nC5
// nC6 nC7 nC8 nC9 nC10 He Ar. GergSpecies order: kGergSpeciesNames.
extern const char kGergSpeciesNames[];
extern const std::array<int, kComponentCount> SlateToAga8Species;
extern const std::array<int, kComponentCount> SlateToGergSpecies;
// True where a component maps one-to-one onto a GERG species (rows 0-20).
extern const std::array<bool, kComponentCount> kGergOneToOne;

// A composition whose fractions are all 0 is no gas: readers refuse it with this text.
bool SlateIsAllZero(const Slate& slate);
inline constexpr const char* kAllZeroSlateProblem =
    "every mole fraction is 0: a gas needs at least one component above 0";

// A composition typed as text: "SYM=X,SYM=X,..." with component symbols (case ignored,
// blanks around items allowed) and mole fractions from 0 to 1, each component at most
// once, at least one above 0; components not named are 0. problem says what is wrong
// when refused.
struct SlateText {
  bool ok = false;
  Slate slate{};
  std::string problem;
};
SlateText ReadSlateText(std::string_view text);

// Adds each component's fraction to its target species; present where the sum > 0.
void LumpSlate(const Slate& slate, const std::array<int, kComponentCount>& map,
               SpeciesFractions& species, std::array<bool, kSpeciesCount>& present);

// Data that does not depend on the data source.
struct FixedComponentData {
  int carbon_atoms;
  int hydrogen_atoms;
  double cp0;           // ideal-gas molar heat capacity, J/(mol K); 1.03 is a placeholder
  double acentric;      // acentric factor
  double viscosity_cp;  // viscosity at 60 F, cP
};
extern const std::array<FixedComponentData, kComponentCount> kFixedComponentData;

// Dry air (mole fractions) and the Gulf Coast natural gas of AGA Report No. 8.
extern const Slate kAirSlate;
extern const Slate kDefaultNaturalGasSlate;

enum class GasDataSource : int;

// Per-source data of one component in the program's units: critical pressure in kPa,
// critical temperature in K, molar mass in kg/kmol, gross heating value in MJ/kg
// (mass-basis sources) or MJ/kmol (AGAcurrent, ISO6976n).
struct SourceComponentData {
  double pc_kpa;
  double tc_k;
  double molar_mass;
  double heating_value;
};
// Empty for GasDataTest and any value outside the sources.
std::optional<SourceComponentData> SourceData(GasDataSource source, Component component);
// True for the sources whose heating-value column is molar (AGAcurrent, ISO6976n).
bool HeatingColumnIsMolar(GasDataSource source);

}  // namespace qv4
