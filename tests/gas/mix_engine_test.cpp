#include "gas/mix_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "gas/gerg2008.h"
#include "gas/gross.h"
#include "gas/water.h"
#include "gas/zmethods.h"
#include "values/internal_error.h"

namespace qv4 {
namespace {

// The published GERG-2008 check mixture in slate order.
Slate CheckSlate() {
  Slate s{};
  const std::pair<Component, double> rows[] = {
      {Component::C1, 0.77824},   {Component::N2, 0.02},      {Component::CO2, 0.06},   {Component::C2, 0.08},
      {Component::C3, 0.03},      {Component::H2O, 0.0001},   {Component::H2S, 0.0025}, {Component::H2, 0.004},
      {Component::CO, 0.002},     {Component::O2, 0.005},     {Component::iC4, 0.0015}, {Component::nC4, 0.003},
      {Component::iC5, 0.0005},   {Component::nC5, 0.00165},  {Component::nC6, 0.00215}, {Component::nC7, 0.00088},
      {Component::nC8, 0.00024},  {Component::nC9, 0.00015},  {Component::nC10, 0.00009}, {Component::He, 0.007},
      {Component::Ar, 0.001}};
  for (auto [c, x] : rows) s[Index(c)] = x;
  return s;
}

Slate Only(Component c) {
  Slate s{};
  s[Index(c)] = 1.0;
  return s;
}

class MixEngine : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    saved_ = InstalledMethods();
    InstallMethods(GergBaseZProc, GergFlowingZProc, ZMethod::GergDetailed);
  }
  static void TearDownTestSuite() { InstalledMethods() = saved_; }
  static inline std::uint16_t saved_ = 0;
  Mix NewGerg(const Slate& slate) {
    Mix mix = NewMix(ZMethod::GergDetailed, 0, "test");
    MixSetSlate(slate, mix);
    mixes_.push_back(mix);
    return mix;
  }
  void TearDown() override {
    for (Mix mix : mixes_) KillMix(mix);
  }
  std::vector<Mix> mixes_;
};

void ExpectInternalError(const std::function<void()>& f, const std::string& text, int number) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const InternalError& e) {
    EXPECT_EQ(e.text(), text);
    EXPECT_EQ(e.number(), number) << text;
  }
}

TEST_F(MixEngine, PublishedGergCheckThroughTheMixture) {
  const Mix mix = NewGerg(CheckSlate());
  const GasValue z = MixGetFlowing(PropTag::Z, 50e6, 400.0, mix);
  const GasValue d = MixGetFlowing(PropTag::mD, 50e6, 400.0, mix);
  EXPECT_NEAR(d.value, 12.79828626082062, 1e-6);
  EXPECT_NEAR(z.value, 1.174690666383717, 1e-7);
  EXPECT_EQ(z.omens, 0);
  EXPECT_NEAR(MixGetFlowing(PropTag::RHO, 50e6, 400.0, mix).value, d.value * MixGetIdeal(PropTag::Mr, mix).value, 1e-12);
}

TEST_F(MixEngine, PureMethaneMatchesGergAtStandardConditions) {
  const Mix mix = NewGerg(Only(Component::C1));
  EXPECT_NEAR(MixGetFlowing(PropTag::Z, 101325.0, 288.15, mix).value, 0.9980219, 2.4e-5);
  EXPECT_NEAR(GergWorkOf(mix)->pPc, 4599200.0, 1.0);
}

TEST_F(MixEngine, NeopentaneCountsAsNormalPentane) {
  const Mix neo = NewGerg(Only(Component::neoC5));
  const Mix normal = NewGerg(Only(Component::nC5));
  EXPECT_EQ(MixGetFlowing(PropTag::Z, 50000.0, 350.0, neo).value, MixGetFlowing(PropTag::Z, 50000.0, 350.0, normal).value);
  EXPECT_EQ(MixGetComponent(Component::nC5, FractionKind::species, neo), 1.0);
}

