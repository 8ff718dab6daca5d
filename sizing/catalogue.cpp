#include "sizing/catalogue.h"

#include <array>
#include <cmath>
#include <limits>

#include "sizing/pipe_data.h"
#include "values/dval.h"
#include "values/fmt.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/unit_factors.h"

namespace qv4 {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Turbine rows and the two rows without a model, as printed: bore in inches, flows
// in actual ft³/min, K in pulses per ft³, Kp in Pa per (kg/m³·(m³/s)²).
struct TurbineRow {
  int value;
  std::string_view name, size;
  double boreIn, minAcfm, maxAcfm, extAcfm, kPerFt3, Kp;
  std::uint32_t ppr;
};
constexpr std::array<TurbineRow, MeterValue(kNoSonic) + 1> kTurbineRows = {{
    {0, "No meter", " ", 0, 0, 0, 0, 0, 0, 0},
    {1, "Trevo ball bearing", " 7/8 inch", 0.602, 0.6, 6, 6, 17580, 0, 6},
    {2, "Korvel T10", " 3/4 inch", 0.656, 0.7, 6.7, 7.4, 21600, 1371886.1060826248, 6},
    {3, "Trevo ball bearing", " 1 inch", 0.875, 1, 10, 11, 6882, 0, 6},
    {4, "Korvel T11", " 1 inch", 0.875, 1.5, 15, 17, 10700, 4844177.1469952, 6},
    {5, "Korvel T12", " 1 inch", 0.875, 1.8, 22, 24, 7400, 3406062.056481, 6},
    {6, "Trevo ball bearing", " 1-1/2 inch", 1.375, 3, 30, 33, 2468, 0, 6},
    {7, "Trevo wafer low", " 2 inch", 2.02, 3.9, 39.02, 39.02, 325, 150812.8588341865, 2},
    {8, "Korvel T13", " 1 inch", 0.875, 2.4, 50, 55, 3350, 1371886.1060826248, 6},
    {9, "Korvel T14", " 1-1/4 inch", 1.125, 3.9, 80, 88, 1600, 529831.8754526, 6},
    {10, "Trevo ball bearing", " 2 inch", 2.0, 12.5, 125, 137.5, 404, 0, 4},
    {11, "Korvel T15", " 1-1/2 inch", 1.31, 6, 125, 138, 1700, 109750.88848661, 10},
    {12, "Trevo wafer std", " 2 inch", 2.02, 12.2, 195.09, 195.09, 125, 6034.4066100655045, 2},
    {13, "Korvel T16", " 2 inch", 1.719, 9.5, 200, 220, 740, 85151.55141202499, 12},
    {14, "Trevo ball bearing", " 3 inch", 3.0, 25, 250, 275, 426, 0, 6},
    {15, "Trevo wafer high", " 2 inch", 2.02, 32.5, 325.15, 325.15, 70, 2172.31068935566, 2},
    {16, "Korvel T17", " 2-1/2 inch", 2.187, 15.5, 330, 363, 445, 28951.527480088494, 12},
    {17, "Korvel T18", " 3 inch", 2.9, 27, 560, 616, 190, 10218.186169442999, 12},
    {18, "Trevo ball bearing", " 4 inch", 4.0, 32, 380, 380, 217, 0, 8},
    {19, "Trevo ball bearing", " 6 inch", 6.0, 80, 800, 800, 52, 0, 8},
    {20, "Korvel T19", " 4 inch", 3.85, 45, 850, 935, 80, 4730.6417451125, 12},
    {21, "Trevo ball bearing", " 8 inch", 8.0, 111, 1110, 1110, 22, 0, 8},
    {22, "Korvel T20", " 6 inch", 5.812, 105, 2200, 2420, 22, 596.0608598841751, 12},
    {23, "Korvel T21", " 8 inch", 7.75, 165, 3500, 3850, 9, 266.80819442434495, 12},
    {24, "Korvel T22", " 10 inch", 9.688, 275, 5800, 6380, 5, 117.50914094859448, 12},
    {25, "Korvel T23", " 12 inch", 11.56, 425, 9000, 9900, 3, 41.62964735699, 12},
    {26, "No sonic", " ", 0, 0, 0, 0, 0, 0, 0},
}};

// Ultrasonic rows: all share the velocities below (ft/s); the spool is a line pipe
// of the NPS index given.
struct UltrasonicRow {
  int value;
  std::string_view name, size;
  std::uint8_t sonicPipeSize;
};
constexpr double kUlmarMinFtPerS = 2.5;
constexpr double kUlmarMaxFtPerS = 100;
constexpr double kUlmarExtFtPerS = 120;
constexpr std::array<UltrasonicRow, MeterValue(kLastSonic) - MeterValue(kFirstSonic) + 1> kUltrasonicRows = {{
    {27, "Ulmar-6", " 6 inch", 15},   {28, "Ulmar-8", " 8 inch", 16},
    {29, "Ulmar-10", " 10 inch", 17}, {30, "Ulmar-12", " 12 inch", 18},
    {31, "Ulmar-14", " 14 inch", 19}, {32, "Ulmar-16", " 16 inch", 20},
    {33, "Ulmar-18", " 18 inch", 21}, {34, "Ulmar-20", " 20 inch", 22},
    {35, "Ulmar-22", " 22 inch", 23}, {36, "Ulmar-24", " 24 inch", 24},
    {37, "Ulmar-30", " 30 inch", 27}, {38, "Ulmar-36", " 36 inch", 30},
}};

// Family limits, SI; the design figures in US units beside them.
constexpr FamilyLimits kKorvelLimits{1.2013847530470074,  // 0.075 lb/ft³
                                     505.4,                // 450 °F
                                     33.15,                // −240 °C, −400 °F
                                     5000 * kPsi, true};
constexpr FamilyLimits kTrevoLimits{0.6407385349584038,  // 0.04 lb/ft³
                                    380.4,               // 225 °F
                                    255.4,               // 0 °F
                                    2200 * kPsi, true};
constexpr FamilyLimits kUlmarLimits{8.009231686980048,  // 0.5 lb/ft³
                                    373.15,             // 100 °C
                                    233.15,             // −40 °C
                                    0, false};

int Index(cMeter m) {
  const int i = static_cast<int>(m);
  if (i >= kMeterCount) throw InternalError("GetMeterSpec() invalid meter");
  return i;
}

double Area(double diameter) { return kPi * (diameter / 2) * (diameter / 2); }

// Formats value with a "%..r" format, or "--" when it is not a finite number.
std::string RealText(std::string_view format, double value, std::string_view unit) {
  if (!std::isfinite(value)) return "--";
  std::string out;
  FmtToStr(out, format, value, unit);
  return out;
}

void Cut(std::string& text) {
  if (text.size() > kMeterSpecTextCapacity) text.resize(kMeterSpecTextCapacity);
}

}  // namespace

