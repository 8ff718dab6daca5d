#include "sizing/range_check.h"
#include "sizing/selection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sizing/catalogue.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "tests/sizing/sizing_fixture.h"
#include "values/internal_error.h"
#include "tests/sizing/meters.h"

namespace qv4::testing {
namespace {

using SelectionTest = SizingTest;

int MeterNow() { return static_cast<int>(Job().meter); }
bool Valid(DVal dv) { return uDVgetRecord(dv).valid; }

TEST_F(SelectionTest, AutoSizePicksSmallestCoveringIncludedMeter) {
  struct Case {
    double acfm;
    int excluded;  // -1: none
    int meter;
  };
  const Case cases[] = {
      {7.0, -1, 2},   // Korvel T10, extended 7.4 ACFM
      {7.5, -1, 3},   // 1-inch ball bearing, extended 11 ACFM
      {7.5, 3, 4},    // with it excluded: Korvel T11
      {400.0, -1, 17},
  };
  for (const Case& c : cases) {
    NewJob(Job());
    SetDefaultPrefs();
    if (c.excluded >= 0) ExcludeMeter(c.excluded);
    SetWorstCaseActual(c.acfm * kAcfm);
    AutoSize(Job());
    EXPECT_EQ(MeterNow(), c.meter) << c.acfm << " ACFM";
    EXPECT_EQ(Job().choice, cChoice::autoSelected);
  }
}

// Auto select scans each family from its first meter to its last: just under a meter's
// extended flow it is chosen, the family's smallest and its largest alike.
TEST_F(SelectionTest, AutoSizeReachesBothEndsOfEachFamily) {
  SizingState& s = job();
  struct Case {
    bool sonic;
    int meter;
    const char* name;
  };
  const Case cases[] = {
      {false, 1, "Trevo ball bearing"}, {false, 25, "Korvel T23"},
      {true, 27, "Ulmar-6"},            {true, 38, "Ulmar-36"},
  };
  for (const Case& c : cases) {
    SetMeterFamily(Job(), c.sonic);
    const double extended = ExtActualFlow(static_cast<cMeter>(c.meter), s.schedule, s.material);
    SetWorstCaseActual(0.999 * extended);
    ASSERT_TRUE(AutoSize(Job())) << c.name;
    EXPECT_EQ(MeterNow(), c.meter) << c.name;
    EXPECT_EQ(GetMeterSpec(s.meter).name, c.name);
    EXPECT_EQ(s.choice, cChoice::autoSelected);
    // At exactly its extended flow the meter still covers the job.
    SetWorstCaseActual(extended);
    for (int n = 0; n < 16 && WorstCaseActualFlow(Job()) != extended; ++n) {
      const double toward = WorstCaseActualFlow(Job()) < extended ? 2 * extended : 0.0;
      uDVsetMKS(std::nextafter(uDVgetMKS(s.DV_Qbmax), toward), s.DV_Qbmax);
    }
    ASSERT_EQ(WorstCaseActualFlow(Job()), extended) << c.name;
    SetMeterFamily(Job(), c.sonic);
    ASSERT_TRUE(AutoSize(Job())) << c.name;
    EXPECT_EQ(MeterNow(), c.meter) << c.name;
  }
}

TEST_F(SelectionTest, AutoSizeMovesPointToWorstCaseAndFollowsUp) {
  SizingState& s = job();
  AutoSize(Job());
  EXPECT_EQ(MeterNow(), 8);  // about 41 ACFM: Korvel T13, extended 55 ACFM
  EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_Tf), uDVgetMKS(s.DV_Tfmax));
  EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_Pf), uDVgetMKS(s.DV_Pfmin));
  EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Qbmax));
  EXPECT_NEAR(uDVgetMKS(s.DV_qv), WorstCaseActualFlow(Job()), 1e-12);
  EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_TubeID), 0.875 * 0.0254);
  EXPECT_TRUE(Valid(s.DV_Pwork));
}