TEST_F(MixEngine, RepeatedFlowingPointEvaluatesOnce) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  MixGetFlowing(PropTag::Z, 5e6, 290.0, mix);
  const auto evaluations = GergWorkOf(mix)->cache.pressureEvaluations;
  for (PropTag tag : {PropTag::Z, PropTag::RHO, PropTag::mD, PropTag::kI})
    MixGetFlowing(tag, 5e6, 290.0, mix);
  EXPECT_EQ(GergWorkOf(mix)->cache.pressureEvaluations, evaluations);
  MixGetFlowing(PropTag::Z, 5e6 + 1.0, 290.0, mix);
  EXPECT_GT(GergWorkOf(mix)->cache.pressureEvaluations, evaluations);
}

// After a setter the update evaluates normal and base conditions, then the flowing
// point is evaluated once.
TEST_F(MixEngine, FirstFlowingCallAfterASetterEvaluatesOnce) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  MixGetFlowing(PropTag::Z, 5e6, 290.0, mix);
  MixSetTbase(288.15, mix);
  const auto before = GergWorkOf(mix)->cache.densityRoots;
  MixGetFlowing(PropTag::Z, 5e6, 290.0, mix);
  EXPECT_EQ(GergWorkOf(mix)->cache.densityRoots - before, 3);
  MixGetFlowing(PropTag::RHO, 5e6, 290.0, mix);
  EXPECT_EQ(GergWorkOf(mix)->cache.densityRoots - before, 3);
}

TEST_F(MixEngine, CompositionTermsAreReusedBetweenFlowingCalls) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  MixGetFlowing(PropTag::Z, 1e6, 280.0, mix);
  const auto builds = GergWorkOf(mix)->cache.compositionBuilds;
  for (double p : {2e6, 3e6, 4e6}) MixGetFlowing(PropTag::Z, p, 300.0, mix);
  EXPECT_EQ(GergWorkOf(mix)->cache.compositionBuilds, builds);
  // A new composition is built once, however many conditions the update evaluates.
  MixSetComponent(0.01, Component::He, mix);
  MixGetFlowing(PropTag::Z, 4e6, 300.0, mix);
  EXPECT_EQ(GergWorkOf(mix)->cache.compositionBuilds, builds + 1);
  // A base-condition change leaves the composition alone.
  MixSetTbase(288.15, mix);
  MixGetFlowing(PropTag::Z, 4e6, 300.0, mix);
  EXPECT_EQ(GergWorkOf(mix)->cache.compositionBuilds, builds + 1);
}

TEST_F(MixEngine, ReadersAnswer0x7FEForATagOutsideTheirBlock) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  const std::pair<GasValue (*)(PropTag, Mix), PropTag> cases[] = {
      {MixGetIdeal, PropTag::Tt},  {MixGetIdeal, PropTag::Tk},   {MixGetBase, PropTag::Mr},
      {MixGetBase, PropTag::THc},  {MixGetNormal, PropTag::HN25}, {MixGetNormal, PropTag::hs},
      {MixGetHeat, PropTag::Pp},   {MixGetHeat, PropTag::tH},    {MixGetGross, PropTag::dH2O},
      {MixGetGross, static_cast<PropTag>(51)}, {MixGetBase, static_cast<PropTag>(-1)}};
  for (auto [reader, tag] : cases) {
    const GasValue v = reader(tag, mix);
    EXPECT_EQ(v.value, 0.0) << Index(tag);
    EXPECT_EQ(v.omens, kOmenTagNotHeld) << Index(tag);
  }
  EXPECT_GT(MixGetHeat(PropTag::RHO, mix).value, 0.0);
  EXPECT_EQ(MixGetGross(PropTag::hs, mix).omens, 0);
}

