#include "sizing/sizing_state.h"

#include <gtest/gtest.h>

#include "gas/mixture.h"
#include "sizing/prefs.h"
#include "values/numtext.h"
#include "tests/sizing/sizing_fixture.h"

namespace qv4::testing {
namespace {

using StateTest = SizingTest;

TEST_F(StateTest, NewJobDefaults) {
  SizingState& s = job();
  EXPECT_EQ(static_cast<int>(s.meter), 8);
  EXPECT_EQ(ChoiceText(), "none");
  EXPECT_EQ(FlangeText(static_cast<int>(s.flange)), "ANSI 300");
  EXPECT_EQ(s.fluid, cFluid::GasMF);
  EXPECT_TRUE(s.Hydro);
  EXPECT_FALSE(s.Xray || s.HardTest || s.PWHT || s.NACE || s.Fcal || s.Mcerts);
  EXPECT_EQ(s.material, cPipeMaterial::CbSteel);
  EXPECT_EQ(s.schedule, cPipeSchedule::Sch40);
  EXPECT_EQ(s.endConnection, cEndConnections::raisedFace);
  EXPECT_EQ(s.strEndUsr, "name of company");
  EXPECT_EQ(s.strContact, "contact name, phone number");
  EXPECT_EQ(s.Revision, 0u);
  EXPECT_TRUE(s.Notes.empty());
  EXPECT_TRUE(s.GraphStale);
  // The meter has its bore and working pressure (ANSI 300 flanges at 100 F: 720 psi).
  EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_TubeID), 0.875 * 0.0254);
  EXPECT_NEAR(uDVgetMKS(s.DV_Pwork), 720.0 * kPsi, 1e-6);
  EXPECT_TRUE(uDVgetRecord(s.DV_Pwork).valid);
  // PointCalc ran at the end of the new job.
  EXPECT_FALSE(s.FreqStr.empty());
  EXPECT_FALSE(s.RPMstr.empty());
  // The next new job sets the flags again, but for positive material identification.
  s.Hydro = false;
  s.Xray = s.HardTest = s.PWHT = s.NACE = s.Fcal = s.Mcerts = true;
  NewJob();
  EXPECT_TRUE(s.Hydro);
  EXPECT_FALSE(s.Xray || s.HardTest || s.PWHT || s.NACE || s.Fcal);
  EXPECT_TRUE(s.Mcerts);
}

TEST_F(StateTest, NewJobValuesInTheirUnits) {
  SizingState& s = job();
  struct Row {
    DVal dv;
    double mks;
  };
  const Row rows[] = {
      {s.DV_PgMin, 140.0 * kPsi},
      {s.DV_PgMax, 340.0 * kPsi},
      {s.DV_Pfmin, 154.696 * kPsi},
      {s.DV_Pfmax, 354.696 * kPsi},
      {s.DV_Tfmin, (40.0 + 459.67) / 1.8},
      {s.DV_Tfmax, (100.0 + 459.67) / 1.8},
      {s.DV_Qbmin, 60.0 * kAcfm},
      {s.DV_Qbmax, 400.0 * kAcfm},
      {s.DV_Tc, 190.56},
      {s.DV_Pc, 4599000.0},
      {s.DV_Tf, (70.0 + 459.67) / 1.8},
      {s.DV_Pf, 200.0 * kPsi},
      {s.DV_Qb, 200.0 * kAcfm},
  };
  for (const Row& row : rows) EXPECT_NEAR(uDVgetMKS(row.dv), row.mks, 1e-9 * row.mks);
  EXPECT_EQ(uDVgetUnits(s.DV_Tf), "F");
  EXPECT_EQ(uDVgetUnits(s.DV_Pc), "pa");
  EXPECT_DOUBLE_EQ(RVgetLReal(s.RV_Gr) > 0 ? 1.0 : 0.0, 1.0);
  EXPECT_DOUBLE_EQ(RVgetLReal(s.RV_pCO2), 0.0);
  EXPECT_DOUBLE_EQ(RVgetLReal(s.RV_W), 0.011);
}

