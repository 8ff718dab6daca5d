// User preferences: the second program-wide record beside the job. Display units,
// unit system, reference conditions, the unit converter's last entries, the
// preparer's name, the range-alert switch and the meter models allowed for
// selection. The preference files read and write this record; the engine reads
// IncludeMeters and RangeAlerts, the report UserName, the data sheet its paper.
#pragma once

#include <cstdint>
#include <string>

#include "sizing/sizing_types.h"

namespace qv4 {

// The paper the data sheet is printed on: the one of the user's locale (A4 or Letter),
// or one chosen on the Prefs page.
enum class PaperSize : std::uint8_t { FromLocale = 0, A4 = 1, Letter = 2 };

struct UPrefsRecord {
  static constexpr std::size_t kConvValueLen = 31;   // converter values, as typed
  static constexpr std::size_t kUnitLen = 83;        // every unit text
  static constexpr std::size_t kUserNameLen = 64;

  char formatMark = 'a';
  std::string convValue1 = "14.696";
  std::string convValue2 = "101.325353";
  std::string convUnit1 = "psi";
  std::string convUnit2 = "kpa";
  std::uint32_t unitSystem = 0;  // 0 US, 1 SI preferred metric, 2 common metric, 3 MKS base
  std::string tempUnit = "F";
  std::string pressureUnit = "psi";
  std::string densityUnit = "kg/ft3";
  std::string volumeFlowUnit = "ft3/min";
  std::string massFlowUnit = "lbm/hr";
  std::string velocityUnit = "ft/sec";
  std::string pressureLossUnit = "inwc";
  double baseTemperatureK = 288.70555555555995;   // 60 F
  double basePressurePa = 101559.77492837001;     // 14.73 psia
  double atmosphericPressurePa = 101325.0;
  std::string UserName = "your name here";
  bool RangeAlerts = true;
  PaperSize paper = PaperSize::FromLocale;
  std::uint64_t IncludeMeters = kAllMeters;

  static constexpr std::uint64_t kAllMeters = (MeterBit(kLastMeter) << 1) - 1;  // every catalogue row
};

// The one preference record of the program.
UPrefsRecord& UPrefs();

// Restores every field to its default.
void SetDefaultPrefs();

}  // namespace qv4