TEST_F(MixEngine, BlocksAgreeWithTheirConditions) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  EXPECT_EQ(MixGetBase(PropTag::Tt, mix).value, 288.7055555555556);
  EXPECT_EQ(MixGetNormal(PropTag::Pp, mix).value, 101325.0);
  const double zb = MixGetBase(PropTag::Z, mix).value;
  EXPECT_GT(zb, 0.997);
  EXPECT_LT(zb, 0.999);
  EXPECT_EQ(MixGetHeat(PropTag::Z, mix).value, zb);
  // The flowing block at base conditions is the base block.
  EXPECT_NEAR(MixGetFlowing(PropTag::Z, 101559.77492836994, 288.7055555555556, mix).value, zb, 1e-15);
  // Real-gas relative density from the base density and air.
  const double gr = MixGetGross(PropTag::gr, mix).value;
  EXPECT_NEAR(gr, MixGetBase(PropTag::RHO, mix).value / 1.2232, 0.002);
  MixSetTbase(293.15, mix);
  EXPECT_EQ(MixGetBase(PropTag::Tt, mix).value, 293.15);
  EXPECT_EQ(MixGetHTc(mix), 293.15);
}

TEST_F(MixEngine, AllZeroSlateIsPureMethane) {
  const Mix zero = NewGerg(Slate{});
  const Mix methane = NewGerg(Only(Component::C1));
  EXPECT_EQ(MixGetBase(PropTag::Z, zero).value, MixGetBase(PropTag::Z, methane).value);
  EXPECT_EQ(MixGetComponent(Component::C1, FractionKind::normalised, zero), 1.0);
}

TEST_F(MixEngine, IdealGasLawMixture) {
  const Mix mix = NewMix(ZMethod::IdealGasLaw, 1, "ideal");
  mixes_.push_back(mix);
  MixSetSlate(kDefaultNaturalGasSlate, mix);
  EXPECT_EQ(MixGetBase(PropTag::Z, mix).value, 1.0);
  EXPECT_EQ(MixGetNormal(PropTag::Z, mix).value, 1.0);
  EXPECT_EQ(MixGetNormal(PropTag::mD, mix).value, 0.04461477915805512);
  EXPECT_EQ(MixGetFlowing(PropTag::Z, 3e6, 300.0, mix).value, 1.0);
  EXPECT_EQ(MixGetFlowing(PropTag::kI, 3e6, 300.0, mix).value, 1.3);
  EXPECT_EQ(MixGetFlowing(PropTag::mD, 3e6, 300.0, mix).value, 3e6 / (8314.51 * 300.0));
}

// A gas given by its gross properties (its Z method installed here as the program would)
// has its normal block at 0 C and one atmosphere too.
TEST_F(MixEngine, GrossMethodNormalBlockIsAtNormalConditions) {
  InstallMethods(GergBaseZProc, GergFlowingZProc, ZMethod::SgergGCN);
  const Mix mix = NewMix(ZMethod::SgergGCN, 0, "gcn");
  mixes_.push_back(mix);
  MixSetGross(0.6, PropTag::gr, mix);
  MixSetGross(0.01, PropTag::co2, mix);
  MixSetGross(0.02, PropTag::n2, mix);
  EXPECT_EQ(MixGetNormal(PropTag::Tt, mix).value, 273.15);
  EXPECT_EQ(MixGetNormal(PropTag::Pp, mix).value, 101325.0);
  EXPECT_GT(MixGetNormal(PropTag::Z, mix).value, 0.99);
}