MeterSpec GetMeterSpec(cMeter m) {
  const int i = Index(m);
  MeterSpec s;
  if (i < MeterValue(kFirstSonic)) {
    const TurbineRow& r = kTurbineRows[static_cast<std::size_t>(i)];
    s.name = r.name;
    s.size = r.size;
    s.IsSonic = m == kNoSonic ? 1 : 0;
    s.r1 = r.boreIn * kInch;
    s.r2 = r.minAcfm * kCubicFootPerMinute;
    s.r3 = r.maxAcfm * kCubicFootPerMinute;
    s.r4 = r.extAcfm * kCubicFootPerMinute;
    s.K = r.kPerFt3 * kPerCubicFoot;
    s.Kp = r.Kp;
    s.PPR = r.ppr;
    return s;
  }
  const UltrasonicRow& r = kUltrasonicRows[static_cast<std::size_t>(i - MeterValue(kFirstSonic))];
  s.name = r.name;
  s.size = r.size;
  s.IsSonic = 1;
  s.SonicPipeSize = r.sonicPipeSize;
  s.r1 = kUlmarMinFtPerS * kFoot;
  s.r2 = kUlmarMaxFtPerS * kFoot;
  s.r3 = kUlmarExtFtPerS * kFoot;
  return s;
}

MeterFamily FamilyOf(cMeter m) {
  if (IsPlaceholder(m)) return MeterFamily::None;
  switch (Index(m)) {
    case 1: case 3: case 6: case 7: case 10: case 12: case 14: case 15: case 18: case 19: case 21:
      return MeterFamily::Trevo;
    case 2: case 4: case 5: case 8: case 9: case 11: case 13: case 16: case 17: case 20:
    case 22: case 23: case 24: case 25:
      return MeterFamily::Korvel;
    default:
      return MeterFamily::Ulmar;
  }
}

