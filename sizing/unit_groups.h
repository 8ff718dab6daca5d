// Display-unit groups and unit systems: which job values share a display unit (the
// seven groups the Units page sets, each kept in one field of UPrefs), the units each
// group offers, and the four unit systems that set all groups at once together with
// the units of the critical properties and molar quantities. The Units page and the
// preference-file load both set units through these tables, so a value shows in the
// unit its group was given wherever the unit came from.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "sizing/prefs.h"
#include "sizing/sizing_state.h"

namespace qv4 {

// The groups in the order the Units page lists them.
enum class UnitGroup { StaticPressure, Temperature, Density, VolumeFlow, MassFlow, Velocity, PressureLoss };
inline constexpr int kUnitGroupCount = 7;

using JobDVal = DVal SizingState::*;

struct UnitGroupSpec {
  const char* name;                       // "Static pressure"
  std::span<const JobDVal> members;       // the first is the one checked
  std::span<const char* const> units;     // the units the page offers, in order
  const char* refusal;                    // the warning for a unit of another kind
  std::string UPrefsRecord::*prefsUnit;   // where UPrefs keeps the group's unit
};

// The seven groups, indexed by UnitGroup.
const UnitGroupSpec& UnitGroupOf(UnitGroup group);
std::span<const UnitGroup> UnitGroupsInListOrder();
// The order in which a whole set of units is applied: a unit system, and the
// preferences when loaded.
std::span<const UnitGroup> UnitGroupsInApplyOrder();

struct UnitSystemSpec {
  const char* name;                                     // "US inch-pound"
  std::array<const char*, kUnitGroupCount> groupUnit;  // indexed by UnitGroup
  const char* criticalTemperature;
  const char* criticalPressure;
  const char* molarMass;
  const char* molarDensity;
};
inline constexpr int kUnitSystemCount = 4;
// The four systems; item n is stored in UPrefs as unit system n.
std::span<const UnitSystemSpec> UnitSystems();

// Sets units on every value of the group in turn; false at the first refusal (the
// values after it keep their units). UPrefs is not touched.
bool SetGroupUnits(SizingState& s, UnitGroup group, std::string_view units);

// A unit chosen for a group: the first value of the group must take it, else nothing
// changes and the result is false; otherwise UPrefs keeps it and every other value of
// the group takes it too.
bool ChooseGroupUnit(SizingState& s, UnitGroup group, std::string_view units);

// The units of each group as UPrefs keeps them, set on the job's values group by group
// in apply order; false at the first refusal (nothing after it changes).
bool ApplyPrefsUnits(SizingState& s);

// Unit system n (0 to 3) becomes the stored system and is applied as one chain: the
// critical temperature and pressure, molar mass and molar density take the system's
// units, then group by group in apply order UPrefs keeps the group's unit and every
// value of the group takes it. False at the first refusal, after which nothing changes;
// a system number outside 0 to 3 changes nothing.
bool ApplyUnitSystem(SizingState& s, int system);

}  // namespace qv4