// Every set of reference conditions, as its table gives it (tH, tD, tG in K; pD, pG in Pa).
TEST_F(MixEngine, EveryReferenceSetAsTabled) {
  struct Row {
    SgergRefTP code;
    double tH, tD, tG, pD, pG;
  };
  constexpr double k60F = 288.7055555555556;
  const Row rows[] = {{SgergRefTP::USrefTP, k60F, k60F, k60F, 101559.77492836994, 101559.77492836994},
                      {SgergRefTP::GPArefTP, k60F, k60F, k60F, 101325.35318040224, 101325.35318040224},
                      {SgergRefTP::CArefTP, 288.15, 288.15, 288.15, 101325, 101325},
                      {SgergRefTP::FRrefTP, 273.15, 273.15, 273.15, 101325, 101325},
                      {SgergRefTP::UKrefTP, 288.15, 288.15, 288.15, 101325, 101325},
                      {SgergRefTP::RUrefTP, 298.15, 293.15, 293.15, 101325, 101325},
                      {SgergRefTP::BRrefTP, 293.15, 293.15, 293.15, 101325, 101325},
                      {SgergRefTP::EUrefTP, 298.15, 273.15, 273.15, 101325, 101325},
                      {SgergRefTP::SPLrefTP, 288.15, 288.15, 288.15, 101325, 101325}};
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  for (const Row& row : rows) {
    MixSetSgergRefTP(row.code, mix);
    const std::pair<PropTag, double> values[] = {{PropTag::tH, row.tH}, {PropTag::tD, row.tD}, {PropTag::tG, row.tG},
                                                 {PropTag::pD, row.pD}, {PropTag::pG, row.pG}};
    for (const auto& [tag, value] : values)
      EXPECT_EQ(MixGetSgergRefTPvalue(tag, mix), value) << static_cast<int>(row.code) << " " << Index(tag);
  }
}

// Switching to the wet basis is a change: the heating values read next are the wet ones,
// and switching back gives the dry ones again.
TEST_F(MixEngine, WetBasisSwitchesTheHeatingValuesAtOnce) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  const double dry = MixGetHeat(PropTag::Hv, mix).value;
  MixSetWet(true, mix);
  const double wet = MixGetHeat(PropTag::Hv, mix).value;
  EXPECT_LT(wet, dry);
  MixSetWet(false, mix);
  EXPECT_EQ(MixGetHeat(PropTag::Hv, mix).value, dry);
}

TEST_F(MixEngine, ZRoundingRoundsZAndDensity) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  const double raw = MixGetFlowing(PropTag::Z, 7e6, 290.0, mix).value;
  MixSetZrounding(true, mix);
  const double z = MixGetFlowing(PropTag::Z, 7e6, 290.0, mix).value;
  const double d = MixGetFlowing(PropTag::mD, 7e6, 290.0, mix).value;
  EXPECT_NEAR(z, raw, 0.000005);
  EXPECT_NEAR(z * 1e5, std::round(z * 1e5), 1e-6);
  EXPECT_NEAR(d * 1e6, std::round(d * 1e6), 1e-4);
  const double zb = MixGetBase(PropTag::Z, mix).value;
  EXPECT_NEAR(zb * 1e5, std::round(zb * 1e5), 1e-6);
}

// A Peng-Robinson failure is reported with the evaluation that failed, not with every
// later one: a good flowing point or a fresh update clears it.
TEST_F(MixEngine, PengRobinsonWarningBelongsToTheLatestEvaluation) {
  const Mix mix = NewMix(ZMethod::PengR, 0, "pr");
  mixes_.push_back(mix);
  MixSetSlate(kDefaultNaturalGasSlate, mix);
  EXPECT_EQ(MixGetFlowing(PropTag::Z, 5e6, 0.0, mix).omens, kOmenNoConvergence);  // 0 K has no root
  EXPECT_EQ(MixGetFlowing(PropTag::Z, 5e6, 300.0, mix).omens, 0);
  MixGetFlowing(PropTag::Z, 5e6, 0.0, mix);
  MixSetTbase(288.15, mix);
  EXPECT_EQ(MixGetBase(PropTag::Z, mix).omens, 0);
}

