#include "sizing/operating_point.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sizing/catalogue.h"
#include "sizing/selection.h"
#include "tests/sizing/sizing_fixture.h"
#include "values/numtext.h"
#include "tests/sizing/meters.h"

namespace qv4::testing {
namespace {

class PointTest : public SizingTest {
protected:
  // A point (base flow, pressure) whose actual flow is exactly qv. The conversion
  // rounds, so not every qv is reachable at one pressure: nudge the pressure until a
  // base flow near BaseFlow(qv) converts back to exactly qv.
  struct Hit {
    double qb, p;
  };
  static Hit BaseFlowHitting(double qv, double p, double t) {
    for (int trial = 0; trial < 500; ++trial, p = std::nextafter(p * (1.0 + 1e-9), INFINITY)) {
      const double guess = BaseFlow(Job(), qv, p, t);
      double qb = guess;
      for (int k = 0; k < 8; ++k) qb = std::nextafter(qb, 0.0);
      for (int k = 0; k < 16; ++k, qb = std::nextafter(qb, INFINITY)) {
        if (ActualFlow(Job(), qb, p, t) == qv) return {qb, p};
      }
    }
    ADD_FAILURE() << "no point hits " << qv;
    return {BaseFlow(Job(), qv, p, t), p};
  }
  void SetPoint(double qb, double p, double t) {
    SizingState& s = job();
    uDVsetMKS(qb, s.DV_Qb);
    uDVsetMKS(p, s.DV_Pf);
    uDVsetMKS(t, s.DV_Tf);
  }
};

TEST_F(PointTest, KorvelT16At100AcfmGivesFrequencyAndRotorSpeed) {
  SizingState& s = job();
  SelectMeter(Job(), meters::kT16);
  const double p = uDVgetMKS(s.DV_Pf), t = uDVgetMKS(s.DV_Tf);
  uDVsetMKS(BaseFlow(Job(), 100.0 * kAcfm, p, t), s.DV_Qb);
  PointCalc(Job());
  EXPECT_EQ(s.FreqStr, "1233.3");  // 740 pulses/ft3 x 100 ft3/min / 60
  EXPECT_NEAR(std::stod(s.RPMstr), 6166.7, 0.05);  // 60 f / 12 pulses per revolution
  EXPECT_EQ(s.RPMstr, LONGREALtoStr(5, 6166.666666666667));
  EXPECT_NEAR(uDVgetMKS(s.DV_qv), 100.0 * kAcfm, 1e-12);
  EXPECT_GT(uDVgetMKS(s.DV_ppl), 0.0);
  const double bore = 1.719 * 0.0254;
  const double area = M_PI * bore * bore / 4.0;
  EXPECT_NEAR(uDVgetMKS(s.DV_Vop), 100.0 * kAcfm / area, 1e-9);
  EXPECT_NEAR(uDVgetMKS(s.DV_Vmax), 200.0 * kAcfm / area, 1e-9);
  EXPECT_NEAR(uDVgetMKS(s.DV_qm), uDVgetMKS(s.DV_qv) * uDVgetMKS(s.DV_Rhof), 1e-12);
}

// The pressure loss is given from the meter's minimum flow on, that flow included.
TEST_F(PointTest, PressureLossStartsAtTheMinimumFlowItself) {
  const MeterSpec row = GetMeterSpec(meters::kT16);
  constexpr double kDense = 50.0;  // kg/m3, above every family's lowest density
  EXPECT_EQ(TurbinePressureLoss(meters::kT16, kDense, row.r2), row.Kp * kDense * row.r2 * row.r2);
  EXPECT_EQ(TurbinePressureLoss(meters::kT16, kDense, std::nextafter(row.r2, 0.0)), 0.0);
}

// The family's least density is itself dense enough; just below it the gas is too thin.
TEST_F(PointTest, TheFamilysLeastDensityIsDenseEnough) {
  const double least = LimitsOf(FamilyOf(meters::kT16)).minDensity;
  const double qv = 0.5 * (GetMeterSpec(meters::kT16).r2 + GetMeterSpec(meters::kT16).r3);
  EXPECT_NE(ClassifyFlow(Job(), meters::kT16, least, qv), FlowRegime::LowDensity);
  EXPECT_EQ(ClassifyFlow(Job(), meters::kT16, std::nextafter(least, 0.0), qv), FlowRegime::LowDensity);
}

TEST_F(PointTest, NoMeterGivesZeros) {
  SizingState& s = job();
  SelectMeter(Job(), kNoMeter);
  PointCalc(Job());
  for (DVal dv : {s.DV_Vop, s.DV_Vmin, s.DV_Vmax, s.DV_Vext, s.DV_ppl}) EXPECT_EQ(uDVgetMKS(dv), 0.0);
  EXPECT_EQ(s.FreqStr, LRtoStr(1, 10, 0.0));
  EXPECT_EQ(s.RPMstr, LONGREALtoStr(5, 0.0));
  EXPECT_EQ(ClassifyPoint(Job(), s.meter, uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf), uDVgetMKS(s.DV_Tf)),
            FlowRegime::NoVelocity);
  EXPECT_GT(uDVgetMKS(s.DV_qv), 0.0);  // the gas still flows
}

TEST_F(PointTest, UltrasonicHasVelocityLimitsButNoTurbineOutputs) {
  SizingState& s = job();
  for (cMeter m : {kFirstSonic, kLastSonic}) {
    SelectMeter(Job(), m);
    PointCalc(Job());
    EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_Vmin), 0.762);
    EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_Vmax), 30.48);
    EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_Vext), 36.576);
    EXPECT_EQ(uDVgetMKS(s.DV_ppl), 0.0);
    EXPECT_EQ(s.FreqStr, LRtoStr(1, 10, 0.0));
    EXPECT_EQ(s.RPMstr, LONGREALtoStr(5, 0.0));
    EXPECT_GT(uDVgetMKS(s.DV_Vop), 0.0);
  }
}