// When no meter qualifies (too much flow, or every meter excluded) the family's
// placeholder stays, without a working pressure, and the point does not move.
TEST_F(SelectionTest, AutoSizeWithoutCoverKeepsThePlaceholderAndPoint) {
  SizingState& s = job();
  const double qb = uDVgetMKS(s.DV_Qb);
  for (bool sonic : {false, true}) {
    SetMeterFamily(Job(), sonic);
    SetWorstCaseActual(1e7 * kAcfm);
    EXPECT_FALSE(AutoSize(Job()));
    EXPECT_EQ(s.meter, sonic ? kNoSonic : kNoMeter);
    EXPECT_EQ(s.choice, cChoice::notSelected);
    EXPECT_FALSE(Valid(s.DV_Pwork));
    EXPECT_EQ(uDVgetMKS(s.DV_Qb), qb);
  }
  SetWorstCaseActual(10.0 * kAcfm);
  for (int m = 0; m < kMeterCount; ++m) ExcludeMeter(m);
  EXPECT_FALSE(AutoSize(Job()));
  EXPECT_EQ(s.meter, kNoSonic);
  std::string text;
  EXPECT_FALSE(InputRangesOkay(Job(), text));
  EXPECT_NE(text.find("No meter is selected. "), std::string::npos) << text;
}

TEST_F(SelectionTest, UltrasonicAutoSizeUsesSpool) {
  SizingState& s = job();
  SetMeterFamily(Job(), true);
  SetWorstCaseActual(3000.0 * kAcfm);
  AutoSize(Job());
  ASSERT_GE(s.meter, kFirstSonic);
  EXPECT_GE(ExtActualFlow(s.meter, s.schedule, s.material), 3000.0 * kAcfm);
  EXPECT_LT(ExtActualFlow(static_cast<cMeter>(MeterNow() - 1), s.schedule, s.material), 3000.0 * kAcfm);
  // The 8-inch spool carries about 2500 ft3/min at 120 ft/s: the 10-inch one is chosen,
  // and its bore is that of the pipe (Sch 40 carbon steel: 10.75 in outside, 0.365 in wall).
  EXPECT_EQ(GetMeterSpec(s.meter).name, "Ulmar-10");
  EXPECT_NEAR(uDVgetMKS(s.DV_TubeID), (10.75 - 2 * 0.365) * 0.0254, 1e-12);
}

TEST_F(SelectionTest, StepsSkipExcludedAndStopAtFamilyEnds) {
  SizingState& s = job();
  const cMeter beforeLast = static_cast<cMeter>(MeterValue(kLastTurbine) - 1);
  SelectMeter(Job(), beforeLast);
  BiggerSize(Job());
  EXPECT_EQ(s.meter, kLastTurbine);
  BiggerSize(Job());  // at the end and included: stays, choice manual
  EXPECT_EQ(s.meter, kLastTurbine);
  EXPECT_EQ(s.choice, cChoice::manualSelected);
  EXPECT_TRUE(Valid(s.DV_Pwork));

  ExcludeMeter(MeterValue(kLastTurbine));
  SelectMeter(Job(), beforeLast);
  BiggerSize(Job());  // nothing acceptable: meter stays, working pressure invalid
  EXPECT_EQ(s.meter, beforeLast);
  EXPECT_FALSE(Valid(s.DV_Pwork));

  SelectMeter(Job(), meters::kT11);
  ExcludeMeter(MeterValue(meters::kBall1));
  SmallerSize(Job());
  EXPECT_EQ(MeterNow(), 2);
  SelectMeter(Job(), kFirstTurbine);
  SmallerSize(Job());
  EXPECT_EQ(s.meter, kNoMeter);  // "No meter" is reachable

  SelectMeter(Job(), kNoSonic);
  BiggerSize(Job());
  EXPECT_EQ(s.meter, kFirstSonic);
  SmallerSize(Job());
  EXPECT_EQ(s.meter, kFirstSonic);
}