// On a wet basis the flowing gas is saturated at the flowing pressure: the answer at a
// point does not depend on the point asked for before.
TEST_F(MixEngine, WetBasisFlowingPointIsSaturatedAtItsOwnPressure) {
  const Mix fresh = NewGerg(kDefaultNaturalGasSlate);
  MixSetWet(true, fresh);
  const double z = MixGetFlowing(PropTag::Z, 5e6, 300.0, fresh).value;
  EXPECT_NEAR(MixGetComponent(Component::H2O, FractionKind::normalised, fresh),
              WaterSaturationPressure(MixGetHTc(fresh)) / 5e6, 1e-15);
  EXPECT_GT(z, 0.9);
  for (double before : {1e3, 1e5, 2e7}) {
    const Mix mix = NewGerg(kDefaultNaturalGasSlate);
    MixSetWet(true, mix);
    MixGetFlowing(PropTag::Z, before, 300.0, mix);
    EXPECT_EQ(MixGetFlowing(PropTag::Z, 5e6, 300.0, mix).value, z) << before;
    EXPECT_EQ(MixGetFlowing(PropTag::Z, 5e6, 300.0, mix).value, z) << before;
  }
}

TEST_F(MixEngine, JouleThomsonEstimateInsideItsRange) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  // t = 20 C, p = 50 bar.
  const double expected = 1e-6 * ((0.231 - 0.00294 * 20 + 1.36e-5 * 400) *
                                      (0.998 + 0.00041 * 50 - 0.000115 * 2500 + 3e-7 * 125000) +
                                  0.35 - 0.00142 * 20);
  EXPECT_NEAR(MixGetFlowing(PropTag::TUjt, 5e6, 293.15, mix).value, expected, 1e-18);
  EXPECT_EQ(MixGetFlowing(PropTag::TUjt, 5e6, 400.0, mix).value, 0.0);
  // The estimate holds from 80 % methane, 0 to 100 C and 1 to 200 bar, edges included.
  Slate edge{};
  edge[Index(Component::C1)] = 0.8;
  edge[Index(Component::N2)] = 0.2;
  const Mix eighty = NewGerg(edge);
  EXPECT_GT(MixGetFlowing(PropTag::TUjt, 5e6, 293.15, eighty).value, 0.0);
  EXPECT_GT(MixGetFlowing(PropTag::TUjt, 1e5, 273.15, eighty).value, 0.0);
  EXPECT_GT(MixGetFlowing(PropTag::TUjt, 2e7, 373.15, eighty).value, 0.0);
  EXPECT_EQ(MixGetFlowing(PropTag::TUjt, 0.99e5, 293.15, eighty).value, 0.0);
  EXPECT_EQ(MixGetFlowing(PropTag::TUjt, 2.01e7, 293.15, eighty).value, 0.0);
  EXPECT_EQ(MixGetFlowing(PropTag::TUjt, 5e6, 273.0, eighty).value, 0.0);
  edge[Index(Component::C1)] = 0.79;
  edge[Index(Component::N2)] = 0.21;
  EXPECT_EQ(MixGetFlowing(PropTag::TUjt, 5e6, 293.15, NewGerg(edge)).value, 0.0);
}

