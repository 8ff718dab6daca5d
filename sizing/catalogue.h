// The meter catalogue: the maker's linear gas meters, 39 constant rows indexed by
// cMeter (turbine families Korvel and Trevo, ultrasonic family Ulmar), their family
// limits, the flows and velocities read from a row, and the catalogue texts of the
// Meter page and the report. All values SI; the rows keep their printed units.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sizing/catalogue_table.h"
#include "sizing/sizing_types.h"

namespace qv4 {

// One catalogue row in SI. Turbines: r1 bore (m), r2/r3/r4 minimum, maximum and
// extended maximum actual flow (m³/s), K pulses per m³, Kp pressure-loss coefficient
// (Pa per kg/m³·(m³/s)²), PPR pulses per rotor revolution. Ultrasonic: r1/r2/r3
// minimum, maximum and extended velocity (m/s), SonicPipeSize the spool's NPS index.
struct MeterSpec {
  std::string_view name;  // up to 31 characters
  std::string_view size;  // up to 31 characters, starting with a blank
  std::uint8_t IsSonic = 0;
  std::uint8_t SonicPipeSize = 0;
  double r1 = 0, r2 = 0, r3 = 0, r4 = 0;
  double K = 0;
  double Kp = 0;
  std::uint32_t PPR = 0;
};

// The row of meter m as printed, and in SI; a value outside 0 ... 38 raises InternalError.
const CatalogueRow& CatalogueRowOf(cMeter m);
MeterSpec GetMeterSpec(cMeter m);

MeterFamily FamilyOf(cMeter m);
bool IsTrevo(cMeter m);
bool IsKorvel(cMeter m);
bool IsTurbine(cMeter m);  // Trevo or Korvel, values 1 ... 25
bool IsUlmar(cMeter m);    // values 27 ... 38
bool IsSonic(cMeter m);    // the row's IsSonic column
// "No meter" (0) or "No sonic" (26): the family's place when no meter is chosen.
inline bool IsPlaceholder(cMeter m) { return m == kNoMeter || m == kNoSonic; }

// Limits of a family, SI. Ulmar has no body rating (its spool pressure comes from
// the pipe rules); MeterFamily::None has no limits at all (all zero).
struct FamilyLimits {
  double minDensity = 0;      // kg/m³
  double maxTemperature = 0;  // K
  double minTemperature = 0;  // K
  double bodyPressure = 0;    // Pa
  bool bodyRated = false;
};
FamilyLimits LimitsOf(MeterFamily family);

// Flow area of meter m: the turbine bore, or the inside of the ultrasonic spool of
// the given schedule and material; 0 for the rows without a model and for a spool
// without pipe data.
double MeterArea(cMeter m, cPipeSchedule schedule, cPipeMaterial material);

// Actual flows, m³/s, at gas density rho (kg/m³). A Korvel minimum is rated at
// 1 lb/ft³ and grows as the density falls (infinite for rho <= 0).
double MinActualFlow(double rho, cMeter m, cPipeSchedule schedule, cPipeMaterial material);
double MaxActualFlow(cMeter m, cPipeSchedule schedule, cPipeMaterial material);
double ExtActualFlow(cMeter m, cPipeSchedule schedule, cPipeMaterial material);
// Velocity of actual flow qv through the bore or spool, m/s; 0 without an area.
double MeterVelocity(double qv, cMeter m, cPipeSchedule schedule, cPipeMaterial material);

// A display unit: SI value per display unit, and its text.
struct DisplayUnit {
  double factor = 1.0;
  std::string_view text;
};

// Inputs of the Meter page's catalogue texts, taken from the job.
struct MeterSpecsInput {
  cMeter meter{};
  std::string_view endConnectionText;  // unqualified end-connection text
  std::string_view scheduleText;       // text of the current schedule
  std::string_view tubeIdText;         // DV_TubeID as shown
  std::string_view tubeIdUnitText;
  double tubeId = 0;                   // DV_TubeID, m
  DisplayUnit flow;                    // of DV_qvMin
  DisplayUnit velocity;                // of DV_Vmin
  DisplayUnit density;                 // of DV_Rhof
};

// The thirteen texts of GetMeterSpecs, each at most 30 characters; "--" where
// nothing applies.
struct MeterSpecTexts {
  std::string endConnection, schedule, tubeId, size, minDensity;
  std::string minFlow, minVelocity, maxFlow, maxVelocity, extFlow, extVelocity;
  std::string kFactor, pulsesPerRev;
};
inline constexpr std::size_t kMeterSpecTextCapacity = 30;

MeterSpecTexts GetMeterSpecs(const MeterSpecsInput& in);

// "<min> to <max> ft3/min (actual)" with rho the flowing density at minimum
// pressure and maximum temperature, and its two numbers apart.
inline constexpr std::string_view kFlowRangeUnits = "ft3/min (actual)";
struct FlowRangeNumbers {
  std::string low, high;
};
FlowRangeNumbers FlowRangeTexts(double rho, cMeter m, cPipeSchedule schedule, cPipeMaterial material);
std::string FlowRangeText(double rho, cMeter m, cPipeSchedule schedule, cPipeMaterial material);
// K factor in pulses per ft³ ("3350.0 pulses/ft3"), or "n/a" for an ultrasonic meter;
// and its number alone.
inline constexpr std::string_view kKFactorUnits = "pulses/ft3";
std::string KText(cMeter m);
std::string KNumberText(cMeter m);
// Flow, frequency and rotor speed at the maximum flow of a turbine, the flow in the
// display unit of the base-flow range ("at 50.0 actual ft3/min,2791.7 Hz, 27916.7 R.P.M. ");
// empty for other meters. The three numbers apart; none for other meters.
struct RatingNumbers {
  std::string flow, frequency, rpm;
};
std::optional<RatingNumbers> RatingTextParts(cMeter m, const DisplayUnit& flow);
std::string RatingTexts(cMeter m, const DisplayUnit& flow);
// The minimum gas density of the meter's family in a display unit ("%8.3r %s").
std::string MinDensityText(cMeter m, const DisplayUnit& density);

}  // namespace qv4
