#include "values/rval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "values/internal_error.h"
#include "values_fixture.h"

namespace qv4 {
namespace {

using testing::beeps;
using testing::ExpectRaises;

class RValTest : public testing::ValueTest<RVal, RVisLive, RVkill> {
protected:
  RVal Make(double value, IOMode io) { return Keep(RVinit(value, io)); }
  // A CO2 fraction shown as percent, 0 to 30 %.
  RVal Percent(double value) {
    const RVal rv = Make(value, IOMode::fINOUT);
    RVsetToPercent(rv);
    RVsetMinLimit(0.0, rv);
    RVsetMaxLimit(0.3, rv);
    RVsetBeep(rv);
    return rv;
  }
};

TEST_F(RValTest, InitAndPrecision) {
  const RVal rv = Make(0.6, IOMode::fINOUT);
  const RValRecord r = RVgetRecord(rv);
  EXPECT_EQ(r.valText, "0.6");
  EXPECT_EQ(r.sigDigits, 5);
  EXPECT_EQ(r.kind, RVKind::FRAC);
  EXPECT_EQ(RVcheck(rv), IOMode::fINOUT);
  RVsetPrecision(5, rv);
  EXPECT_EQ(RVgetValStr(rv), "0.6");
  RVsetLReal(0.123456789, rv);
  EXPECT_EQ(RVgetValStr(rv), "0.12346");
  RVsetPrecision(0, rv);
  EXPECT_EQ(RVgetValStr(rv), "1.2345678900000000E-001");
  RVsetFwPr(2, 8, rv);
  EXPECT_EQ(RVgetValStr(rv), "0.12");
  EXPECT_EQ(RVgetSciStr(rv), "1.23456789E-1");
  EXPECT_EQ(RVgetValStrFwPr(rv, 4, 10), "0.1235");
}

TEST_F(RValTest, PercentEntryAndLimits) {
  const RVal rv = Percent(0.035);
  EXPECT_EQ(RVgetValStr(rv), "3.5");
  EXPECT_TRUE(RVsetValStr("4", rv));
  EXPECT_DOUBLE_EQ(RVgetLReal(rv), 0.04);
  EXPECT_EQ(RVgetValStr(rv), "4.0");
  EXPECT_FALSE(RVsetValStr("31", rv));
  EXPECT_EQ(beeps, 1);
  EXPECT_DOUBLE_EQ(RVgetLReal(rv), 0.04);
  EXPECT_TRUE(RVsetValStr("30", rv));  // inclusive
  EXPECT_EQ(RVgetValStrFwPr(rv, 1, 8), "30.0");
  bool changed = true;
  EXPECT_TRUE(RVsetValStrDelta(changed, "30.0", rv));  // the shown text
  EXPECT_FALSE(changed);
  EXPECT_TRUE(RVsetValStrDelta(changed, "12.5", rv));
  EXPECT_TRUE(changed);
  EXPECT_DOUBLE_EQ(RVgetLReal(rv), 0.125);
}

TEST_F(RValTest, PartsPerMillion) {
  const RVal rv = Make(2.5e-5, IOMode::fIN);
  RVsetToPartsPerMillion(rv);
  EXPECT_EQ(RVgetValStr(rv), "25.0");
  EXPECT_TRUE(RVsetValStr("100", rv));
  EXPECT_DOUBLE_EQ(RVgetLReal(rv), 1e-4);
}

TEST_F(RValTest, NewLimitsPullTheValueIn) {
  const RVal frac = Make(0.4, IOMode::fINOUT);
  RVsetMinLimit(0.5, frac);
  EXPECT_EQ(RVgetLReal(frac), 0.5);
  EXPECT_EQ(RVgetValStr(frac), "0.5");
  const RVal pct = Make(0.4, IOMode::fINOUT);
  RVsetToPercent(pct);
  RVsetMinLimit(0.5, pct);
  EXPECT_EQ(RVgetValStr(pct), "50.0");
  RVsetMaxLimit(0.45, pct);  // below the value: pulled down
  EXPECT_EQ(RVgetLReal(pct), 0.45);
  const RVal out = Make(2.0, IOMode::fOUT);
  RVsetMaxLimit(1.0, out);  // ignored for an output
  RVsetBeep(out);
  EXPECT_EQ(RVgetLReal(out), 2.0);
  EXPECT_FALSE(RVgetRecord(out).hasMax);
  EXPECT_FALSE(RVgetRecord(out).beep);
}

TEST_F(RValTest, StoringIgnoresModeAndLimits) {
  const RVal rv = Percent(0.1);
  RVsetValid(false, rv);
  RVsetLReal(0.9, rv);
  EXPECT_EQ(RVgetLReal(rv), 0.9);
  EXPECT_EQ(RVgetValStr(rv), "--");
  EXPECT_EQ(RVgetSciStr(rv), "--");
  EXPECT_TRUE(RVsetValStr("5", rv));  // entering makes the value valid again
  EXPECT_EQ(RVgetValStr(rv), "5.0");
}

TEST_F(RValTest, TimeKind) {
  const RVal rv = Make(3725.5, IOMode::fIN);
  RVsetToTime(rv);
  EXPECT_EQ(RVgetValStr(rv), "1:2:5.50000");
  EXPECT_EQ(RVgetValStrFwPr(rv, 1, 12), "1:2:5.5");
  EXPECT_TRUE(RVsetValStr("1:1:1:1", rv));
  EXPECT_EQ(RVgetLReal(rv), 90061.0);
  EXPECT_FALSE(RVsetValStr("1:x", rv));
  EXPECT_EQ(RVgetLReal(rv), 90061.0);

  struct Case {
    const char* text;
    bool ok;
    double seconds;
  };
  for (const Case& c : std::vector<Case>{{"5.5", true, 5.5},
                                          {"2:5.50", true, 125.5},
                                          {"1:0:0", true, 3600.0},
                                          {"1:2:3:4", true, 93784.0},
                                          {"1:2:3:4:5", false, 0},
                                          {"", false, 0},
                                          {"1::5", false, 0},
                                          {"-1:5", false, 0},
                                          {":", false, 0}}) {
    double s = -1.0;
    EXPECT_EQ(DHMSToSeconds(c.text, s), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(s, c.seconds) << c.text;
    }
  }
}

TEST_F(RValTest, FatalTexts) {
  const RVal out = Make(1.0, IOMode::fOUT);
  ExpectRaises([&] { RVsetValStr("1", out); }, "FI.RVsetValStr() INVALID RVAL WRITE");
  ExpectRaises([&] { bool c; RVsetValStrDelta(c, "1", out); }, "FI.RVsetValStrDelta() INVALID RVAL WRITE");
  RVal dead = Make(1.0, IOMode::fIN);
  const RVal copy = dead;
  RVkill(dead);
  EXPECT_EQ(dead, kNilRVal);
  const RVal reused = Make(7.0, IOMode::fIN);
  EXPECT_EQ(reused.slot, copy.slot);
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { RVcheck(copy); }, "FI.RVcheck() UNINITIALIZED RVAL"},
      {[&] { RVsetPrecision(3, copy); }, "FI.RVsetPrecision() UNINITIALIZED RVAL"},
      {[&] { RVsetFwPr(3, 8, copy); }, "FI.RVsetFwPr() UNINITIALIZED RVAL"},
      {[&] { RVsetMinLimit(0, copy); }, "FI.RVsetMinLimit() UNINITIALIZED RVAL"},
      {[&] { RVsetMaxLimit(0, copy); }, "FI.RVsetMaxLimit() UNINITIALIZED RVAL"},
      {[&] { RVsetBeep(copy); }, "FI.RVsetBeep() UNINITIALIZED RVAL"},
      {[&] { RVsetToPercent(copy); }, "FI.RVsetToPercent() UNINITIALIZED RVAL"},
      {[&] { RVsetToPartsPerMillion(copy); }, "FI.RVsetToPartsPerMillion() UNINITIALIZED RVAL"},
      {[&] { RVsetToTime(copy); }, "FI.RVsetToTime() UNINITIALIZED RVAL"},
      {[&] { RVsetValStr("1", copy); }, "FI.RVsetValStr() UNINITIALIZED RVAL"},
      {[&] { bool c; RVsetValStrDelta(c, "1", copy); }, "FI.RVsetValStrDelta() UNINITIALIZED RVAL"},
      {[&] { RVsetLReal(1, copy); }, "FI.RVsetLReal() UNINITIALIZED RVAL"},
      {[&] { RVgetLReal(copy); }, "FI.RVgetLReal() UNINITIALIZED RVAL"},
      {[&] { RVgetValStr(copy); }, "FI.RVgetValStr() UNINITIALIZED RVAL"},
      {[&] { RVgetValStrFwPr(copy, 1, 8); }, "FI.RVgetValStrFwPr() UNINITIALIZED RVAL"},
      {[&] { RVgetSciStr(copy); }, "FI.RVgetSciStr() UNINITIALIZED RVAL"},
      {[&] { std::string n; CDTstrToRV(n, "a,", copy); }, "FI.CDTstrToRV() INVALID Rval"},
      {[&] { RVal again = copy; RVkill(again); }, "FI.RVkill() INVALID RVal"},
  };
  for (const auto& [fn, text] : cases) ExpectRaises(fn, text);
  EXPECT_EQ(RVgetLReal(reused), 7.0);
}

