#include "sizing/unit_groups.h"

#include "values/dval.h"

namespace qv4 {

namespace {

using S = SizingState;

constexpr JobDVal kPressureValues[] = {&S::DV_PgMin, &S::DV_Pbase, &S::DV_Patm, &S::DV_PgMax,
                                       &S::DV_Pfmin, &S::DV_Pfmax, &S::DV_Pf,   &S::DV_Pwork};
constexpr JobDVal kTemperatureValues[] = {&S::DV_Tfmin, &S::DV_Tbase, &S::DV_Tfmax, &S::DV_Tf};
constexpr JobDVal kDensityValues[] = {&S::DV_Rhof, &S::DV_Rhob};
constexpr JobDVal kVolumeFlowValues[] = {&S::DV_Qbmin, &S::DV_qv,    &S::DV_Qbmax,
                                         &S::DV_Qb,    &S::DV_qvMin, &S::DV_qvMax};
constexpr JobDVal kMassFlowValues[] = {&S::DV_qm, &S::DV_qmMin, &S::DV_qmMax};
constexpr JobDVal kVelocityValues[] = {&S::DV_Vop, &S::DV_Vmin, &S::DV_Vmax, &S::DV_Vext};
constexpr JobDVal kPressureLossValues[] = {&S::DV_ppl};

constexpr const char* kPressureUnits[] = {"pa", "kpa", "mpa", "bar", "kgf/cm2", "psi", "atm"};
constexpr const char* kTemperatureUnits[] = {"K", "C", "F", "R"};
constexpr const char* kDensityUnits[] = {"kg/m3", "lbm/ft3"};
constexpr const char* kVolumeFlowUnits[] = {"m3/sec", "m3/min", "m3/hr",   "dam3/day", "ft3/sec",
                                            "ft3/min", "ft3/hr", "mcf/hr", "mcf/day",  "mmcf/day"};
constexpr const char* kMassFlowUnits[] = {"kg/sec", "kg/min", "kg/hr", "lbm/sec", "lbm/min", "lbm/hr"};
constexpr const char* kVelocityUnits[] = {"m/sec", "ft/sec", "mph"};
constexpr const char* kPressureLossUnits[] = {"pa", "kpa", "mmwc", "mbar", "inwc", "psi"};

// Indexed by UnitGroup.
const std::array<UnitGroupSpec, kUnitGroupCount> kGroups = {{
    {"Static pressure", kPressureValues, kPressureUnits,
     "Pressure units only, eg psi (pounds per square inch)", &UPrefsRecord::pressureUnit},
    {"Temperature", kTemperatureValues, kTemperatureUnits, "Temperature units only, eg F (Farenheit)",
     &UPrefsRecord::tempUnit},
    {"Density", kDensityValues, kDensityUnits, "Density units only, eg lbm/ft3", &UPrefsRecord::densityUnit},
    {"Volume Flowrate", kVolumeFlowValues, kVolumeFlowUnits, "Flow units only, eg ft3/sec (feet per second)",
     &UPrefsRecord::volumeFlowUnit},
    {"Mass Flowrate", kMassFlowValues, kMassFlowUnits,
     "Mass flow units only, eg lbm/min (pounds-mass per minute)", &UPrefsRecord::massFlowUnit},
    {"Velocity", kVelocityValues, kVelocityUnits, "Velocity units only, eg ft/sec (feet per second)",
     &UPrefsRecord::velocityUnit},
    {"Pressure loss", kPressureLossValues, kPressureLossUnits,
     "Pressure units only, eg inwc (inches water column)", &UPrefsRecord::pressureLossUnit},
}};

using G = UnitGroup;
constexpr UnitGroup kListOrder[] = {G::StaticPressure, G::Temperature, G::Density,     G::VolumeFlow,
                                    G::MassFlow,       G::Velocity,    G::PressureLoss};
constexpr UnitGroup kApplyOrder[] = {G::VolumeFlow, G::MassFlow,     G::Temperature, G::StaticPressure,
                                     G::Density,    G::PressureLoss, G::Velocity};

// Group units in list order: pressure, temperature, density, volume flow, mass flow,
// velocity, pressure loss.
constexpr UnitSystemSpec kSystems[kUnitSystemCount] = {
    {"US inch-pound", {"psi", "F", "lbm/ft3", "ft3/min", "lbm/min", "ft/sec", "inwc"}, "R", "psi",
     "lbm/lbmole", "lbmole/ft3"},
    {"SI preferred metric", {"kpa", "C", "kg/m3", "m3/hr", "kg/hr", "m/sec", "kpa"}, "K", "kpa", "kg/kmole",
     "kmole/m3"},
    {"Common metric", {"bar", "C", "kg/m3", "m3/hr", "kg/hr", "m/sec", "mbar"}, "K", "kpa", "kg/kmole",
     "kmole/m3"},
    {"MKS base metric", {"pa", "K", "kg/m3", "m3/sec", "kg/sec", "m/sec", "pa"}, "K", "pa", "kg/kmole",
     "kmole/m3"},
};

bool SetOthers(SizingState& s, const UnitGroupSpec& spec, std::string_view units) {
  for (std::size_t i = 1; i < spec.members.size(); ++i)
    if (!uDVsetUnits(units, s.*spec.members[i])) return false;
  return true;
}

// UPrefs keeps the group's unit, then every value of the group takes it.
bool KeepAndSet(SizingState& s, UnitGroup group, std::string_view units) {
  UPrefs().*UnitGroupOf(group).prefsUnit = std::string(units);
  return SetGroupUnits(s, group, units);
}

}  // namespace

const UnitGroupSpec& UnitGroupOf(UnitGroup group) { return kGroups[static_cast<std::size_t>(group)]; }

std::span<const UnitGroup> UnitGroupsInListOrder() { return kListOrder; }
std::span<const UnitGroup> UnitGroupsInApplyOrder() { return kApplyOrder; }
std::span<const UnitSystemSpec> UnitSystems() { return kSystems; }

bool SetGroupUnits(SizingState& s, UnitGroup group, std::string_view units) {
  const UnitGroupSpec& spec = UnitGroupOf(group);
  return uDVsetUnits(units, s.*spec.members[0]) && SetOthers(s, spec, units);
}

bool ChooseGroupUnit(SizingState& s, UnitGroup group, std::string_view units) {
  const UnitGroupSpec& spec = UnitGroupOf(group);
  if (!uDVsetUnits(units, s.*spec.members[0])) return false;
  UPrefs().*spec.prefsUnit = std::string(units);
  return SetOthers(s, spec, units);
}

bool ApplyPrefsUnits(SizingState& s) {
  for (UnitGroup group : kApplyOrder)
    if (!SetGroupUnits(s, group, UPrefs().*UnitGroupOf(group).prefsUnit)) return false;
  return true;
}

bool ApplyUnitSystem(SizingState& s, int system) {
  if (system < 0 || system >= kUnitSystemCount) return false;
  const UnitSystemSpec& spec = kSystems[system];
  UPrefs().unitSystem = static_cast<std::uint32_t>(system);
  if (!uDVsetUnits(spec.criticalTemperature, s.DV_Tc) || !uDVsetUnits(spec.criticalPressure, s.DV_Pc) ||
      !uDVsetUnits(spec.molarMass, s.DV_Mr) || !uDVsetUnits(spec.molarDensity, s.DV_Md))
    return false;
  for (UnitGroup group : kApplyOrder)
    if (!KeepAndSet(s, group, spec.groupUnit[static_cast<std::size_t>(group)])) return false;
  return true;
}

}  // namespace qv4