TEST_F(StateTest, ValueTableKeepsFileOrderWithWorkingPressureUnstored) {
  const auto& table = JobDVals();
  int stored = 0;
  for (const NamedDVal& entry : table) stored += entry.stored ? 1 : 0;
  EXPECT_EQ(stored, 32);
  EXPECT_STREQ(table[16].name, "DV_Pc");
  EXPECT_STREQ(table[17].name, "DV_Pwork");
  EXPECT_FALSE(table[17].stored);
  EXPECT_STREQ(table[18].name, "DV_Tf");
  EXPECT_STREQ(table.back().name, "DV_Vop");
  EXPECT_STREQ(JobRVals()[4].name, "RV_Zf");
}

TEST_F(StateTest, ScheduleAndFluidMarkGraphOnlyWhenChanged) {
  SizingState& s = job();
  s.GraphStale = false;
  SetSchedule(cPipeSchedule::Sch40);
  SetFluid(cFluid::GasMF);
  EXPECT_FALSE(s.GraphStale);
  SetSchedule(cPipeSchedule::Sch80);
  EXPECT_TRUE(s.GraphStale);
  s.GraphStale = false;
  SetFluid(cFluid::GasAir);
  EXPECT_TRUE(s.GraphStale);
  // A fluid without base conditions to update (steam) marks it too.
  s.GraphStale = false;
  SetFluid(cFluid::StmDry);
  EXPECT_TRUE(s.GraphStale);
}

TEST_F(StateTest, EndConnectionTextOnlyForOtherMaterialTextAlways) {
  SizingState& s = job();
  SetEndConnection(cEndConnections::other, "grooved");
  EXPECT_EQ(EndConnectionText(false), "grooved");
  SetEndConnection(cEndConnections::pipeThread, "ignored");
  EXPECT_EQ(s.cEndConnectionStr, "grooved");
  EXPECT_EQ(EndConnectionText(true), "Pipe thread (turbine only)");
  EXPECT_EQ(EndConnectionText(false), "Pipe thread");

  SetMaterial(cPipeMaterial::Inconel, "Inconel 625");
  EXPECT_EQ(MaterialText(false), "Inconel 625");
  SetMaterial(cPipeMaterial::CbSteel, "whatever");
  EXPECT_EQ(s.cPipeMaterialStr, "whatever");
  EXPECT_EQ(MaterialText(true), "Carbon steel (ultrasonic only)");
  EXPECT_EQ(MaterialText(false), "Carbon steel");
}

TEST_F(StateTest, EnumerationTexts) {
  EXPECT_EQ(ScheduleText(0), "unpublished");
  EXPECT_EQ(ScheduleText(8), "Sch 80(80s)");
  EXPECT_EQ(ScheduleText(15), "Sch unpublished");
  EXPECT_EQ(ScheduleText(16), "***ERROR***");
  EXPECT_EQ(FlangeText(7), "API 6B 2000");
  EXPECT_EQ(CRNText(), "manufacturer standard");
  job().crn = CRN::ASMEother;
  EXPECT_EQ(CRNText(), "special, see notes");
  EXPECT_EQ(ChoiceText(cChoice::manualSelected), "manual");
}

TEST_F(StateTest, MeterFamilyAndIncludeBits) {
  SetMeterFamily(true);
  EXPECT_EQ(GetMeter(), kNoSonic);
  EXPECT_TRUE(MeterIsSonic());
  SetMeterFamily(false);
  EXPECT_EQ(static_cast<int>(GetMeter()), 0);
  EXPECT_EQ(UPrefs().IncludeMeters, (std::uint64_t{1} << 39) - 1);
  ExcludeMeter(3);
  EXPECT_FALSE(MeterIncluded(3));
  IncludeMeter(3);
  EXPECT_TRUE(MeterIncluded(3));
  EXPECT_FALSE(MeterIncluded(39));
  EXPECT_FALSE(MeterIncluded(-1));
}

