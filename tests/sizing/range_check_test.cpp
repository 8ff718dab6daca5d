// The range check decides "passed" for the whole job: the jobs where a check of one
// point, or of the ratings alone, says "passed" although the meter cannot measure the
// job (too big, too small, a liquid, a flange limit, a composition typed wrong), the
// cautions that leave it passed, the texts a user reads, and the property that a
// passed job has every corner of its ranges inside the meter's range on the map.
#include "sizing/range_check.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "tests/sizing/sizing_fixture.h"
#include "tests/sizing/meters.h"

namespace qv4::testing {
namespace {

class RangeVerdictTest : public SizingTest {
protected:
  void Ranges(const char* qbMin, const char* qbMax, const char* flowUnits, const char* pgMin, const char* pgMax,
              const char* pressureUnits) {
    SizingState& s = job();
    Enter(s.DV_Qbmin, qbMin, flowUnits);
    Enter(s.DV_Qbmax, qbMax, flowUnits);
    Enter(s.DV_PgMin, pgMin, pressureUnits);
    Enter(s.DV_PgMax, pgMax, pressureUnits);
    GaugeToAbsolute(Job());
  }
  void Temperatures(const char* low, const char* high, const char* units) {
    Enter(job().DV_Tfmin, low, units);
    Enter(job().DV_Tfmax, high, units);
  }
  void Composition(std::initializer_list<std::pair<Component, double>> fractions) {
    SetFluid(Job(), cFluid::GasMF);
    Slate slate{};
    for (const auto& [component, x] : fractions) slate[Index(component)] = x;
    MixSetSlate(slate, job().GasMix);
    UpdateFluidProperties(Job());
  }
  void Generic(const char* tc, const char* pc, const char* acentric, const char* molarMass) {
    SetFluid(Job(), cFluid::GasTcPc);
    Enter(job().DV_Tc, tc, "K");
    Enter(job().DV_Pc, pc, "bar");
    RVsetValStr(acentric, job().RV_W);
    Enter(job().DV_Mr, molarMass, "kg/kmole");
    UpdateFluidProperties(Job());
  }
  // The jobs several tests use.
  void TwelveInchForSixToOne() {
    Ranges("200", "1200", "ft3/min", "140", "340", "psi");
    SelectMeter(Job(), meters::kT23);
  }
  void AirOverTenToOne() {
    SetFluid(Job(), cFluid::GasAir);
    UpdateFluidProperties(Job());
    Ranges("0.05", "0.5", "m3/s", "5", "10", "bar");
    AutoSize(Job());
  }
  void GenericCO2At40To70Bar(FlangeRating flange) {
    Generic("304.13", "73.77", "0.225", "44.01");
    Ranges("60", "400", "ft3/min", "40", "70", "bar");
    Temperatures("5", "30", "C");
    SetFlange(Job(), flange);
    AutoSize(Job());
  }
  void UltrasonicAt50To70Bar() {
    SetMeterFamily(Job(), true);
    Ranges("5000", "100000", "ft3/min", "50", "70", "bar");
    SetFlange(Job(), FlangeRating::Ansi300);
    AutoSize(Job());
  }
  static const RangeFinding* FindingOf(const RangeVerdict& verdict, const std::string& word) {
    for (const RangeFinding& f : verdict.findings)
      if (f.word == word) return &f;
    return nullptr;
  }
};

// The words of the checks every meter had before the whole ranges were checked.
const std::set<std::string> kPointWords = {"zero flow", "pressure rating", "density", "temperature", "liquefaction",
                                          "CRN", "no meter", "no physical density", "GERG-2008 range"};

// Jobs that pass every check of one point and of the ratings, and that the meter
// cannot measure: each fails with the finding named, and with no finding of the older
// checks (but the one named: an ultrasonic meter's flanges give a pressure finding).
TEST_F(RangeVerdictTest, TrapJobsFail) {
  struct Trap {
    const char* name;
    std::function<void()> job;
    const char* word;
  };
  const Trap traps[] = {
      {"12-inch turbine for 200 to 1200 std ft3/min at 140 to 340 psig", [&] { TwelveInchForSixToOne(); }, "too slow"},
      {"6-inch ball-bearing meter for the same job",
       [&] { Ranges("200", "1200", "ft3/min", "140", "340", "psi"); SelectMeter(Job(), meters::kBall6); }, "too slow"},
      {"a meter too big for the new job", [&] { SelectMeter(Job(), meters::kT20); }, "too slow"},
      {"7/8-inch ball-bearing meter chosen by hand for 400 std ft3/min", [&] { SelectMeter(Job(), meters::kBall7_8); },
       "too much velocity"},
      {"a hot turbine: the meter of the job at 100 F chosen for 400 F",
       [&] { Enter(job().DV_Tfmax, "400", "F"); SelectMeter(Job(), meters::kT13); }, "too much velocity"},
      {"compressed air, 0.05 to 0.5 std m3/s at 5 to 10 bar g, auto", [&] { AirOverTenToOne(); }, "too slow"},
      {"generic gas with CO2's critical point at 40 to 70 bar g, 5 to 30 C",
       [&] { GenericCO2At40To70Bar(FlangeRating::Ansi900); }, "not a gas"},
      {"CO2 by composition (GERG-2008) at 40 to 70 bar g, 5 to 30 C",
       [&] {
         Composition({{Component::CO2, 1.0}});
         Ranges("60", "400", "ft3/min", "40", "70", "bar");
         Temperatures("5", "30", "C");
         SetFlange(Job(), FlangeRating::Ansi900);
         AutoSize(Job());
       },
       "not a gas"},
      {"composition summing to 83 %", [&] { Composition({{Component::C1, 0.80}, {Component::C2, 0.03}}); AutoSize(Job()); },
       "composition"},
      {"composition summing to 90.5 %", [&] { Composition({{Component::C1, 0.875}, {Component::C2, 0.03}}); AutoSize(Job()); },
       "composition"},
      {"composition off by 2 %", [&] { Composition({{Component::C1, 0.95}, {Component::C2, 0.03}}); AutoSize(Job()); },
       "composition"},
      {"ultrasonic meter with ANSI 300 flanges at 50 to 70 bar g", [&] { UltrasonicAt50To70Bar(); }, "pressure rating"},
  };
  for (const Trap& trap : traps) {
    SCOPED_TRACE(trap.name);
    SetUp();
    trap.job();
    const RangeVerdict verdict = JobVerdict(Job());
    EXPECT_FALSE(verdict.Passed());
    const RangeFinding* finding = FindingOf(verdict, trap.word);
    ASSERT_NE(finding, nullptr) << verdict.Summary();
    EXPECT_TRUE(finding->fails);
    for (const RangeFinding& f : verdict.findings)
      EXPECT_TRUE(f.word == trap.word || !kPointWords.count(f.word)) << f.text;
    std::string text;
    EXPECT_FALSE(InputRangesOkay(Job(), text));
  }
}

// The texts a user reads: the corner, the figures in the job's units, what to change.
TEST_F(RangeVerdictTest, FindingsNameTheCornerTheFiguresAndTheWayOut) {
  struct Case {
    const char* name;
    std::function<void()> job;
    const char* word;
    const char* text;
  };
  const Case cases[] = {
      {"meter too big", [&] { TwelveInchForSixToOne(); }, "too slow",
       "At minimum flow the flow is below the meter's minimum: the actual flow is 7.5134 ft3/min, below the minimum "
       "of 391.1 ft3/min at maximum pressure and minimum temperature. Choose the Korvel T15 1-1/2 inch: it covers "
       "the whole range of flows. "},
      {"meter too big, the one that covers both ends excluded",
       [&] {
         ExcludeMeter(MeterValue(meters::kT15));
         TwelveInchForSixToOne();
       },
       "too slow",
       "At minimum flow the flow is below the meter's minimum: the actual flow is 7.5134 ft3/min, below the minimum "
       "of 391.1 ft3/min at maximum pressure and minimum temperature. No included meter of this family covers the "
       "whole range of flows: raise the minimum flow, or split the range over two meters. "},
      {"meter too small", [&] { SelectMeter(Job(), meters::kBall7_8); }, "too much velocity",
       "At maximum flow the velocity is above the meter's extended range. At minimum pressure and maximum "
       "temperature the actual flow is 40.314 ft3/min, above the extended maximum of 6.0 ft3/min. Choose the Korvel "
       "T13 1 inch: it covers the whole range of flows. "},
      {"no meter covers both ends", [&] { AirOverTenToOne(); }, "too slow",
       "At minimum flow the flow is below the meter's minimum: the actual flow is 9.325 ft3/min, below the minimum "
       "of 12.2 ft3/min at maximum pressure and minimum temperature. No included meter of this family covers the "
       "whole range of flows: raise the minimum flow, or split the range over two meters. "},
      {"flange limit", [&] { UltrasonicAt50To70Bar(); }, "pressure rating",
       "This pressure is above the meter's specification. The ANSI 300 flanges limit the working pressure to 740.0 "
       "psi at 100.0 F: choose a higher flange class on the Start page. "},
      {"thread limit",
       [&] {
         Enter(job().DV_PgMax, "3500", "psi");
         GaugeToAbsolute(Job());
         job().endConnection = cEndConnections::pipeThread;
         SelectMeter(Job(), meters::kT16);
       },
       "pressure rating",
       "This pressure is above the meter's specification. The pipe thread limits the working pressure to 3000.0 psi: "
       "choose a flanged end connection on the Start page. "},
      {"liquid by Peng-Robinson", [&] { GenericCO2At40To70Bar(FlangeRating::Ansi300); }, "not a gas",
       "The fluid is not a gas at maximum pressure and minimum temperature: it is above its vapour pressure of 574.9 "
       "psi, so liquid or two-phase, and a gas meter cannot measure it. Raise the minimum temperature or lower the "
       "maximum pressure. "},
      {"composition", [&] { Composition({{Component::C1, 0.875}, {Component::C2, 0.03}}); AutoSize(Job()); }, "composition",
       "The mole fractions of the composition sum to 90.5 %, not 100 % (9.5 % short): they are scaled to 100 % for "
       "the calculation. Correct the analysis on the Fluids page. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.job();
    const RangeVerdict verdict = JobVerdict(Job());
    const RangeFinding* finding = FindingOf(verdict, c.word);
    ASSERT_NE(finding, nullptr) << verdict.Summary();
    EXPECT_EQ(finding->text, c.text);
  }
}

// Every message of the check as a user reads it, word for word, with its short word:
// the texts are written out here, not taken from the constants the check prints.
TEST_F(RangeVerdictTest, EveryFindingReadsAsWritten) {
  struct Case {
    const char* name;
    std::function<void()> job;
    std::vector<std::pair<std::string, std::string>> findings;  // word, text
  };
  const Case cases[] = {
      {"every rating at once",
       [&] {
         SelectMeter(Job(), cMeter{12});
         Ranges("0", "400", "ft3/min", "0", "3000", "psi");
         Temperatures("-150", "300", "F");
       },
       {{"zero flow", "Nothing can measure zero flow. "},
        {"pressure rating",
         "This pressure is above the meter's specification. The ANSI 300 flanges limit the working pressure to 560.0 "
         "psi at 300.0 F: choose a higher flange class on the Start page. "},
        {"density", "At minimum pressure the gas density is too low for proper operation. "},
        {"temperature", "This maximum temperature is above the meter's specification. "},
        {"temperature", "This minimum temperature is below the meter's specification. "},
        {"liquefaction",
         "This gas mixture may liquify at low temperature or high pressure. \r\n Mixed phase operation could damage "
         "the meter. "},
        {"not a gas",
         "The fluid is not a gas at maximum pressure and minimum temperature: its density there, 23.45 lbm/ft3, is "
         "that of a liquid, and a gas meter cannot measure it. Raise the minimum temperature or lower the maximum "
         "pressure. "},
        {"too much velocity",
         "At maximum flow the velocity is above the meter's extended range. At minimum pressure and minimum "
         "temperature the actual flow is 236.3 ft3/min, above the extended maximum of 195.1 ft3/min. No included "
         "meter of this family covers the whole range of flows: lower the maximum flow, or split the range over two "
         "meters. "}}},
      {"no meter", [&] { Ranges("150", "400", "ft3/min", "140", "340", "psi"); SelectMeter(Job(), kNoMeter); },
       {{"no meter", "No meter is selected. "}}},
      {"flange not approved",
       [&] {
         Ranges("150", "400", "ft3/min", "140", "340", "psi");
         job().crn = CRN::ASMEb313;
         SetFlange(Job(), FlangeRating::Other);
         SelectMeter(Job(), cMeter{9});
       },
       {{"CRN", "CRN: flange not approved for this meter size. "}}},
      {"no root at the operating point",
       [&] {
         AutoSize(Job());
         Enter(job().DV_Tf, "80", "K");
         Enter(job().DV_Pf, "100000", "pa");
         PointCalc(Job());
       },
       {{"no physical density",
         "The gas has no physical density (the equation of state gives no root) at the operating point. "}}},
      {"beyond GERG-2008",
       [&] {
         Enter(job().DV_PgMax, "12000", "psi");
         GaugeToAbsolute(Job());
         SetFlange(Job(), FlangeRating::Api6B3000);
         SelectMeter(Job(), cMeter{8});
       },
       {{"GERG-2008 range",
         "The state lies outside the range of validity of GERG-2008 (60 to 700 K, up to 70 MPa) at maximum pressure "
         "and minimum temperature. "},
        {"pressure rating",
         "This pressure is above the meter's specification. The API 6B 3000 flanges limit the working pressure to "
         "3000.0 psi at 100.0 F: choose a higher flange class on the Start page. "},
        {"too slow",
         "At minimum flow the flow is below the meter's minimum: the actual flow is 0.1211 ft3/min, below the "
         "minimum of 0.512 ft3/min at maximum pressure and minimum temperature. No included meter of this family "
         "covers the whole range of flows: raise the minimum flow, or split the range over two meters. "}}},
      {"spool without a working pressure",
       [&] {
         SetMeterFamily(Job(), true);
         Ranges("5000", "50000", "ft3/min", "140", "340", "psi");
         SetMaterial(Job(), cPipeMaterial::Monel, "");
         SelectMeter(Job(), cMeter{29});
       },
       {{"pressure rating",
         "This pressure is above the meter's specification. No working pressure is known for this spool's material, "
         "schedule and pressure code at the maximum temperature: check them on the Start page. "},
        {"density", "At minimum pressure the gas density is too low for proper operation. "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.job();
    std::vector<std::pair<std::string, std::string>> found;
    for (const RangeFinding& f : JobVerdict(Job()).findings) found.emplace_back(f.word, f.text);
    EXPECT_EQ(found, c.findings);
  }
  // A corner other than the thinnest too thin for the meter, where the thinnest has no
  // physical density to compare.
  SetUp();
  AutoSize(Job());
  RangeStates states = ReadRangeStates(job());
  states.at[0].gas.physical = false;
  states.at[2].gas.density = 0.5;
  const RangeVerdict verdict = CheckRanges(job(), UPrefs(), job().meter, states);
  const RangeFinding* thin = FindingOf(verdict, "density");
  ASSERT_NE(thin, nullptr) << verdict.Summary();
  EXPECT_EQ(thin->text, std::string("The gas density is too low for proper operation ") + states.at[2].where + ". ");
  EXPECT_EQ(std::string(states.at[2].where), "at minimum pressure and minimum temperature");
}

// Wherever the equation of state gives no physical density (at the operating point, at
// any corner of the ranges) the check fails and says where: the meter's regime cannot be
// known there.
TEST_F(RangeVerdictTest, EveryStateWithoutAPhysicalDensityFails) {
  AutoSize(Job());
  const RangeStates states = ReadRangeStates(job());
  ASSERT_TRUE(CheckRanges(job(), UPrefs(), job().meter, states).Passed());
  for (std::size_t i = 0; i <= states.at.size(); ++i) {
    RangeStates broken = states;
    FluidState& gas = i < states.at.size() ? broken.at[i].gas : broken.operating;
    gas.physical = false;
    const std::string where = i < states.at.size() ? std::string(states.at[i].where) : "at the operating point";
    const RangeVerdict verdict = CheckRanges(job(), UPrefs(), job().meter, broken);
    EXPECT_FALSE(verdict.Passed()) << where;
    EXPECT_EQ(verdict.Words(), "no physical density") << where;
    std::vector<std::string> texts;
    for (const RangeFinding& f : verdict.findings) texts.push_back(f.text);
    EXPECT_EQ(texts, std::vector<std::string>{"The gas has no physical density (the equation of state gives no root) " +
                                              where + ". "})
        << where;
  }
}

// A warning of the equation of state where it gave a density (a solution that did not
// converge, an iteration limit) fails the check and is named with the place; the
// warnings with findings of their own are not repeated.
TEST_F(RangeVerdictTest, WarningsOfTheEquationOfStateReachTheFindings) {
  AutoSize(Job());
  const RangeStates states = ReadRangeStates(job());
  RangeStates warned = states;
  warned.at[1].gas.omens = kOmenNoConvergence | kOmenIterationLimit | kOmenFractionSum;
  RangeVerdict verdict = CheckRanges(job(), UPrefs(), job().meter, warned);
  EXPECT_FALSE(verdict.Passed());
  EXPECT_EQ(verdict.Words(), "gas method");
  ASSERT_EQ(verdict.findings.size(), 1u);
  EXPECT_EQ(verdict.findings[0].text, "The equation of state warns: root finder failed to converge, hit iteration "
                                      "limit (base properties) " + std::string(states.at[1].where) + ". ");
  warned = states;
  warned.operating.omens = kOmenNoBracket | kOmenFractionSum;
  EXPECT_TRUE(CheckRanges(job(), UPrefs(), job().meter, warned).Passed());
}

// A meter in its extended range at the thinnest corner, and a composition rounded a
// little, pass with a caution; within a tenth of a per cent there is nothing to say.
TEST_F(RangeVerdictTest, CautionsLeaveTheVerdictPassed) {
  SetWorstCaseActual(52.0 * kAcfm);  // the Korvel T13: 50 ACFM maximum, 55 extended
  SelectMeter(Job(), meters::kT13);
  RangeVerdict verdict = JobVerdict(Job());
  EXPECT_TRUE(verdict.Passed());
  EXPECT_EQ(verdict.Words(false), "extended range");
  EXPECT_EQ(verdict.Summary(), "passed, with caution: extended range");
  ASSERT_EQ(verdict.findings.size(), 1u);
  EXPECT_EQ(verdict.findings[0].text,
            "At maximum flow the meter runs in its extended range: the actual flow is 52.0 ft3/min, above the maximum "
            "of 50.0 ft3/min at minimum pressure and maximum temperature. Continuous operation there shortens the "
            "bearings' life; a bigger meter runs within its normal range. ");
  std::string text;
  EXPECT_TRUE(InputRangesOkay(Job(), text));
  EXPECT_EQ(text, verdict.findings[0].text + "\r\n");

  struct Sum {
    double ethane;  // with 0.95 methane
    const char* cautions;
    bool passed;
  };
  const Sum sums[] = {{0.0495, "", true}, {0.045, "composition", true}, {0.04, "composition", true},
                      {0.039, "", false}};
  for (const Sum& sum : sums) {
    SetUp();
    Composition({{Component::C1, 0.95}, {Component::C2, sum.ethane}});
    AutoSize(Job());
    verdict = JobVerdict(Job());
    EXPECT_EQ(verdict.Passed(), sum.passed) << sum.ethane << ": " << verdict.Summary();
    EXPECT_EQ(verdict.Words(false), sum.cautions) << sum.ethane;
  }
}

// A point where the fluid is liquid is described as such on the Details page, not as
// within the meter's limits.
TEST_F(RangeVerdictTest, ALiquidPointIsNotWithinTheMetersLimits) {
  GenericCO2At40To70Bar(FlangeRating::Ansi900);
  Enter(job().DV_Pf, "71", "bar");
  Enter(job().DV_Tf, "5", "C");
  PointCalc(Job());
  std::string regime, position;
  PointTexts(Job(), regime, position);
  EXPECT_EQ(regime, " The fluid is not a gas at this point (a liquid or two phases): the meter cannot measure it.");
}

// Whatever the job and the meter, "passed" means every corner of the ranges lies inside
// the meter's range on the envelope map, in a gas.
TEST_F(RangeVerdictTest, PassedMeansEveryCornerIsInsideTheMetersRange) {
  std::mt19937 random(20261214);
  auto uniform = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  auto number = [](double x) { return std::to_string(x); };
  int passed = 0, cases = 0;
  for (int n = 0; n < 240; ++n) {
    SetUp();
    SizingState& s = job();
    const int fluid = n % 4;
    if (fluid == 1) SetFluid(Job(), cFluid::GasAir);
    if (fluid == 2) Generic(number(uniform(150, 450)).c_str(), number(uniform(30, 80)).c_str(), "0.1", "30");
    if (fluid == 3) Composition({{Component::C1, 0.85}, {Component::C2, 0.08}, {Component::C3, 0.05}, {Component::CO2, 0.02}});
    UpdateFluidProperties(Job());
    const double qbMax = std::pow(10.0, uniform(1.0, 4.5));
    const double pgMin = uniform(0.0, 800.0);
    const double tfMin = uniform(-40.0, 150.0);
    Ranges(number(qbMax * uniform(0.1, 0.6)).c_str(), number(qbMax).c_str(), "ft3/min", number(pgMin).c_str(),
           number(pgMin + uniform(5.0, 400.0)).c_str(), "psi");
    Temperatures(number(tfMin).c_str(), number(tfMin + uniform(2.0, 100.0)).c_str(), "F");
    SetMeterFamily(Job(), n % 3 == 0);
    SetFlange(Job(), static_cast<FlangeRating>(1 + n % 6));
    if (n % 2 == 0) {
      AutoSize(Job());
    } else {
      const bool sonic = n % 3 == 0;
      const int first = MeterValue(sonic ? kFirstSonic : kFirstTurbine), last = MeterValue(sonic ? kLastSonic : kLastTurbine);
      SelectMeter(Job(), static_cast<cMeter>(first + static_cast<int>(random() % static_cast<unsigned>(last - first + 1))));
    }
    const RangeVerdict verdict = JobVerdict(Job());
    bool inside = true;
    for (const double qb : {uDVgetMKS(s.DV_Qbmin), uDVgetMKS(s.DV_Qbmax)})
      for (const double p : {uDVgetMKS(s.DV_Pfmin), uDVgetMKS(s.DV_Pfmax)})
        for (const double t : {uDVgetMKS(s.DV_Tfmin), uDVgetMKS(s.DV_Tfmax)}) {
          const FlowRegime regime = ClassifyPoint(s, s.meter, qb, p, t);
          const FluidState state = FlowingState(s, p, t);
          inside = inside && state.physical && PhaseAt(s, p, t, state).gas &&
                   (regime == FlowRegime::NormalVelocity || regime == FlowRegime::HighVelocity);
        }
    EXPECT_TRUE(!verdict.Passed() || inside) << "case " << n << ": " << GetMeterSpec(s.meter).name;
    passed += verdict.Passed();
    ++cases;
  }
  // Both answers are common enough for the property to mean something.
  EXPECT_GT(passed, cases / 10);
  EXPECT_LT(passed, cases - cases / 10);
}

}  // namespace
}  // namespace qv4::testing
