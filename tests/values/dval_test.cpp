#include "values/dval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "values/internal_error.h"
#include "values_fixture.h"

namespace qv4 {
namespace {

using testing::beeps;
using testing::ExpectRaises;

// Creates DVals and kills the ones still live at the end of the test.
class DValTest : public testing::ValueTest<DVal, uDVisLive, uDVkill> {
protected:
  DVal Make(std::string_view units, double value, IOMode io) { return Keep(uDVinit(units, value, io)); }
  // The pressure of the edge cases: 14.696 psi, limits 8 and 16 psi, beeping.
  DVal Pressure() {
    DVal dv = Make("psi", 14.696, IOMode::fIN);
    uDVsetMinLimit("psi", 8.0, dv);
    uDVsetMaxLimit("psi", 16.0, dv);
    uDVsetBeep(true, dv);
    return dv;
  }
};

constexpr double kPsi = 6894.757293168361;

TEST_F(DValTest, InitWithOrdinaryFormulaicAndEmptyUnits) {
  const DValRecord p = uDVgetRecord(Make("psi", 14.696, IOMode::fIN));
  EXPECT_DOUBLE_EQ(p.factor, kPsi);
  EXPECT_DOUBLE_EQ(p.mks, 14.696 * kPsi);
  EXPECT_FALSE(p.formulaic);
  EXPECT_EQ(p.valText, "14.696");
  EXPECT_EQ(p.dims, (DimVector{-1, 1, -2, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(p.valid);
  EXPECT_FALSE(p.hasMin || p.hasMax || p.beep);
  EXPECT_EQ(p.minMKS, -1e6);
  EXPECT_EQ(p.maxMKS, 1e6);
  EXPECT_EQ(p.invalidText, "--");
  EXPECT_EQ(p.sigDigits, 0);
  EXPECT_EQ(p.width, 12);
  EXPECT_EQ(p.places, 6);

  const DVal f = Make("F", 60.0, IOMode::fIN);
  const DValRecord fr = uDVgetRecord(f);
  EXPECT_NEAR(fr.mks, 288.70555555555555, 1e-12);
  EXPECT_EQ(fr.factor, 1.0);
  EXPECT_TRUE(fr.formulaic);
  EXPECT_EQ(fr.valText, "60.0");
  ExpectRaises([&] { uDVgetFactor(f); }, "FUM.uDVgetFactor() INVALID DVAL FACTOR");

  const DValRecord blank = uDVgetRecord(Make("", 3.0, IOMode::fOUT));
  EXPECT_EQ(blank.units, " ");
  EXPECT_EQ(blank.dims, kZeroDims);
  EXPECT_EQ(blank.mks, 3.0);
}

TEST_F(DValTest, InitWithBadUnitsRaises) {
  ExpectRaises([&] { Make("kpaa", 1.0, IOMode::fIN); }, "FUM.uDVinit()  undefined unit |kpaa");
  ExpectRaises([&] { Make("m/s/s", 1.0, IOMode::fIN); }, "FUM.uDVinit()  syntax error |m/s/s");
  // The message is cut at 61 characters.
  const std::string longUnits = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  ExpectRaises([&] { Make(longUnits, 1.0, IOMode::fIN); },
               std::string("FUM.uDVinit()  undefined unit |" + longUnits).substr(0, 61));
  // A units text beyond the record's 83 characters is refused, not cut.
  ExpectRaises([&] { Make(std::string(90, 'm'), 1.0, IOMode::fIN); },
               std::string("FUM.uDVinit()  unit string overflow |" + std::string(90, 'm')).substr(0, 61));
}

TEST_F(DValTest, EnteringRespectsLimitsAndBeeps) {
  const DVal dv = Pressure();
  EXPECT_FALSE(uDVsetValStr("20", dv));
  EXPECT_EQ(beeps, 1);
  EXPECT_DOUBLE_EQ(uDVgetMKS(dv), 14.696 * kPsi);
  EXPECT_EQ(uDVgetValStr(dv), "14.696");
  EXPECT_TRUE(uDVsetValStr("15", dv));
  EXPECT_EQ(uDVgetValStr(dv), "15.0");
  EXPECT_DOUBLE_EQ(uDVgetMKS(dv), 15 * kPsi);
  // Limits are inclusive; stray characters are dropped by the normaliser.
  EXPECT_TRUE(uDVsetValStr("16 psi", dv));
  EXPECT_DOUBLE_EQ(uDVgetMKS(dv), 16 * kPsi);
  EXPECT_FALSE(uDVsetValStr("1.0E+999", dv));  // beyond the double range
  EXPECT_EQ(beeps, 2);
  EXPECT_DOUBLE_EQ(uDVgetMKS(dv), 16 * kPsi);
}

TEST_F(DValTest, EnteringANumberFollowedByUnits) {
  const DVal p = Make("psi", 140.0, IOMode::fIN);
  uDVsetBeep(true, p);
  struct Case {
    const char* text;
    bool accepted;
    double mks;  // after the entry
  };
  const std::vector<Case> cases = {
      {"50 bar", true, 5e6},
      {"100kpa", true, 1e5},
      {"1.5E+1 psi", true, 15 * kPsi},
      {"2e1psi", true, 20 * kPsi},
      {"3 atm ", true, 3 * 101325.0},
      {"14.7 psig", false, 3 * 101325.0},  // undefined units
      {"20 ft", false, 3 * 101325.0},      // another dimension
      {"abc", false, 3 * 101325.0},
      {"1,234.5", true, 1234.5 * kPsi},
  };
  int refusals = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(uDVsetValStr(c.text, p), c.accepted) << c.text;
    refusals += !c.accepted;
    EXPECT_NEAR(uDVgetMKS(p), c.mks, 1e-6 * c.mks) << c.text;
    EXPECT_EQ(uDVgetUnits(p), "psi");
  }
  EXPECT_EQ(beeps, refusals);
  const DVal t = Make("F", 60.0, IOMode::fIN);
  EXPECT_TRUE(uDVsetValStr("100 C", t));
  EXPECT_EQ(uDVgetValStr(t), "212.0");
  EXPECT_TRUE(uDVsetValStr("70 F", t));
  EXPECT_EQ(uDVgetRecord(t).val, 70.0);
  bool changed = false;
  EXPECT_TRUE(uDVsetValStrDelta(changed, "21.11111 C", t));
  EXPECT_TRUE(changed);
  EXPECT_NEAR(uDVgetRecord(t).val, 70.0, 1e-4);
  // An E after a digit begins units, not an exponent, unless a digit follows it.
  const DVal length = Make("m", 1.0, IOMode::fIN);
  EXPECT_TRUE(uDVsetValStr("2ell", length));
  EXPECT_NEAR(uDVgetMKS(length), 2 * 1.143, 1e-12);
}

TEST_F(DValTest, ReenteringTheShownTextChangesNothing) {
  const DVal dv = Pressure();
  uDVsetValid(false, dv);
  EXPECT_EQ(uDVgetValStr(dv), "--");
  EXPECT_TRUE(uDVsetValStr("14.696", dv));
  EXPECT_FALSE(uDVgetRecord(dv).valid);
  EXPECT_TRUE(uDVsetValStr("14.7", dv));
  EXPECT_TRUE(uDVgetRecord(dv).valid);
  EXPECT_EQ(uDVgetValStr(dv), "14.7");
}

TEST_F(DValTest, FormulaicUnitsRefuseValuesOutOfRange) {
  const DVal wire = Make("awg", 10.0, IOMode::fINOUT);
  uDVsetBeep(true, wire);
  EXPECT_FALSE(uDVsetValStr("60", wire));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(uDVgetRecord(wire).val, 10.0);
  EXPECT_TRUE(uDVsetValStr("12", wire));
  EXPECT_NEAR(uDVgetMKS(wire), 0.000127 * std::pow(92.0, 24.0 / 39.0), 1e-15);
}

TEST_F(DValTest, EnteringInTemporaryUnits) {
  const DVal t = Make("F", 60.0, IOMode::fIN);
  EXPECT_TRUE(uDVsetValStrTempUnits("C", "100", t));
  EXPECT_NEAR(uDVgetRecord(t).val, 212.0, 1e-9);
  EXPECT_EQ(uDVgetUnits(t), "F");
  EXPECT_TRUE(uDVgetRecord(t).formulaic);
  EXPECT_FALSE(uDVsetValStrTempUnits("psi", "100", t));  // another dimension
  EXPECT_FALSE(uDVsetValStrTempUnits("xyz", "100", t));
  EXPECT_NEAR(uDVgetRecord(t).val, 212.0, 1e-9);

  const DVal p = Pressure();
  EXPECT_TRUE(uDVsetValTempUnits("kpa", 100.0, p));
  EXPECT_NEAR(uDVgetRecord(p).val, 100.0 / 6.894757293168361, 1e-12);
  EXPECT_FALSE(uDVsetValTempUnits("bar", 2.0, p));  // 29 psi is above the limit: no beep
  EXPECT_EQ(beeps, 0);
  EXPECT_NEAR(uDVgetMKS(p), 100000.0, 1e-6);
  EXPECT_TRUE(uDVsetValTempUnits("psi", uDVgetRecord(p).val, p));  // the value it holds
}

TEST_F(DValTest, DeltaEntryComparesTheNormalisedText) {
  const DVal dv = Pressure();
  bool changed = true;
  EXPECT_TRUE(uDVsetValStrDelta(changed, "14.6960", dv));
  EXPECT_FALSE(changed);
  EXPECT_TRUE(uDVsetValStrDelta(changed, "15", dv));
  EXPECT_TRUE(changed);
  EXPECT_FALSE(uDVsetValStrDelta(changed, "30", dv));  // a limit refusal does not beep
  EXPECT_FALSE(changed);
  EXPECT_FALSE(uDVsetValStrDelta(changed, "2 bar", dv));  // nor one in other units
  EXPECT_FALSE(changed);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(uDVsetValStrDelta(changed, "15.000", dv));
  EXPECT_FALSE(changed);
}

TEST_F(DValTest, StoringResults) {
  const DVal in = Make("psi", 1.0, IOMode::fIN);
  ExpectRaises([&] { uDVsetMKS(1.0, in); }, "FUM.uDVsetMKS() INVALID DVAL WRITE");
  const DVal out = Make("F", 0.0, IOMode::fINOUT);
  uDVsetMaxLimit("K", 300.0, out);
  uDVsetValid(false, out);
  uDVsetMKS(373.15, out);  // beyond the limit: results ignore limits and validity
  EXPECT_NEAR(uDVgetRecord(out).val, 212.0, 1e-9);
  EXPECT_EQ(uDVgetValStr(out), "--");
  uDVsetValid(true, out);
  EXPECT_EQ(uDVgetValStr(out), "212.0");
}

TEST_F(DValTest, SettingLimits) {
  const DVal t = Make("F", -500.0, IOMode::fINOUT);  // below absolute zero
  uDVsetMinLimit("K", 4.215, t);  // limits in other units than the display units
  EXPECT_DOUBLE_EQ(uDVgetMKS(t), 4.215);
  EXPECT_NEAR(uDVgetRecord(t).val, 4.215 * 1.8 - 459.67, 1e-9);
  EXPECT_EQ(uDVgetValStr(t), "-452.083");
  const DVal out = Make("psi", 1.0, IOMode::fOUT);
  uDVsetMinLimit("xyz", 5.0, out);  // ignored entirely for an output
  EXPECT_FALSE(uDVgetRecord(out).hasMin);
  ExpectRaises([&] { uDVsetMinLimit("xyz", 1.0, t); }, "FUM.uDVsetMinLimit() INVALID UNITS xyz");
  ExpectRaises([&] { uDVsetMaxLimit("", 1.0, t); }, "FUM.uDVsetMaxLimit() INVALID UNITS ");
}

TEST_F(DValTest, ChangingUnits) {
  const DVal dv = Pressure();
  uDVsetBeep(false, dv);
  const DValRecord before = uDVgetRecord(dv);
  EXPECT_FALSE(uDVsetUnits("ft", dv));
  EXPECT_FALSE(uDVsetUnits("k,pa", dv));  // a comma cannot go into the text form
  EXPECT_EQ(uDVgetRecord(dv).units, before.units);
  EXPECT_TRUE(uDVsetUnits("kpa", dv));
  const DValRecord after = uDVgetRecord(dv);
  EXPECT_NEAR(after.val, 101.3253, 1e-4);
  EXPECT_EQ(after.mks, before.mks);
  EXPECT_DOUBLE_EQ(after.factor, 1000.0);
  EXPECT_EQ(after.units, "kpa");
  EXPECT_TRUE(uDVcheckUnits("bar", dv));
  EXPECT_FALSE(uDVcheckUnits("K", dv));

  const DVal t = Make("K", 300.0, IOMode::fINOUT);
  EXPECT_TRUE(uDVsetUnits("C", t));
  EXPECT_TRUE(uDVgetRecord(t).formulaic);
  EXPECT_NEAR(uDVgetRecord(t).val, 26.85, 1e-9);
  EXPECT_TRUE(uDVsetUnits("R", t));
  EXPECT_NEAR(uDVgetRecord(t).val, 540.0, 1e-9);

  // Saybolt seconds pass the check as they pass the change (probed inside their range).
  const DVal nu = Make("cstk", 10.0, IOMode::fINOUT);
  EXPECT_TRUE(uDVcheckUnits("ssu", nu));
  EXPECT_TRUE(uDVsetUnits("ssu", nu));
  EXPECT_TRUE(uDVgetRecord(nu).formulaic);
}

TEST_F(DValTest, Reading) {
  const DVal dv = Make("psi", 14.696, IOMode::fINOUT);
  EXPECT_DOUBLE_EQ(uDVgetFactor(dv), kPsi);
  EXPECT_NEAR(uDVgetValTempUnits("kpa", dv), 101.3253, 1e-4);
  ExpectRaises([&] { uDVgetValTempUnits("xyz", dv); }, "FUM.uDVgetValTempUnits()");
  EXPECT_EQ(uDVgetValStrFwPr(dv, 2, 10), "14.7");
  EXPECT_EQ(uDVgetValStrFwPr(dv, 8, 4), "14.7");  // width below places: the width decides
  EXPECT_EQ(uDVgetValStrFwPr(dv, 4, 40), "14.696");
  uDVsetPrecision(3, dv);
  EXPECT_EQ(uDVgetValStr(dv), "14.7");
  uDVsetPrecision(0, dv);
  EXPECT_EQ(uDVgetValStr(dv), "1.4696000000000000E+001");
  uDVsetFwPr(1, 12, dv);
  EXPECT_EQ(uDVgetValStr(dv), "14.7");
  uDVsetValid(false, dv);
  EXPECT_EQ(uDVgetValStrFwPr(dv, 2, 10), "--");
}

TEST_F(DValTest, FatalTextsOfOutputsAndDeadHandles) {
  const DVal out = Make("psi", 1.0, IOMode::fOUT);
  ExpectRaises([&] { uDVsetValStr("1", out); }, "FUM.uDVsetValStr() INVALID DVAL WRITE");
  ExpectRaises([&] { uDVsetValStrTempUnits("psi", "1", out); }, "FUM.uDVsetValStrTempUnits() INVALID DVAL WRITE");
  ExpectRaises([&] { uDVsetValTempUnits("psi", 1.0, out); }, "FUM.uDVsetValTempUnits() INVALID DVAL WRITE");
  ExpectRaises([&] { bool c; uDVsetValStrDelta(c, "1", out); }, "FUM.uDVsetValStrDelta() INVALID DVAL WRITE");
  ExpectRaises([&] { uDVsetBeep(true, out); }, "FUM.uDVsetBeep() IOflag");

  DVal dead = Make("psi", 1.0, IOMode::fINOUT);
  const DVal copy = dead;
  uDVkill(dead);
  EXPECT_EQ(dead, kNilDVal);
  EXPECT_FALSE(uDVisLive(copy));
  // The freed slot is reused; the old handle stays dead.
  const DVal reused = Make("psi", 2.0, IOMode::fINOUT);
  EXPECT_EQ(reused.slot, copy.slot);
  EXPECT_FALSE(uDVisLive(copy));
  ExpectRaises([&] { uDVsetValStr("1", copy); }, "FUM.uDVsetValStr() UNINITIALIZED DVAL");
  ExpectRaises([&] { uDVsetValStrTempUnits("psi", "1", copy); }, "FUM.uDVsetValStrTempUnits() UNINITIALIZED DVAL");
  ExpectRaises([&] { uDVsetValTempUnits("psi", 1.0, copy); }, "FUM.uDVsetValTempUnits() UNINITIALIZED DVAL");
  ExpectRaises([&] { bool c; uDVsetValStrDelta(c, "1", copy); }, "FUM.uDVsetValStrDelta() UNINITIALIZED DVAL");
  ExpectRaises([&] { uDVsetMKS(1.0, copy); }, "FUM.uDVsetMKS() UNINITIALIZED DVAL");
  ExpectRaises([&] { uDVsetUnits("psi", copy); }, "FUM.uDVsetUnits() UNINITIALIZED DVAL");
  ExpectRaises([&] { uDVcheckUnits("psi", copy); }, "FUM.uDVcheckUnits() UNINITIALIZED DVAL");
  ExpectRaises([&] { std::string n; uCDTstrToDV(n, "x,", copy); }, "FUM.uCDTstrToDV() INVALID DVAL");
  ExpectRaises([&] { std::string n; uCDTstrToDV(n, "x,", kNilDVal); }, "FUM.uCDTstrToDV() INVALID DVAL");
  DVal again = copy;
  ExpectRaises([&] { uDVkill(again); }, "FUM.uDVkill() INVALID DVal");
  EXPECT_EQ(uDVgetMKS(reused), 2.0 * kPsi);
}

TEST_F(DValTest, TextFormFieldByField) {
  const DVal dv = Make("K", 12.0, IOMode::fIN);
  uDVsetMinLimit("K", 0.0, dv);
  uDVsetMaxLimit("K", 500.0, dv);
  uDVsetPrecision(5, dv);
  EXPECT_EQ(uDVtoCDTstr("DV_T", dv),
            "DV_T,1.2000000000000000E+001,1.2000000000000000E+001,1.0000000000000000E+000,0,"
            "5.0000000000000000E+002,0,0,0,1,0,0,0,0,YES,YES,YES,fIN,12,6,12.0,K,NO,5,VALID,--,");
  const DVal q = Make("ft3/min", 60.0, IOMode::fINOUT);
  uDVsetValid(false, q);
  EXPECT_EQ(uDVtoCDTstr("DV_Qb", q),
            "DV_Qb,2.8316846592000004E-002,6.0000000000000000E+001,4.7194744320000010E-004,"
            "-1.0000000000000000E+006,1.0000000000000000E+006,3,0,-1,0,0,0,0,0,NO,NO,NO,fINOUT,12,6,60.0,"
            "ft3/min,NO,0,INVALID,--,");
}

TEST_F(DValTest, TextFormRoundTrips) {
  const DVal src = Make("lbm/ft3", 0.045, IOMode::fINOUT);
  uDVsetMinLimit("kg/m3", 0.001, src);
  uDVsetPrecision(4, src);
  uDVsetMKS(0.7234567890123457, src);
  const DVal dst = Make("kg/m3", 1.0, IOMode::fINOUT);
  std::string name;
  uCDTstrToDV(name, uDVtoCDTstr("DV_Rhob", src), dst);
  EXPECT_EQ(name, "DV_Rhob");
  const DValRecord a = uDVgetRecord(src), b = uDVgetRecord(dst);
  EXPECT_EQ(std::memcmp(&a.mks, &b.mks, sizeof a.mks), 0);
  EXPECT_EQ(a.val, b.val);
  EXPECT_EQ(a.factor, b.factor);
  EXPECT_EQ(a.minMKS, b.minMKS);
  EXPECT_EQ(a.maxMKS, b.maxMKS);
  EXPECT_EQ(a.hasMin, b.hasMin);
  EXPECT_EQ(a.valText, b.valText);
  EXPECT_EQ(a.units, b.units);
  EXPECT_EQ(a.sigDigits, b.sigDigits);
  // An infinite result is written "Infinite" and still reads back.
  uDVsetMKS(HUGE_VAL, src);
  uCDTstrToDV(name, uDVtoCDTstr("DV_Rhob", src), dst);
  EXPECT_EQ(uDVgetMKS(dst), HUGE_VAL);
}

TEST_F(DValTest, TextFormReaderChecks) {
  const DVal dv = Make("psi", 14.696, IOMode::fIN);
  uDVsetPrecision(5, dv);
  const std::string good = uDVtoCDTstr("P", dv);
  const DValRecord before = uDVgetRecord(dv);
  std::string name;
  auto replaceField = [&](int n, const std::string& with) {
    std::string text = good;
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) start = text.find(',', start) + 1;
    return text.replace(start, text.find(',', start) - start, with);
  };
  struct Bad {
    std::string text;
    std::string error;
  };
  const std::vector<Bad> bad = {
      {replaceField(3, "x"), "FUM.uCDTstrToDV() INVALID CONVERSION"},
      {replaceField(13, "1.5"), "FUM.uCDTstrToDV() INVALID CONVERSION"},
      {replaceField(19, ""), "FUM.uCDTstrToDV() INVALID CONVERSION"},
      {"P,1,2,3", "FUM.uCDTstrToDV() INVALID CONVERSION"},
      {replaceField(8, "-1"), "FUM.uCDTstrToDV() INVALID DIMENSIONALITY"},
      {replaceField(17, "fOUT"), "FUM.uCDTstrToDV() I/O MISMATCH"},
      {good.substr(0, good.find(",14.696,") + 7), "FUM.uCDTstrToDV() INVALID CONVERSION"},  // ends before valText's comma
  };
  for (const Bad& b : bad) {
    ExpectRaises([&] { uCDTstrToDV(name, b.text, dv); }, b.error);
    // A refused text leaves the DVal as it was.
    EXPECT_EQ(uDVgetRecord(dv).mks, before.mks) << b.text;
  }
  // Any other io text passes; a text ending after the units keeps sigDigits.
  uDVsetPrecision(3, dv);
  std::string old = replaceField(17, "sideways");
  old = old.substr(0, old.find(",psi,") + 5);
  uCDTstrToDV(name, old, dv);
  EXPECT_EQ(uDVgetRecord(dv).sigDigits, 3);
  EXPECT_EQ(uDVgetRecord(dv).valText, "14.696");
}

}  // namespace
}  // namespace qv4