bool IsTrevo(cMeter m) { return FamilyOf(m) == MeterFamily::Trevo; }
bool IsKorvel(cMeter m) { return FamilyOf(m) == MeterFamily::Korvel; }
bool IsTurbine(cMeter m) { return IsTrevo(m) || IsKorvel(m); }
bool IsUlmar(cMeter m) { return FamilyOf(m) == MeterFamily::Ulmar; }
bool IsSonic(cMeter m) { return GetMeterSpec(m).IsSonic == 1; }

FamilyLimits LimitsOf(MeterFamily family) {
  switch (family) {
    case MeterFamily::Korvel: return kKorvelLimits;
    case MeterFamily::Trevo: return kTrevoLimits;
    case MeterFamily::Ulmar: return kUlmarLimits;
    default: return {};
  }
}

double MeterArea(cMeter m, cPipeSchedule schedule, cPipeMaterial material) {
  const MeterSpec s = GetMeterSpec(m);
  if (IsTurbine(m)) return Area(s.r1);
  if (!IsUlmar(m)) return 0.0;
  const PipeDimension id = PipeID(schedule, material, s.SonicPipeSize);
  return id.valid ? Area(id.metres) : 0.0;
}

double MinActualFlow(double rho, cMeter m, cPipeSchedule schedule, cPipeMaterial material) {
  const MeterSpec s = GetMeterSpec(m);
  if (IsTrevo(m)) return s.r2;
  if (IsKorvel(m)) {
    if (!(rho > 0)) return std::numeric_limits<double>::infinity();
    return s.r2 * std::sqrt(kPoundPerCubicFoot / rho);
  }
  return s.r1 * MeterArea(m, schedule, material);
}

double MaxActualFlow(cMeter m, cPipeSchedule schedule, cPipeMaterial material) {
  const MeterSpec s = GetMeterSpec(m);
  if (IsTurbine(m)) return s.r3;
  if (IsUlmar(m)) return s.r2 * MeterArea(m, schedule, material);
  return 0.0;
}

double ExtActualFlow(cMeter m, cPipeSchedule schedule, cPipeMaterial material) {
  const MeterSpec s = GetMeterSpec(m);
  if (IsTurbine(m)) return s.r4;
  if (IsUlmar(m)) return s.r3 * MeterArea(m, schedule, material);
  return 0.0;
}

double MeterVelocity(double qv, cMeter m, cPipeSchedule schedule, cPipeMaterial material) {
  const double area = MeterArea(m, schedule, material);
  return area > 0 ? qv / area : 0.0;
}

