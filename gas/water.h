// Saturation pressure of water: IAPWS-IF97, region 4 (the saturation-pressure equation).
#pragma once

namespace qv4 {

inline constexpr double kWaterTripleT = 273.15;     // K, lower end of region 4 used here
inline constexpr double kWaterCriticalT = 647.096;  // K

// Saturation pressure in Pa. Temperatures outside 273.15-647.096 K are taken at the
// nearer end of that range.
double WaterSaturationPressure(double t);

}  // namespace qv4