TEST_F(SelectionTest, TurbineWorkingPressure) {
  SizingState& s = job();
  struct Case {
    const char* what;
    int meter;
    cEndConnections end;
    int flange;
    double psi;
  };
  const Case cases[] = {
      {"Korvel body", 13, cEndConnections::raisedFace, 0, 5000},
      {"Trevo body", 12, cEndConnections::raisedFace, 9, 2200},
      {"API 6B 2000", 13, cEndConnections::raisedFace, 7, 2000},
      {"API 6B 3000 on a Trevo", 12, cEndConnections::ringTypeJoint, 8, 2200},
      {"ANSI 300 at 100 F", 13, cEndConnections::raisedFace, 2, 720},
      {"thread T10", 2, cEndConnections::pipeThread, 2, 5000},
      {"thread T13", 8, cEndConnections::pipeThread, 2, 5000},
      {"thread T16", 13, cEndConnections::pipeThread, 2, 3000},
      {"thread T17", 16, cEndConnections::pipeThread, 2, 5000},
      {"thread T23", 25, cEndConnections::pipeThread, 2, 5000},
      {"thread Trevo", 10, cEndConnections::pipeThread, 2, 2200},
      {"other end", 13, cEndConnections::other, 2, 5000},
      {"no meter", 0, cEndConnections::raisedFace, 2, 0},
  };
  for (const Case& c : cases) {
    s.endConnection = c.end;
    s.flange = static_cast<FlangeRating>(c.flange);
    EXPECT_NEAR(MeterWorkingPressure(Job(), static_cast<cMeter>(c.meter)), c.psi * kPsi, 1e-6) << c.what;
  }
  // Below -20 F no flange rating applies: the body rating stands.
  Enter(s.DV_Tfmax, "-30", "F");
  s.endConnection = cEndConnections::raisedFace;
  s.flange = FlangeRating::Ansi300;
  EXPECT_NEAR(MeterWorkingPressure(Job(), meters::kT16), 5000 * kPsi, 1e-6);
}

TEST_F(SelectionTest, UltrasonicSpoolPressure) {
  SizingState& s = job();
  Enter(s.DV_Tfmax, "300", "K");
  const cMeter u6 = meters::kUlmar6;
  const SpoolPressure b313 = UlmarSWP(Job(), cPipeMaterial::CbSteel, cPipeSchedule::Sch40, 15, u6);
  ASSERT_TRUE(b313.valid);
  EXPECT_NEAR(b313.pressure / kPsi, 2.0 * 20000 * 0.280 / (6.625 - 0.224), 0.1);
  s.crn = CRN::ASMEb311;
  const SpoolPressure b311 = UlmarSWP(Job(), cPipeMaterial::CbSteel, cPipeSchedule::Sch40, 15, u6);
  EXPECT_TRUE(b311.valid);
  EXPECT_LT(b311.pressure, b313.pressure);
  // A special approval has no rule: the pressure is simply not defined.
  s.crn = CRN::ASMEother;
  EXPECT_FALSE(UlmarSWP(Job(), cPipeMaterial::CbSteel, cPipeSchedule::Sch40, 15, u6).valid);
  for (const auto crn : {CRN::ASMEb313, CRN::ASMEb311}) {
    s.crn = crn;
    EXPECT_FALSE(UlmarSWP(Job(), cPipeMaterial::Othr1, cPipeSchedule::Sch40, 15, u6).valid);
    EXPECT_FALSE(UlmarSWP(Job(), cPipeMaterial::Othr2, cPipeSchedule::Sch40, 15, u6).valid);
    EXPECT_FALSE(UlmarSWP(Job(), cPipeMaterial::CbSteel, cPipeSchedule::SchOthr, 15, u6).valid);
    EXPECT_FALSE(UlmarSWP(Job(), cPipeMaterial::CbSteel, cPipeSchedule::SchInvalid, 15, u6).valid);
  }
  s.crn = CRN::ASMEnone;
  EXPECT_FALSE(UlmarSWP(Job(), cPipeMaterial::CbSteel, cPipeSchedule::Sch40, 15, meters::kT16).valid);
  // Selecting an Ulmar-6 uses the job's schedule and material, and its flanges limit
  // it: ANSI 300 carbon steel holds 740 psi at 80 F, ANSI 900 2220 psi.
  s.material = cPipeMaterial::CbSteel;
  s.schedule = cPipeSchedule::Sch40;
  s.endConnection = cEndConnections::raisedFace;
  s.flange = FlangeRating::Ansi300;
  SelectMeter(Job(), u6);
  EXPECT_TRUE(Valid(s.DV_Pwork));
  EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_Pwork), 740 * kPsi);
  EXPECT_EQ(WorkingPressureOf(s, u6).limit, PressureLimit::Flange);
  s.flange = FlangeRating::Ansi900;
  SelectMeter(Job(), u6);
  EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_Pwork), b313.pressure);
  EXPECT_EQ(WorkingPressureOf(s, u6).limit, PressureLimit::Spool);
  // A spool's pipe thread or a flange without a class leaves the spool's own pressure.
  s.flange = FlangeRating::None;
  EXPECT_DOUBLE_EQ(WorkingPressureOf(s, u6).pressure, b313.pressure);
  s.flange = FlangeRating::Ansi150;
  s.endConnection = cEndConnections::pipeThread;
  EXPECT_DOUBLE_EQ(WorkingPressureOf(s, u6).pressure, b313.pressure);
}