MeterSpecTexts GetMeterSpecs(const MeterSpecsInput& in) {
  MeterSpecTexts t{"--", "--", "--", "--", "--", "--", "--", "--", "--", "--", "--", "--", "--"};
  const MeterSpec s = GetMeterSpec(in.meter);
  if (IsPlaceholder(in.meter)) return t;
  if (s.IsSonic > 1) throw InternalError("GetMeterSpecs() invalid meter type");

  const double fq = in.flow.factor, fv = in.velocity.factor;
  const double A = Area(in.tubeId);
  t.endConnection = in.endConnectionText;
  t.schedule = in.scheduleText;
  FmtToStr(t.tubeId, "%s %s", in.tubeIdText, in.tubeIdUnitText);
  t.size = s.size;
  const double minDensity = LimitsOf(s.IsSonic ? MeterFamily::Ulmar : FamilyOf(in.meter)).minDensity;
  t.minDensity = RealText("%8.3r %s", minDensity / in.density.factor, in.density.text);
  if (s.IsSonic == 0) {
    t.minFlow = RealText("%-10.4r %s", s.r2 / fq, in.flow.text);
    t.minVelocity = RealText("%-10.2r %s", s.r2 / A / fv, in.velocity.text);
    t.maxFlow = RealText("%-10.4r %s", s.r3 / fq, in.flow.text);
    t.maxVelocity = RealText("%-10.2r %s", s.r3 / A / fv, in.velocity.text);
    t.extFlow = RealText("%-10.4r %s", s.r4 / fq, in.flow.text);
    t.extVelocity = RealText("%-10.2r %s", s.r4 / A / fv, in.velocity.text);
    FmtToStr(t.kFactor, "%-10.4r p/ft3", s.K * kCubicFoot);
    FmtToStr(t.pulsesPerRev, "%u", s.PPR);
  } else {
    t.minVelocity = RealText("%-10.4r %s", s.r1 / fv, in.velocity.text);
    t.maxVelocity = RealText("%-10.4r %s", s.r2 / fv, in.velocity.text);
    t.extVelocity = RealText("%-10.4r %s", s.r3 / fv, in.velocity.text);
    t.minFlow = RealText("%-10.4r %s", s.r1 * A / fq, in.flow.text);
    t.maxFlow = RealText("%-10.4r %s", s.r2 * A / fq, in.flow.text);
    t.extFlow = RealText("%-10.4r %s", s.r3 * A / fq, in.flow.text);
  }
  for (std::string* text : {&t.endConnection, &t.schedule, &t.tubeId, &t.size, &t.minDensity,
                            &t.minFlow, &t.minVelocity, &t.maxFlow, &t.maxVelocity, &t.extFlow,
                            &t.extVelocity, &t.kFactor, &t.pulsesPerRev})
    Cut(*text);
  return t;
}

FlowRangeNumbers FlowRangeTexts(double rho, cMeter m, cPipeSchedule schedule, cPipeMaterial material) {
  const double qMin = MinActualFlow(rho, m, schedule, material) / kCubicFootPerMinute;
  const double qMax = MaxActualFlow(m, schedule, material) / kCubicFootPerMinute;
  // Without a physical density (none at all, or no root) the density-corrected minimum
  // is not known.
  const std::string low = std::isfinite(qMin) ? LRtoStr(2, 10, qMin) : std::string(kInvalidValueText);
  return {low, LRtoStr(2, 10, qMax)};
}

std::string FlowRangeText(double rho, cMeter m, cPipeSchedule schedule, cPipeMaterial material) {
  const FlowRangeNumbers range = FlowRangeTexts(rho, m, schedule, material);
  return range.low + " to " + range.high + " " + std::string(kFlowRangeUnits);
}

std::string KNumberText(cMeter m) { return LRtoStr(2, 10, GetMeterSpec(m).K / kPerCubicFoot); }

std::string KText(cMeter m) {
  const MeterSpec s = GetMeterSpec(m);
  if (s.IsSonic) return "n/a";
  return KNumberText(m) + " " + std::string(kKFactorUnits);
}

std::optional<RatingNumbers> RatingTextParts(cMeter m, const DisplayUnit& flow) {
  if (!IsTurbine(m)) return std::nullopt;
  const MeterSpec s = GetMeterSpec(m);
  const double qmax = s.r3;
  const double f = s.K * qmax;
  const double rpm = s.PPR > 0 ? 60.0 * f / s.PPR : 0.0;
  return RatingNumbers{LRtoStr(1, 10, qmax / flow.factor), LRtoStr(1, 10, f), LRtoStr(1, 10, rpm)};
}

std::string RatingTexts(cMeter m, const DisplayUnit& flow) {
  const std::optional<RatingNumbers> r = RatingTextParts(m, flow);
  if (!r) return {};
  std::string text;
  FmtToStr(text, "at %s actual %s,", r->flow, flow.text);
  text += FmtText("%s Hz, ", r->frequency);
  text += FmtText("%s R.P.M. ", r->rpm);
  return text;
}

std::string MinDensityText(cMeter m, const DisplayUnit& density) {
  const MeterSpec s = GetMeterSpec(m);
  const MeterFamily family = s.IsSonic ? MeterFamily::Ulmar : FamilyOf(m);
  if (family == MeterFamily::None) return "--";
  return RealText("%8.3r %s", LimitsOf(family).minDensity / density.factor, density.text);
}

}  // namespace qv4
