#include "sizing/catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "sizing/pipe_data.h"
#include "tests/published_table.h"
#include "values/internal_error.h"
#include "tests/sizing/meters.h"

namespace qv4 {
namespace {

constexpr double kAcfm = 0.00047194744326444047;
constexpr double kPerFt3 = 35.314666721488486;
constexpr double kIn = 0.0254;
constexpr double kLbFt3 = 16.018463373960095;
constexpr double kPi = 3.14159265358979323846;
constexpr auto kSch40 = cPipeSchedule::Sch40;
constexpr auto kCS = cPipeMaterial::CbSteel;

cMeter Meter(int v) { return cMeter{static_cast<std::uint8_t>(v)}; }

// Every row as the catalogue lists it (tests/sizing/data/catalogue.csv), converted to
// SI: each stored figure is the listed one.
TEST(Catalogue, EveryRowAsTheCatalogueListsIt) {
  const testing::PublishedTable catalogue(std::string(QV4_SOURCE_DIR) + "/tests/sizing/data/catalogue.csv");
  ASSERT_EQ(catalogue.Rows().size(), static_cast<std::size_t>(kMeterCount));
  constexpr double kFtPerS = 0.3048;
  for (int v = 0; v < kMeterCount; ++v) {
    const std::string key = std::to_string(v);
    SCOPED_TRACE(key);
    const MeterSpec s = GetMeterSpec(Meter(v));
    EXPECT_EQ(s.name, *catalogue.Cell(key, "name"));
    EXPECT_EQ(s.size, *catalogue.Cell(key, "size"));
    // A figure the catalogue does not list for the row is held as 0.
    const auto expect = [&](double held, const char* column, double factor) {
      const auto printed = catalogue.Figure(key, column);
      if (!printed) {
        EXPECT_EQ(held, 0.0) << column;
        return;
      }
      const testing::Printed si{printed->value * factor};
      EXPECT_TRUE(si.Holds(held)) << column << ": " << held << ", listed " << printed->value;
    };
    const bool ultrasonic = catalogue.Cell(key, "spool_nps").has_value();
    EXPECT_EQ(s.IsSonic, ultrasonic || v == MeterValue(kNoSonic) ? 1 : 0);
    EXPECT_EQ(s.SonicPipeSize, ultrasonic ? std::stoi(*catalogue.Cell(key, "spool_nps")) : 0);
    expect(s.r1, ultrasonic ? "min_fps" : "bore_in", ultrasonic ? kFtPerS : kIn);
    expect(s.r2, ultrasonic ? "max_fps" : "min_acfm", ultrasonic ? kFtPerS : kAcfm);
    expect(s.r3, ultrasonic ? "ext_fps" : "max_acfm", ultrasonic ? kFtPerS : kAcfm);
    expect(s.r4, "ext_acfm", kAcfm);
    expect(s.K, "k_per_ft3", kPerFt3);
    expect(s.Kp, "kp", 1.0);
    EXPECT_EQ(s.PPR, static_cast<unsigned>(std::stoi(*catalogue.Cell(key, "ppr"))));
  }
}

TEST(Catalogue, EveryRowIsWellFormed) {
  std::set<int> trevo{1, 3, 6, 7, 10, 12, 14, 15, 18, 19, 21};
  std::set<int> korvel{2, 4, 5, 8, 9, 11, 13, 16, 17, 20, 22, 23, 24, 25};
  for (int v = 0; v < kMeterCount; ++v) {
    const MeterSpec s = GetMeterSpec(Meter(v));
    EXPECT_LE(s.name.size(), 31u);
    ASSERT_FALSE(s.size.empty());
    EXPECT_EQ(s.size[0], ' ');
    EXPECT_EQ(IsTrevo(Meter(v)), trevo.count(v) == 1) << v;
    EXPECT_EQ(IsKorvel(Meter(v)), korvel.count(v) == 1) << v;
    EXPECT_EQ(IsTurbine(Meter(v)), v >= 1 && v <= 25) << v;
    EXPECT_EQ(IsUlmar(Meter(v)), v >= 27) << v;
    EXPECT_EQ(IsSonic(Meter(v)), v >= 26) << v;
    if (IsTurbine(Meter(v))) {
      EXPECT_LT(s.r2, s.r3) << v;
      EXPECT_LE(s.r3, s.r4) << v;
      EXPECT_GT(s.PPR, 0u) << v;
    }
  }
  for (int v : {7, 12, 15, 1, 18, 19, 21})  // wafers and the 7/8, 4, 6, 8 in ball bearings
    EXPECT_EQ(GetMeterSpec(Meter(v)).r4, GetMeterSpec(Meter(v)).r3) << v;
  EXPECT_EQ(GetMeterSpec(kNoMeter).name, "No meter");
  EXPECT_EQ(GetMeterSpec(kNoSonic).name, "No sonic");
  EXPECT_EQ(FamilyOf(kNoMeter), MeterFamily::None);
  EXPECT_EQ(FamilyOf(kNoSonic), MeterFamily::None);
}

TEST(Catalogue, MeterOutsideTheTableIsAnInternalError) {
  try {
    GetMeterSpec(Meter(39));
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_STREQ(e.what(), "GetMeterSpec() invalid meter");
  }
  EXPECT_THROW(MaxActualFlow(Meter(255), kSch40, kCS), InternalError);
}

TEST(Catalogue, FamilyLimits) {
  const FamilyLimits k = LimitsOf(MeterFamily::Korvel);
  EXPECT_DOUBLE_EQ(k.minDensity, 0.075 * kLbFt3);
  EXPECT_DOUBLE_EQ(k.maxTemperature, 505.4);
  EXPECT_DOUBLE_EQ(k.minTemperature, 33.15);
  EXPECT_DOUBLE_EQ(k.bodyPressure, 5000 * 6894.757293168361);
  const FamilyLimits t = LimitsOf(MeterFamily::Trevo);
  EXPECT_DOUBLE_EQ(t.minDensity, 0.04 * kLbFt3);
  EXPECT_DOUBLE_EQ(t.bodyPressure, 2200 * 6894.757293168361);
  const FamilyLimits u = LimitsOf(MeterFamily::Ulmar);
  EXPECT_DOUBLE_EQ(u.minDensity, 0.5 * kLbFt3);
  EXPECT_DOUBLE_EQ(u.maxTemperature, 373.15);
  EXPECT_DOUBLE_EQ(u.minTemperature, 233.15);
  EXPECT_FALSE(u.bodyRated);
}

TEST(Catalogue, KorvelMinimumGrowsAsDensityFalls) {
  const cMeter t13 = meters::kT13;
  const double r2 = GetMeterSpec(t13).r2;
  EXPECT_DOUBLE_EQ(MinActualFlow(kLbFt3, t13, kSch40, kCS), r2);
  EXPECT_DOUBLE_EQ(MinActualFlow(4 * kLbFt3, t13, kSch40, kCS), r2 / 2);
  EXPECT_TRUE(std::isinf(MinActualFlow(0.0, t13, kSch40, kCS)));
  // Trevo minimum does not depend on density.
  EXPECT_DOUBLE_EQ(MinActualFlow(0.5, meters::kBall1, kSch40, kCS), 1 * kAcfm);
  EXPECT_EQ(MinActualFlow(1.0, kNoMeter, kSch40, kCS), 0.0);
}

TEST(Catalogue, UltrasonicFlowsUseTheSpoolBore) {
  const cMeter u6 = meters::kUlmar6;
  const double id = (6.625 - 2 * 0.280) * kIn;
  const double area = kPi * id * id / 4;
  EXPECT_NEAR(MeterArea(u6, kSch40, kCS), area, 1e-15);
  EXPECT_NEAR(MinActualFlow(1.0, u6, kSch40, kCS), 0.762 * area, 1e-15);
  EXPECT_NEAR(MaxActualFlow(u6, kSch40, kCS), 30.48 * area, 1e-13);
  EXPECT_NEAR(ExtActualFlow(u6, kSch40, kCS), 36.576 * area, 1e-13);
  EXPECT_NEAR(MeterVelocity(1.0, u6, kSch40, kCS), 1.0 / area, 1e-9);
  // Turbines: the bore.
  const double bore = 0.875 * kIn;
  EXPECT_NEAR(MeterVelocity(0.01, meters::kT13, kSch40, kCS), 0.01 / (kPi * bore * bore / 4), 1e-9);
  EXPECT_DOUBLE_EQ(ExtActualFlow(meters::kT13, kSch40, kCS), 55 * kAcfm);
  // A 36 in stainless spool has no wall data: no area, no flows, no velocity.
  const cMeter u36 = meters::kUlmar36;
  EXPECT_EQ(MeterArea(u36, kSch40, cPipeMaterial::SS316SI), 0.0);
  EXPECT_EQ(MaxActualFlow(u36, kSch40, cPipeMaterial::SS316SI), 0.0);
  EXPECT_EQ(MeterVelocity(1.0, u36, kSch40, cPipeMaterial::SS316SI), 0.0);
  for (cMeter none : {kNoMeter, kNoSonic}) {
    EXPECT_EQ(MaxActualFlow(none, kSch40, kCS), 0.0);
    EXPECT_EQ(ExtActualFlow(none, kSch40, kCS), 0.0);
    EXPECT_EQ(MeterVelocity(1.0, none, kSch40, kCS), 0.0);
  }
}

MeterSpecsInput UsInput(cMeter m, double tubeIdIn, std::string_view tubeText) {
  MeterSpecsInput in;
  in.meter = m;
  in.endConnectionText = "Raised face";
  in.scheduleText = "Sch 40(40s)";
  in.tubeIdText = tubeText;
  in.tubeIdUnitText = "in";
  in.tubeId = tubeIdIn * kIn;
  in.flow = {kAcfm, "ft3/min"};
  in.velocity = {0.3048, "ft/s"};
  in.density = {kLbFt3, "lbm/ft3"};
  return in;
}

TEST(MeterSpecs, TurbineTexts) {
  const MeterSpecTexts t = GetMeterSpecs(UsInput(meters::kT13, 0.875, "0.875"));
  EXPECT_EQ(t.endConnection, "Raised face");
  EXPECT_EQ(t.schedule, "Sch 40(40s)");
  EXPECT_EQ(t.tubeId, "0.875 in");
  EXPECT_EQ(t.size, " 1 inch");
  EXPECT_EQ(t.minDensity, "   0.075 lbm/ft3");
  EXPECT_EQ(t.minFlow, "2.4        ft3/min");
  EXPECT_EQ(t.minVelocity, "9.58       ft/s");
  EXPECT_EQ(t.maxFlow, "50.0       ft3/min");
  EXPECT_EQ(t.maxVelocity, "199.56     ft/s");
  EXPECT_EQ(t.extFlow, "55.0       ft3/min");
  EXPECT_EQ(t.extVelocity, "219.52     ft/s");
  EXPECT_EQ(t.kFactor, "3350.0     p/ft3");
  EXPECT_EQ(t.pulsesPerRev, "6");
}

TEST(MeterSpecs, UltrasonicTexts) {
  const MeterSpecTexts t = GetMeterSpecs(UsInput(meters::kUlmar8, 7.981, "7.981"));
  EXPECT_EQ(t.minDensity, "     0.5 lbm/ft3");
  EXPECT_EQ(t.minVelocity, "2.5        ft/s");
  EXPECT_EQ(t.maxVelocity, "100.0      ft/s");
  EXPECT_EQ(t.extVelocity, "120.0      ft/s");
  EXPECT_EQ(t.minFlow, "52.1115    ft3/min");
  EXPECT_EQ(t.maxFlow, "2084.4585  ft3/min");
  EXPECT_EQ(t.extFlow, "2501.3502  ft3/min");
  EXPECT_EQ(t.kFactor, "--");
  EXPECT_EQ(t.pulsesPerRev, "--");
}

TEST(MeterSpecs, NoModelGivesDashesAndTextsAreCut) {
  for (cMeter m : {kNoMeter, kNoSonic}) {
    const MeterSpecTexts t = GetMeterSpecs(UsInput(m, 1.0, "1.0"));
    for (const std::string* s : {&t.endConnection, &t.schedule, &t.tubeId, &t.size, &t.minDensity,
                                 &t.minFlow, &t.minVelocity, &t.maxFlow, &t.maxVelocity, &t.extFlow,
                                 &t.extVelocity, &t.kFactor, &t.pulsesPerRev})
      EXPECT_EQ(*s, "--");
  }
  MeterSpecsInput in = UsInput(meters::kT13, 0.0, std::string_view("a very long end connection text!!", 33));
  in.endConnectionText = in.tubeIdText;
  const MeterSpecTexts t = GetMeterSpecs(in);
  EXPECT_EQ(t.endConnection, "a very long end connection tex");  // 30 characters
  EXPECT_EQ(t.minVelocity, "--");  // no bore area: no velocity
}

TEST(CatalogueTexts, KFlowRangeRatingAndDensity) {
  EXPECT_EQ(KText(meters::kT13), "3350.0 pulses/ft3");
  EXPECT_EQ(KText(meters::kUlmar8), "n/a");
  EXPECT_EQ(RatingTexts(meters::kUlmar8, {kAcfm, "ft3/min"}), "");
  EXPECT_EQ(RatingTexts(kNoMeter, {kAcfm, "ft3/min"}), "");
  // 50 ACFM at 3350 p/ft3: 2791.7 Hz, 6 pulses per revolution.
  EXPECT_EQ(RatingTexts(meters::kT13, {kAcfm, "ft3/min"}),
            "at 50.0 actual ft3/min,2791.7 Hz, 27916.7 R.P.M. ");
  EXPECT_EQ(FlowRangeText(kLbFt3, meters::kT13, kSch40, kCS), "2.4 to 50.0 ft3/min (actual)");
  EXPECT_EQ(FlowRangeText(4 * kLbFt3, meters::kT13, kSch40, kCS), "1.2 to 50.0 ft3/min (actual)");
  EXPECT_EQ(FlowRangeText(-16.8, meters::kT13, kSch40, kCS), "-- to 50.0 ft3/min (actual)");  // no density root
  EXPECT_EQ(MinDensityText(meters::kBall7_8, {kLbFt3, "lbm/ft3"}), "    0.04 lbm/ft3");
  EXPECT_EQ(MinDensityText(kNoMeter, {kLbFt3, "lbm/ft3"}), "--");
}

// The names the tests use for meters stand on the rows they name.
TEST(Catalogue, TestNamesOfMetersStandOnTheirRows) {
  using namespace meters;
  const struct {
    cMeter meter;
    std::string_view name, size;
  } rows[] = {
      {kBall7_8, "Trevo ball bearing", " 7/8 inch"}, {kT10, "Korvel T10", " 3/4 inch"},
      {kBall1, "Trevo ball bearing", " 1 inch"},     {kT11, "Korvel T11", " 1 inch"},
      {kT12, "Korvel T12", " 1 inch"},               {kBall1_5, "Trevo ball bearing", " 1-1/2 inch"},
      {kWaferLow, "Trevo wafer low", " 2 inch"},     {kT13, "Korvel T13", " 1 inch"},
      {kT14, "Korvel T14", " 1-1/4 inch"},           {kBall2, "Trevo ball bearing", " 2 inch"},
      {kT15, "Korvel T15", " 1-1/2 inch"},           {kWaferStd, "Trevo wafer std", " 2 inch"},
      {kT16, "Korvel T16", " 2 inch"},               {kBall3, "Trevo ball bearing", " 3 inch"},
      {kWaferHigh, "Trevo wafer high", " 2 inch"},   {kT17, "Korvel T17", " 2-1/2 inch"},
      {kT18, "Korvel T18", " 3 inch"},               {kBall4, "Trevo ball bearing", " 4 inch"},
      {kBall6, "Trevo ball bearing", " 6 inch"},     {kT19, "Korvel T19", " 4 inch"},
      {kBall8, "Trevo ball bearing", " 8 inch"},     {kT20, "Korvel T20", " 6 inch"},
      {kT21, "Korvel T21", " 8 inch"},               {kT22, "Korvel T22", " 10 inch"},
      {kT23, "Korvel T23", " 12 inch"},              {kUlmar6, "Ulmar-6", " 6 inch"},
      {kUlmar8, "Ulmar-8", " 8 inch"},               {kUlmar10, "Ulmar-10", " 10 inch"},
      {kUlmar12, "Ulmar-12", " 12 inch"},            {kUlmar14, "Ulmar-14", " 14 inch"},
      {kUlmar16, "Ulmar-16", " 16 inch"},            {kUlmar18, "Ulmar-18", " 18 inch"},
      {kUlmar20, "Ulmar-20", " 20 inch"},            {kUlmar22, "Ulmar-22", " 22 inch"},
      {kUlmar24, "Ulmar-24", " 24 inch"},            {kUlmar30, "Ulmar-30", " 30 inch"},
      {kUlmar36, "Ulmar-36", " 36 inch"},
  };
  for (const auto& row : rows) {
    const MeterSpec spec = GetMeterSpec(row.meter);
    EXPECT_EQ(spec.name, row.name) << MeterValue(row.meter);
    EXPECT_EQ(spec.size, row.size) << MeterValue(row.meter);
  }
}

}  // namespace
}  // namespace qv4