TEST_F(RValTest, TextForm) {
  const RVal rv = Percent(0.0);
  RVsetPrecision(5, rv);
  EXPECT_EQ(RVtoCDTstr("RV_pCO2", rv),
            "RV_pCO2,0.0000000000000000E+000,0.0000000000000000E+000,2.9999999999999999E-001,0,YES,YES,"
            "fINOUT,12,6,BEEP,PCT,NO AUX,VALID,--,");
  const RVal out = Make(1.0, IOMode::fOUT);
  RVsetValid(false, out);
  EXPECT_EQ(RVtoCDTstr("RV_Zf", out),
            "RV_Zf,1.0000000000000000E+000,0.0000000000000000E+000,0.0000000000000000E+000,1.0,NO,NO,"
            "fOUT,12,6,SILENT,FRAC,NO AUX,INVALID,--,");
}

TEST_F(RValTest, TextFormRoundTripsTheFieldsItReads) {
  const RVal src = Make(0.7234567890123457, IOMode::fINOUT);
  RVsetMinLimit(0.5, src);
  RVsetFwPr(3, 9, src);
  const RVal dst = Make(0.0, IOMode::fIN);
  RVsetToPercent(dst);
  std::string name;
  CDTstrToRV(name, RVtoCDTstr("RV_Gr", src), dst);
  EXPECT_EQ(name, "RV_Gr");
  const RValRecord a = RVgetRecord(src), b = RVgetRecord(dst);
  EXPECT_EQ(a.value, b.value);
  EXPECT_EQ(a.min, b.min);
  EXPECT_EQ(a.max, b.max);
  EXPECT_EQ(a.valText, b.valText);
  EXPECT_EQ(a.hasMin, b.hasMin);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.places, b.places);
  // Kind, io and precision are not read back.
  EXPECT_EQ(b.kind, RVKind::PCT);
  EXPECT_EQ(b.io, IOMode::fIN);
  EXPECT_EQ(b.sigDigits, 5);
}

