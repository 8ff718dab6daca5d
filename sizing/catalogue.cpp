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

const CatalogueRow& CatalogueRowOf(cMeter m) { return kCatalogue[static_cast<std::size_t>(Index(m))]; }

MeterSpec GetMeterSpec(cMeter m) {
  const CatalogueRow& r = CatalogueRowOf(m);
  MeterSpec s;
  s.name = r.name;
  s.size = r.size;
  s.IsSonic = r.sonic ? 1 : 0;
  if (r.family == MeterFamily::Ulmar) {
    s.SonicPipeSize = r.sonicPipeSize;
    s.r1 = kUlmarMinFtPerS * kFoot;
    s.r2 = kUlmarMaxFtPerS * kFoot;
    s.r3 = kUlmarExtFtPerS * kFoot;
    return s;
  }
  s.r1 = r.boreIn * kInch;
  s.r2 = r.minAcfm * kCubicFootPerMinute;
  s.r3 = r.maxAcfm * kCubicFootPerMinute;
  s.r4 = r.extAcfm * kCubicFootPerMinute;
  s.K = r.kPerFt3 * kPerCubicFoot;
  s.Kp = r.Kp;
  s.PPR = r.ppr;
  return s;
}

MeterFamily FamilyOf(cMeter m) { return CatalogueRowOf(m).family; }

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
