#include "sizing/sizing_state.h"
#include "sizing/job_values.h"

#include <gtest/gtest.h>

#include "gas/mixture.h"
#include "sizing/prefs.h"
#include "values/numtext.h"
#include "tests/sizing/sizing_fixture.h"
#include "tests/sizing/meters.h"

namespace qv4::testing {
namespace {

using StateTest = SizingTest;

TEST_F(StateTest, NewJobDefaults) {
  SizingState& s = job();
  EXPECT_EQ(static_cast<int>(s.meter), 8);
  EXPECT_EQ(ChoiceText(Job()), "none");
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
  NewJob(Job());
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
  const auto& table = kJobDValRows;
  int stored = 0;
  for (const JobValueRow& entry : table) stored += entry.stored ? 1 : 0;
  EXPECT_EQ(stored, 32);
  EXPECT_EQ(table[16].symbol, "DV_Pc");
  EXPECT_EQ(table[17].symbol, "DV_Pwork");
  EXPECT_FALSE(table[17].stored);
  EXPECT_EQ(table[18].symbol, "DV_Tf");
  EXPECT_EQ(table.back().symbol, "DV_Vop");
  EXPECT_EQ(kJobRValRows[4].symbol, "RV_Zf");
  // Every value has one row, and every row its own value.
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(table[i].dval, table[j].dval) << table[i].symbol;
}

// The results are listed where the views show them, each in its place.
TEST_F(StateTest, ResultsInTheirGroupsAndTheReportInOrder) {
  auto symbols = [](std::span<const JobValueRow* const> rows) {
    std::vector<std::string_view> out;
    for (const JobValueRow* row : rows) out.push_back(row->symbol);
    return out;
  };
  using V = std::vector<std::string_view>;
  EXPECT_EQ(symbols(ResultsOf(ResultGroup::Crosshair)), (V{"DV_Qb", "DV_Pf", "DV_Tf", "DV_qv", "DV_qm"}));
  EXPECT_EQ(symbols(ResultsOf(ResultGroup::Gas)), (V{"DV_Rhof", "DV_Rhob", "DV_Md", "DV_Mr", "RV_Zf", "RV_Gr"}));
  EXPECT_EQ(symbols(ReportResults()),
            (V{"DV_Tf", "DV_Pf", "DV_Qb", "DV_Rhof", "DV_Rhob", "DV_qv", "DV_qm", "DV_ppl", "DV_Vop"}));
  EXPECT_EQ(CaptionOf(&SizingState::DV_Qb), "Standard flowrate");
  EXPECT_EQ(CaptionOf(&SizingState::RV_Zf), "Compressibility");
  EXPECT_EQ(CaptionOf(&SizingState::DV_TubeID), "");
}

TEST_F(StateTest, ScheduleAndFluidMarkGraphOnlyWhenChanged) {
  SizingState& s = job();
  s.GraphStale = false;
  SetSchedule(Job(), cPipeSchedule::Sch40);
  SetFluid(Job(), cFluid::GasMF);
  EXPECT_FALSE(s.GraphStale);
  SetSchedule(Job(), cPipeSchedule::Sch80);
  EXPECT_TRUE(s.GraphStale);
  s.GraphStale = false;
  SetFluid(Job(), cFluid::GasAir);
  EXPECT_TRUE(s.GraphStale);
  // A fluid without base conditions to update (steam) marks it too.
  s.GraphStale = false;
  SetFluid(Job(), cFluid::StmDry);
  EXPECT_TRUE(s.GraphStale);
}

TEST_F(StateTest, EndConnectionTextOnlyForOtherMaterialTextAlways) {
  SizingState& s = job();
  SetEndConnection(Job(), cEndConnections::other, "grooved");
  EXPECT_EQ(EndConnectionText(Job(), false), "grooved");
  SetEndConnection(Job(), cEndConnections::pipeThread, "ignored");
  EXPECT_EQ(s.cEndConnectionStr, "grooved");
  EXPECT_EQ(EndConnectionText(Job(), true), "Pipe thread (turbine only)");
  EXPECT_EQ(EndConnectionText(Job(), false), "Pipe thread");

  SetMaterial(Job(), cPipeMaterial::Inconel, "Inconel 625");
  EXPECT_EQ(MaterialText(Job(), false), "Inconel 625");
  SetMaterial(Job(), cPipeMaterial::CbSteel, "whatever");
  EXPECT_EQ(s.cPipeMaterialStr, "whatever");
  EXPECT_EQ(MaterialText(Job(), true), "Carbon steel (ultrasonic only)");
  EXPECT_EQ(MaterialText(Job(), false), "Carbon steel");
}

TEST_F(StateTest, EnumerationTexts) {
  EXPECT_EQ(ScheduleText(0), "unpublished");
  EXPECT_EQ(ScheduleText(8), "Sch 80(80s)");
  EXPECT_EQ(ScheduleText(15), "Sch unpublished");
  EXPECT_EQ(ScheduleText(16), "***ERROR***");
  EXPECT_EQ(FlangeText(7), "API 6B 2000");
  EXPECT_EQ(FlangeText(0), "none");
  EXPECT_EQ(FlangeText(9), "other");
  EXPECT_EQ(FlangeText(10), "");  // past the list, as a damaged file may name
  EXPECT_EQ(FlangeText(-1), "");
  EXPECT_EQ(CRNText(Job()), "manufacturer standard");
  job().crn = CRN::ASMEother;
  EXPECT_EQ(CRNText(Job()), "special, see notes");
  EXPECT_EQ(ChoiceText(cChoice::manualSelected), "manual");
}

TEST_F(StateTest, MeterFamilyAndIncludeBits) {
  SetMeterFamily(Job(), true);
  EXPECT_EQ(GetMeter(Job()), kNoSonic);
  EXPECT_TRUE(MeterIsSonic(Job()));
  SetMeterFamily(Job(), false);
  EXPECT_EQ(static_cast<int>(GetMeter(Job())), 0);
  EXPECT_EQ(UPrefs().IncludeMeters, (std::uint64_t{1} << 39) - 1);
  ExcludeMeter(MeterValue(meters::kBall1));
  EXPECT_FALSE(MeterIncluded(3));
  IncludeMeter(MeterValue(meters::kBall1));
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
    EXPECT_EQ(ClientDataOkay(Job()), c.okay) << c.company << "|" << c.location << "|" << c.user;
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
  SetNotes(Job(), std::string(6000, 'n'));
  EXPECT_EQ(s.Notes.size(), kNotesLen);
}

TEST_F(StateTest, ComponentPercentages) {
  const ComponentPercentText before = ComponentPercentageText(Job(), 0);
  EXPECT_EQ(before.value, LRtoStr(6, 10, 100.0 * MixGetComponent(Component::C1, FractionKind::raw, job().GasMix)));
  job().GraphStale = false;
  EXPECT_FALSE(ParseComponentPercentage(Job(), 0, "abc"));
  EXPECT_FALSE(job().GraphStale);
  EXPECT_TRUE(ParseComponentPercentage(Job(), 0, "50"));
  EXPECT_TRUE(job().GraphStale);
  EXPECT_EQ(ComponentPercentageText(Job(), 0).value, LRtoStr(6, 10, 50.0));
  EXPECT_GT(std::stod(ComponentPercentageText(Job(), 0).sum), 50.0);

  // A composition whose last component above 0 is set to 0 would be no gas: refused.
  for (int k = 1; k < kComponentCount; ++k) MixSetComponent(0.0, static_cast<Component>(k), job().GasMix);
  EXPECT_FALSE(ParseComponentPercentage(Job(), 0, "0"));
  EXPECT_EQ(MixGetComponent(Component::C1, FractionKind::raw, job().GasMix), 0.5);
  EXPECT_TRUE(ParseComponentPercentage(Job(), 1, "0"));  // a component that was 0 already
  EXPECT_TRUE(ParseComponentPercentage(Job(), 1, "10"));
  EXPECT_TRUE(ParseComponentPercentage(Job(), 0, "0"));  // now nitrogen is left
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

// A copy of a job is a whole job of its own: its values and gases change without the
// original's; an assignment copies contents into the job's own values, whose handles
// stay; a moved-from job holds nothing.
TEST_F(StateTest, ACopiedJobIsAWholeIndependentJob) {
  SizingState& s = job();
  const DVal ownQb = s.DV_Qb;
  const Mix ownMix = s.GasMix;
  SizingState copy = s;
  EXPECT_NE(copy.DV_Qb, s.DV_Qb);
  EXPECT_NE(copy.GasMix, s.GasMix);
  EXPECT_NE(copy.GenGas, s.GenGas);
  Enter(copy.DV_Qbmax, "900", "ft3/min");
  MixSetComponent(0.5, Component::CO2, copy.GasMix);
  EXPECT_NEAR(uDVgetMKS(s.DV_Qbmax), 400 * kAcfm, 1e-9);
  EXPECT_EQ(MixGetComponent(Component::CO2, FractionKind::raw, s.GasMix),
            MixGetComponent(Component::CO2, FractionKind::raw, SizingState(job()).GasMix));
  EXPECT_NE(MixGetComponent(Component::CO2, FractionKind::raw, copy.GasMix),
            MixGetComponent(Component::CO2, FractionKind::raw, s.GasMix));

  s = copy;
  EXPECT_EQ(s.DV_Qb, ownQb);
  EXPECT_EQ(s.GasMix, ownMix);
  EXPECT_NEAR(uDVgetMKS(s.DV_Qbmax), 900 * kAcfm, 1e-9);
  EXPECT_EQ(MixGetComponent(Component::CO2, FractionKind::raw, s.GasMix), 0.5);

  const DVal copied = copy.DV_Qb;
  SizingState moved = std::move(copy);
  EXPECT_EQ(moved.DV_Qb, copied);
  EXPECT_FALSE(uDVisLive(copy.DV_Qb));  // NOLINT(bugprone-use-after-move): a moved-from job holds nothing
  {
    const SizingState gone = moved;
    EXPECT_TRUE(uDVisLive(gone.DV_Tf));
  }
  EXPECT_TRUE(uDVisLive(moved.DV_Tf));
}

}  // namespace
}  // namespace qv4::testing