TEST_F(PointTest, BelowCatalogueMinimumNoLossFrequencyOrSpeed) {
  SizingState& s = job();
  SelectMeter(Job(), meters::kT16);
  const double p = uDVgetMKS(s.DV_Pf), t = uDVgetMKS(s.DV_Tf);
  uDVsetMKS(BaseFlow(Job(), 9.0 * kAcfm, p, t), s.DV_Qb);  // minimum 9.5 ACFM
  PointCalc(Job());
  EXPECT_EQ(uDVgetMKS(s.DV_ppl), 0.0);
  EXPECT_EQ(s.FreqStr, LRtoStr(1, 10, 0.0));
  EXPECT_EQ(s.RPMstr, LONGREALtoStr(5, 0.0));
}

TEST_F(PointTest, PointWithoutDensityShowsDashes) {
  SizingState& s = job();
  Enter(s.DV_Tf, "-250", "F");  // liquid region: the equation of state finds no gas root
  PointCalc(Job());
  EXPECT_EQ(uDVgetValStr(s.DV_Rhof), "--");
  EXPECT_EQ(uDVgetValStr(s.DV_qv), "--");
  EXPECT_EQ(RVgetValStr(s.RV_Zf), "--");
  EXPECT_EQ(s.FreqStr, LRtoStr(1, 10, 0.0));
  Enter(s.DV_Tf, "70", "F");
  PointCalc(Job());
  EXPECT_NE(uDVgetValStr(s.DV_Rhof), "--");
  EXPECT_GT(uDVgetMKS(s.DV_Rhof), 0.0);
}

TEST_F(PointTest, GenericGasReadsRelativeDensityOne) {
  SizingState& s = job();
  SetFluid(Job(), cFluid::GasTcPc);
  PointCalc(Job());
  EXPECT_DOUBLE_EQ(RVgetLReal(s.RV_Gr), 1.0);
  EXPECT_GT(RVgetLReal(s.RV_Zf), 0.5);
  EXPECT_LT(RVgetLReal(s.RV_Zf), 1.0);
}

TEST_F(PointTest, ClassifyBoundaries) {
  const double p = 200.0 * kPsi, t = 294.0;
  const cMeter t16 = meters::kT16;
  const MeterSpec& row = GetMeterSpec(t16);
  const double rho = FlowingDensity(Job(), cFluid::GasMF, p, t);
  struct Case {
    const char* what;
    double qv;
    FlowRegime regime;
  };
  const double minimum = MinActualFlow(rho, t16, cPipeSchedule::Sch40, cPipeMaterial::CbSteel);
  const Case cases[] = {
      {"at the minimum", minimum, FlowRegime::NoVelocity},
      {"just above the minimum", std::nextafter(minimum, 1.0), FlowRegime::NormalVelocity},
      {"at the maximum", row.r3, FlowRegime::NormalVelocity},
      {"just above the maximum", std::nextafter(row.r3, 1.0), FlowRegime::HighVelocity},
      {"at the extended maximum", row.r4, FlowRegime::HighVelocity},
      {"just above the extended maximum", std::nextafter(row.r4, 1.0), FlowRegime::WreckVelocity},
  };
  for (const Case& c : cases) {
    const Hit hit = BaseFlowHitting(c.qv, p, t);
    EXPECT_EQ(ClassifyPoint(Job(), t16, hit.qb, hit.p, t), c.regime) << c.what;
  }
}