TEST_F(MixEngine, InternalErrors) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  ExpectInternalError([&] { MixGetFlowing(PropTag::THc, 1e6, 300.0, mix); }, "GAS1.MixGetFlowing() ", 20);
  ExpectInternalError([&] { MixGetFlowing(PropTag::tD, 1e6, 300.0, mix); }, "GAS1.MixGetFlowing() ", 20);
  for (const int tag : {-1, Index(PropTag::tH), Index(PropTag::pG), kPropTagCount})
    ExpectInternalError([&] { MixGetFlowing(static_cast<PropTag>(tag), 1e6, 300.0, mix); }, "GAS1.MixGetFlowing() ", 20);
  // Each block's first and last tag is read through the flowing point too.
  for (const PropTag tag : {PropTag::HN25, PropTag::Z, PropTag::HN, PropTag::dH2O, PropTag::ch, PropTag::hs})
    EXPECT_NO_THROW(MixGetFlowing(tag, 1e6, 300.0, mix)) << Index(tag);
  EXPECT_EQ(MixGetFlowing(PropTag::HN, 1e6, 300.0, mix).value, MixGetHeat(PropTag::HN, mix).value);
  ExpectInternalError([&] { MixGetSgergRefTPvalue(PropTag::Z, mix); }, "GAS1.MixGetSgergRefTPvalue() ", 6);
  ExpectInternalError([&] { MixOverrideSgergRefTPvalue(1.0, PropTag::gr, mix); },
                      "GAS1.MixOverrideSgergRefTPvalue() ", 6);
  ExpectInternalError([] { InstallThermoMethods(nullptr, nullptr, nullptr, ZMethod::PengR); },
                      "InstallMethods() invalid thermo method", 21);
  for (const int method : {-1, kZMethodCount})
    ExpectInternalError([method] { InstallMethods(IdealZProc, IdealZProc, static_cast<ZMethod>(method)); },
                        "InstallMethods() invalid method", 21);
  // The first method is one; the built-in ideal gas law never calls its slots.
  EXPECT_NO_THROW(InstallMethods(IdealZProc, IdealZProc, ZMethod::IdealGasLaw));
  ExpectInternalError([&] { MixSetZmethod(ZMethod::RKwong, mix); }, "GAS1.UpdateIGHBfromSlate() ", 2);
  MixSetZmethod(ZMethod::GergDetailed, mix);

  for (auto [t, p] : {std::pair{272.0, 101325.0}, {288.15, 120000.0}}) {
    const Mix other = NewGerg(kDefaultNaturalGasSlate);
    MixSetTbase(t, other);
    MixSetPbase(p, other);
    ExpectInternalError([&] { MixGetBase(PropTag::Z, other); }, "GAS1.UpdateHBfromSlate() Invalid base T P", 0);
  }
  const Mix table = NewGerg(kDefaultNaturalGasSlate);
  MixSetDataSource(GasDataSource::GasDataTest, table);
  ExpectInternalError([&] { MixUpdate(table); }, "GAS1.DoMix() invalid table", 7);

  Mix dead = NewMix(ZMethod::GergDetailed, 0, "dead");
  KillMix(dead);
  ExpectInternalError([&] { MixGetBase(PropTag::Z, dead); }, "GAS1.MixGetBase() invalid mix", 1);
}

TEST_F(MixEngine, ReferenceValuesAndOverrides) {
  const Mix mix = NewGerg(kDefaultNaturalGasSlate);
  MixSetSgergRefTP(SgergRefTP::EUrefTP, mix);
  EXPECT_EQ(MixGetSgergRefTPvalue(PropTag::tH, mix), 298.15);
  MixOverrideSgergRefTPvalue(280.0, PropTag::tD, mix);
  EXPECT_EQ(MixGetSgergRefTP(mix), SgergRefTP::SPLrefTP);
  EXPECT_EQ(MixGetSgergRefTPvalue(PropTag::tD, mix), 280.0);

  MixOverrideHTc(298.15, mix);
  MixSetTbase(288.15, mix);
  EXPECT_EQ(MixGetHTc(mix), 298.15);
  MixClearHTcOverride(mix);
  EXPECT_EQ(MixGetHTc(mix), 288.15);

  MixSetGross(0.7, PropTag::gr, mix);
  MixSetGross(1.1e-5, PropTag::Mu, mix);
  EXPECT_EQ(MixGetOverrides(mix), TagBit(PropTag::gr) | TagBit(PropTag::Mu));
  EXPECT_EQ(MixGetGross(PropTag::gr, mix).value, 0.7);  // a given value survives the update
  EXPECT_EQ(MixGetIdeal(PropTag::Mu, mix).value, 1.1e-5);
  MixClearOverrides(static_cast<std::uint32_t>(TagBit(PropTag::Mu)), 0, mix);
  EXPECT_EQ(MixGetOverrides(mix), TagBit(PropTag::gr));
  EXPECT_NE(MixGetIdeal(PropTag::Mu, mix).value, 1.1e-5);
}

}  // namespace
}  // namespace qv4