class RangeCheckTest : public SizingTest {
protected:
  std::vector<std::string> Findings() {
    std::string text;
    ok = InputRangesOkay(Job(), text);
    std::vector<std::string> found;
    for (const char* m : {kMsgZeroFlow, kMsgPressure, kMsgLowDensity, kMsgHighTemperature,
                          kMsgLowTemperature, kMsgLiquefaction, kMsgCRN}) {
      if (text.find(m) != std::string::npos) found.push_back(m);
    }
    return found;
  }
  bool ok = false;
};

TEST_F(RangeCheckTest, DefaultJobPassesAfterAutoSize) {
  AutoSize(Job());
  EXPECT_TRUE(Findings().empty());
  EXPECT_TRUE(ok);
}

TEST_F(RangeCheckTest, AllFindingsInOrder) {
  SizingState& s = job();
  SelectMeter(Job(), meters::kWaferStd);  // Trevo wafer: 2200 psi, 0.64 kg/m3, 0 to 225 F
  Enter(s.DV_Qbmin, "0", "ft3/min");
  Enter(s.DV_PgMin, "0", "psi");
  Enter(s.DV_PgMax, "3000", "psi");
  Enter(s.DV_Tfmin, "-150", "F");
  Enter(s.DV_Tfmax, "300", "F");
  GaugeToAbsolute(Job());
  std::string text;
  EXPECT_FALSE(InputRangesOkay(Job(), text));
  // The findings of each check in their order, then those of the whole ranges.
  const std::vector<RangeFinding> findings = JobVerdict(Job()).findings;
  const char* const first[] = {kMsgZeroFlow, kMsgPressure, kMsgLowDensity, kMsgHighTemperature,
                               kMsgLowTemperature, kMsgLiquefaction};
  ASSERT_GE(findings.size(), std::size(first));
  std::string expected;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (i < std::size(first)) {
      EXPECT_EQ(findings[i].text.find(first[i]), 0u) << findings[i].text;
    }
    expected += findings[i].text + "\r\n";
  }
  EXPECT_EQ(text, expected);
  std::vector<std::string> later;
  for (std::size_t i = std::size(first); i < findings.size(); ++i) later.push_back(findings[i].word);
  EXPECT_EQ(later, (std::vector<std::string>{"not a gas", "too much velocity"}));
}

// Range alerts only silence the Meter page's box: a verdict is never "passed" because
// nobody is told.
TEST_F(RangeCheckTest, RangeAlertsOffKeepTheVerdict) {
  SizingState& s = job();
  Enter(s.DV_Qbmin, "0", "ft3/min");
  AutoSize(Job());
  UPrefs().RangeAlerts = false;
  std::string text = "left over";
  EXPECT_FALSE(InputRangesOkay(Job(), text));
  EXPECT_EQ(text, "Nothing can measure zero flow. \r\n");
}

// A gas without a physical density fails the check, whatever the range alerts, and
// the point's results show as invalid; a state beyond GERG-2008's extended range of
// validity is a range finding.
TEST_F(RangeCheckTest, NonPhysicalStatesNeverPass) {
  SizingState& s = job();
  AutoSize(Job());
  ASSERT_TRUE(uDVsetValStrTempUnits("K", "80", s.DV_Tf));
  ASSERT_TRUE(uDVsetValStrTempUnits("pa", "100000", s.DV_Pf));
  PointCalc(Job());
  for (DVal dv : {s.DV_Rhof, s.DV_qv, s.DV_qm, s.DV_Md}) EXPECT_EQ(uDVgetValStr(dv), "--");
  EXPECT_EQ(RVgetValStr(s.RV_Zf), "--");
  // Capacities converted at the crosshair temperature, and the density-corrected
  // minimum, cannot be computed either; the actual maximum and extended flows can.
  const CapacityTable cells = CapacityCells(Job());
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cells[row][c] == "--", row < 3 || c == 0) << row << "," << c << " " << cells[row][c];
  for (bool alerts : {true, false}) {
    UPrefs().RangeAlerts = alerts;
    std::string text;
    EXPECT_FALSE(InputRangesOkay(Job(), text));
    EXPECT_NE(text.find("The gas has no physical density (the equation of state gives no root) at the operating point. "),
              std::string::npos)
        << text;
  }
  UPrefs().RangeAlerts = true;
  ASSERT_TRUE(uDVsetValStrTempUnits("K", "300", s.DV_Tf));
  Enter(s.DV_PgMax, "12000", "psi");  // about 83 MPa
  GaugeToAbsolute(Job());
  std::string text;
  EXPECT_FALSE(InputRangesOkay(Job(), text));
  EXPECT_NE(text.find("The state lies outside the range of validity of GERG-2008 (60 to 700 K, up to 70 MPa) at maximum "
                      "pressure and minimum temperature. "),
            std::string::npos)
      << text;
}