TEST_F(PointTest, ClassifyDensityAndUltrasonicVelocity) {
  const double t = 294.0;
  // Near atmospheric pressure natural gas is thinner than any family minimum.
  EXPECT_EQ(ClassifyPoint(Job(), meters::kT16, 0.01, 1.2e5, t), FlowRegime::LowDensity);
  EXPECT_EQ(ClassifyPoint(Job(), meters::kBall2, 0.01, 0.7e5, t), FlowRegime::LowDensity);
  EXPECT_EQ(ClassifyPoint(Job(), kNoSonic, 0.01, 1.2e5, t), FlowRegime::NoVelocity);
  // An Ulmar-6 at 50 bar: the regime follows the velocity in the spool.
  const cMeter u6 = meters::kUlmar6;
  const double p = 50e5;
  const double area = MaxActualFlow(u6, cPipeSchedule::Sch40, cPipeMaterial::CbSteel) / 30.48;
  struct Case {
    double velocity;
    FlowRegime regime;
  };
  const Case cases[] = {{0.5, FlowRegime::NoVelocity},
                        {10.0, FlowRegime::NormalVelocity},
                        {33.0, FlowRegime::HighVelocity},
                        {40.0, FlowRegime::WreckVelocity}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyPoint(Job(), u6, BaseFlow(Job(), c.velocity * area, p, t), p, t), c.regime) << c.velocity;
  }
}

TEST_F(PointTest, PointTextsWordPositionAndRegime) {
  SizingState& s = job();
  SelectMeter(Job(), meters::kT16);
  std::string regime = "", position = "old text";
  PointTexts(Job(), regime, position);
  EXPECT_EQ(position,
            "The crosshair on the graph is within the flowrate range, and within the pressure "
            "range specified under the Meter tab.");
  EXPECT_EQ(regime, " This point is within the meter's normal operating limits.");

  Enter(s.DV_Pf, "100", "psi");
  uDVsetMKS(BaseFlow(Job(), 210.0 * kAcfm, uDVgetMKS(s.DV_Pf), uDVgetMKS(s.DV_Tf)), s.DV_Qb);
  regime.clear();
  PointTexts(Job(), regime, position);
  EXPECT_EQ(position,
            "The crosshair on the graph is above the maximum flowrate, and below the minimum "
            "pressure specified under the Meter tab.");
  EXPECT_EQ(regime,
            " At this point the meter is operating in its extended range. Continuous operation "
            "will reduce bearing life by about 25%.");

  // The ranges' own ends are within them.
  for (const auto& [qb, pf] : {std::pair{s.DV_Qbmin, s.DV_Pfmin}, std::pair{s.DV_Qbmax, s.DV_Pfmax}}) {
    uDVsetMKS(uDVgetMKS(qb), s.DV_Qb);
    uDVsetMKS(uDVgetMKS(pf), s.DV_Pf);
    PointTexts(Job(), regime, position);
    EXPECT_EQ(position,
              "The crosshair on the graph is within the flowrate range, and within the pressure "
              "range specified under the Meter tab.");
  }

  std::string small = "", smallPosition;
  PointTexts(Job(), small, smallPosition, 20);
  EXPECT_EQ(smallPosition.size(), 20u);
  EXPECT_EQ(small.size(), 20u);
}