TEST_F(StateTest, ClientDataOkay) {
  SizingState& s = job();
  struct Case {
    const char* company;
    const char* location;
    const char* user;
    bool okay;
  };
  const Case cases[] = {
      {"name of company", "Houston", "Jo Smith", false},
      {"Acme", "where the device will be installed", "Jo Smith", false},
      {"Acme", "Houston", "your name here", false},
      {"  ab \t", "Houston", "Jo Smith", false},
      {"Acme", "Houston", "J\r\nS", false},
      {"\xC3\x85\xC3\xA9", "Houston", "Jo Smith", false},      // two letters in four bytes
      {"\xC3\x85\xC3\xA9\xC3\xBC", "Houston", "Jo Smith", true},  // three
      {"Acme", "Houston", "Jo Smith", true},
  };
  for (const Case& c : cases) {
    s.strEndUsr = c.company;
    s.strlocatn = c.location;
    UPrefs().UserName = c.user;
    EXPECT_EQ(ClientDataOkay(), c.okay) << c.company << "|" << c.location << "|" << c.user;
  }
  UPrefs().UserName = "";
  EXPECT_FALSE(UserNameSet());
  UPrefs().UserName = "Jo";
  EXPECT_TRUE(UserNameSet());
}

TEST_F(StateTest, ClientTextsAreCut) {
  SizingState& s = job();
  SetClientText(s.strEPC, std::string(100, 'x'));
  EXPECT_EQ(s.strEPC.size(), kClientTextLen);
  SetNotes(std::string(6000, 'n'));
  EXPECT_EQ(s.Notes.size(), kNotesLen);
}

TEST_F(StateTest, ComponentPercentages) {
  const ComponentPercentText before = ComponentPercentageText(0);
  EXPECT_EQ(before.value, LRtoStr(6, 10, 100.0 * MixGetComponent(Component::C1, FractionKind::raw, job().GasMix)));
  job().GraphStale = false;
  EXPECT_FALSE(ParseComponentPercentage(0, "abc"));
  EXPECT_FALSE(job().GraphStale);
  EXPECT_TRUE(ParseComponentPercentage(0, "50"));
  EXPECT_TRUE(job().GraphStale);
  EXPECT_EQ(ComponentPercentageText(0).value, LRtoStr(6, 10, 50.0));
  EXPECT_GT(std::stod(ComponentPercentageText(0).sum), 50.0);

  // A composition whose last component above 0 is set to 0 would be no gas: refused.
  for (int k = 1; k < kComponentCount; ++k) MixSetComponent(0.0, static_cast<Component>(k), job().GasMix);
  EXPECT_FALSE(ParseComponentPercentage(0, "0"));
  EXPECT_EQ(MixGetComponent(Component::C1, FractionKind::raw, job().GasMix), 0.5);
  EXPECT_TRUE(ParseComponentPercentage(1, "0"));  // a component that was 0 already
  EXPECT_TRUE(ParseComponentPercentage(1, "10"));
  EXPECT_TRUE(ParseComponentPercentage(0, "0"));  // now nitrogen is left
}

// The Fluids page's messages state the accepted ranges; the values enforce them.
TEST_F(StateTest, NaturalGasEntriesRefusedOutsideTheirStatedRanges) {
  SizingState& s = job();
  struct Case {
    RVal rv;
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {s.RV_Gr, "0.54", false}, {s.RV_Gr, "0.55", true},  {s.RV_Gr, "1.1", true},
      {s.RV_Gr, "1.2", false},  {s.RV_pCO2, "30", true},  {s.RV_pCO2, "31", false},
      {s.RV_pCO2, "-1", false}, {s.RV_pN2, "50", true},   {s.RV_pN2, "51", false},
  };
  for (const Case& c : cases) EXPECT_EQ(RVsetValStr(c.text, c.rv), c.accepted) << c.text;
  EXPECT_DOUBLE_EQ(RVgetLReal(s.RV_pN2), 0.5);
}

}  // namespace
}  // namespace qv4::testing