TEST_F(RValTest, TextFormReaderNumbersItsConversionErrors) {
  const RVal rv = Make(0.6, IOMode::fINOUT);
  struct Bad {
    std::string text;
    int passed;
    int field;  // the field at fault
  };
  const std::vector<Bad> bad = {
      {"RV_Gr,x,0,0,0.6,NO,NO,fIN,12,6,", 0, 1},
      {"RV_Gr,0.6,0,", 2, 3},  // the max field is missing
      {"RV_Gr,0.6,0,1,0.6", 3, 4},
      {"RV_Gr,0.6,0,1,0.6,NO", 4, 8},  // the text is there, the width is not
      {"RV_Gr,0.6,0,1,0.6,NO,NO,fIN,wide,6,", 4, 8},
      {"RV_Gr,0.6,0,1,0.6,NO,NO,fIN,12,", 5, 9},
  };
  std::string name;
  for (const Bad& b : bad) {
    EXPECT_EQ(RVreadCDT(LineFields(b.text), rv).field, b.field) << b.text;
    ExpectRaises([&] { CDTstrToRV(name, b.text, rv); },
                 ("FI.CSVstrToRV() INVALID CONVERSION=" + std::to_string(b.passed) + " = " + b.text).substr(0, 61));
    EXPECT_EQ(RVgetLReal(rv), 0.6) << b.text;
  }
  CDTstrToRV(name, "RV_Gr,0.61,0.5,0,0.61,YES,,,10,4,", rv);  // fields after places may be missing
  EXPECT_EQ(RVgetLReal(rv), 0.61);
  EXPECT_EQ(RVgetValStr(rv), "0.61");
  EXPECT_TRUE(RVgetRecord(rv).hasMin);
  EXPECT_EQ(RVgetRecord(rv).width, 10);
}

}  // namespace
}  // namespace qv4