TEST_F(PointTest, RegimeWordingTable) {
  struct Case { FlowRegime regime; bool turbine; const char* text; };
  const Case cases[] = {
      {FlowRegime::NoVelocity, true, " The flow velocity is too low. The meter will not operate."},
      {FlowRegime::NoVelocity, false, " The flow velocity is too low. The meter will not operate."},
      {FlowRegime::LowVelocity, true,
       " The flow velocity is low, meter operation is marginal. If the bearings have significant wear, the rotor may "
       "not turn."},
      {FlowRegime::LowVelocity, false, " The flow velocity is low, meter operation is marginal. "},
      {FlowRegime::NormalVelocity, true, " This point is within the meter's normal operating limits."},
      {FlowRegime::NormalVelocity, false, " This point is within the meter's normal operating limits."},
      {FlowRegime::HighVelocity, true,
       " At this point the meter is operating in its extended range. Continuous operation will reduce bearing life "
       "by about 25%."},
      {FlowRegime::HighVelocity, false, " At this point the meter is operating in its extended range."},
      {FlowRegime::WreckVelocity, true, " This flow velocity is too high.Meter damage is likely."},
      {FlowRegime::WreckVelocity, false, " This flow velocity is too high."},
      {FlowRegime::LowDensity, true, " The gas density at this point is too low."},
      {FlowRegime::LowDensity, false, " The gas density at this point is too low."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RegimeText(c.regime, c.turbine), c.text) << static_cast<int>(c.regime) << " " << c.turbine;
}

TEST_F(PointTest, FlowLimitTexts) {
  SizingState& s = job();
  SelectMeter(Job(), meters::kT16);
  PointCalc(Job());
  EXPECT_EQ(FlowLimitText(Job(), 3, 0), LRtoStr(2, 10, 200.0));
  EXPECT_EQ(FlowLimitText(Job(), 5, 0), LRtoStr(2, 10, 220.0));
  // At base pressure and base temperature the base flow is the actual flow.
  Enter(s.DV_Tf, "60", "F");
  PointCalc(Job());
  const double atBase = std::stod(FlowLimitText(Job(), 0, 3));
  EXPECT_NEAR(atBase, 200.0, 0.01);
  // At the maximum gauge pressure the same actual flow is many more standard cubic feet.
  EXPECT_GT(std::stod(FlowLimitText(Job(), 0, 1)), 20.0 * atBase);
  EXPECT_GT(std::stod(FlowLimitText(Job(), 0, 1)), std::stod(FlowLimitText(Job(), 0, 2)));
  EXPECT_EQ(FlowLimitText(Job(), 6, 0), "");
  const CapacityTable cells = CapacityCells(Job());
  EXPECT_EQ(cells[3][1], FlowLimitText(Job(), 3, 0));
  EXPECT_EQ(cells[0][0], FlowLimitText(Job(), 1, 1));
  EXPECT_EQ(cells[2][2], FlowLimitText(Job(), 2, 3));
}

// The results at any point, as the data sheet takes them at the minimum and maximum
// flow, are those PointCalc gives the Details page at that point: for a turbine and an
// ultrasonic meter, inside the range and below the minimum, where the pressure loss and
// frequency are 0; nothing where the gas has no physical density.
TEST_F(PointTest, ResultsAtAnyPointAreThoseOfPointCalcThere) {
  SizingState& s = job();
  struct Case {
    int meter;
    double qbAcfm, pPsi, tF;
  };
  const Case cases[] = {{8, 400, 154.7, 100}, {8, 20, 354.7, 40}, {13, 60, 354.7, 40}, {28, 6000, 200, 70}, {28, 50, 300, 30}};
  for (const Case& c : cases) {
    SelectMeter(Job(), static_cast<cMeter>(c.meter));
    const double qb = c.qbAcfm * kAcfm, p = c.pPsi * kPsi, t = (c.tF - 32) / 1.8 + 273.15;
    SetPoint(qb, p, t);
    PointCalc(Job());
    const PointResults r = ResultsAt(s, s.meter, qb, p, t);
    ASSERT_TRUE(r.valid) << c.meter;
    EXPECT_DOUBLE_EQ(r.actualFlow, uDVgetMKS(s.DV_qv)) << c.meter;
    EXPECT_DOUBLE_EQ(r.density, uDVgetMKS(s.DV_Rhof)) << c.meter;
    EXPECT_DOUBLE_EQ(r.velocity, uDVgetMKS(s.DV_Vop)) << c.meter;
    EXPECT_DOUBLE_EQ(r.pressureLoss, uDVgetMKS(s.DV_ppl)) << c.meter;
    EXPECT_EQ(LRtoStr(1, 10, r.frequency), s.FreqStr) << c.meter;
    EXPECT_DOUBLE_EQ(r.share, r.actualFlow / MaxActualFlow(s.meter, s.schedule, s.material)) << c.meter;
  }
  EXPECT_FALSE(ResultsAt(s, s.meter, 1.0, 100000.0, 80.0).valid);  // below GERG-2008's lowest root
}

}  // namespace
}  // namespace qv4::testing