// A finding that does not fit the caller's text still fails the check.
TEST_F(RangeCheckTest, FindingBeyondCapacityStillFails) {
  SizingState& s = job();
  Enter(s.DV_Qbmin, "0", "ft3/min");
  std::string text;
  EXPECT_FALSE(InputRangesOkay(Job(), text, 10));
  EXPECT_TRUE(text.empty());
}

TEST_F(RangeCheckTest, CrnFlangeApproval) {
  SizingState& s = job();
  struct Case {
    int meter;
    const char* flange;
    CRN crn;
    bool refused;
  };
  const Case cases[] = {
      {13, "ANSI 1500", CRN::ASMEb313, false},   {13, "API 6B 2000", CRN::ASMEb313, true},
      {13, "API 6B 2000", CRN::ASMEnone, false}, {13, "API 6B 2000", CRN::ASMEb311, false},
      {17, "ANSI 600", CRN::ASMEb313, false},    {17, "ANSI 900", CRN::ASMEb313, true},
      {11, "ANSI 900", CRN::ASMEb313, false},    {11, "ANSI 1500", CRN::ASMEb313, true},
      {9, "ANSI 1500", CRN::ASMEb313, false},    {9, "other", CRN::ASMEb313, true},
      {8, "other", CRN::ASMEb313, false},        {2, "API 6B 3000", CRN::ASMEb313, false},
      {14, "other", CRN::ASMEb313, false},  // a Trevo: the approval rule is for Korvel meters
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 10; ++i) {
      if (FlangeText(i) == c.flange) s.flange = static_cast<FlangeRating>(i);
    }
    s.crn = c.crn;
    SelectMeter(Job(), static_cast<cMeter>(c.meter));
    const auto found = Findings();
    const bool refused = !found.empty() && found.back() == std::string(kMsgCRN);
    EXPECT_EQ(refused, c.refused) << c.meter << " " << c.flange;
  }
}

// The critical point itself is not a liquid: a minimum temperature at the critical
// temperature, or a maximum pressure at the critical pressure, raises no liquefaction
// finding; past both, it does.
TEST_F(RangeCheckTest, LiquefactionStartsBeyondTheCriticalPoint) {
  SizingState& s = job();
  SetFluid(Job(), cFluid::GasTcPc);
  Enter(s.DV_Tc, "300", "K");
  Enter(s.DV_Pc, "10", "bar");
  SelectMeter(Job(), cMeter{8});
  const auto liquefies = [] {
    std::string text;
    InputRangesOkay(Job(), text);
    return text.find("This gas mixture may liquify") != std::string::npos;
  };
  Enter(s.DV_Tfmin, "300", "K");
  EXPECT_FALSE(liquefies());
  Enter(s.DV_Tfmin, "299.99", "K");
  EXPECT_TRUE(liquefies());
  uDVsetMKS(uDVgetMKS(s.DV_Pfmax), s.DV_Pc);
  EXPECT_FALSE(liquefies());
  uDVsetMKS(uDVgetMKS(s.DV_Pfmax) * 0.9999, s.DV_Pc);
  EXPECT_TRUE(liquefies());
}

TEST_F(RangeCheckTest, LiquefactionUsesFluidCriticalPoint) {
  SizingState& s = job();
  SetFluid(Job(), cFluid::GasTcPc);
  Enter(s.DV_Tc, "300", "K");
  Enter(s.DV_Pc, "10", "bar");
  AutoSize(Job());
  const auto found = Findings();
  EXPECT_NE(std::find(found.begin(), found.end(), std::string(kMsgLiquefaction)), found.end());
}

}  // namespace
}  // namespace qv4::testing
