#include "sizing/dispatch.h"

#include <gtest/gtest.h>

#include "gas/mixture.h"
#include "tests/sizing/sizing_fixture.h"
#include "values/internal_error.h"

namespace qv4::testing {
namespace {

using DispatchTest = SizingTest;

TEST_F(DispatchTest, ActualAndBaseFlowAreInverse) {
  for (cFluid fluid : {cFluid::GasMF, cFluid::GasAir, cFluid::GasTcPc}) {
    SetFluid(Job(), fluid);
    UpdateFluidProperties(Job());
    const double p = 2.0e6, t = 300.0, qb = 0.05;
    const double qv = ActualFlow(Job(), qb, p, t);
    EXPECT_LT(qv, qb);  // compressed gas takes less room
    EXPECT_NEAR(BaseFlow(Job(), qv, p, t), qb, 1e-15);
  }
}

TEST_F(DispatchTest, SizeEnabledNeedsGasAndOrderedRanges) {
  SizingState& s = job();
  EXPECT_TRUE(SizeEnabled(Job()));
  struct Case {
    const char* what;
    DVal dv;
    const char* text;
    const char* units;
    bool enabled;
  };
  const Case cases[] = {
      {"Qbmax equals Qbmin", s.DV_Qbmax, "60.0", "ft3/min", false},
      {"Qbmin zero", s.DV_Qbmin, "0", "ft3/min", true},
      {"Tfmax equals Tfmin", s.DV_Tfmax, "40.0", "F", false},
      {"PgMax below PgMin", s.DV_PgMax, "100", "psi", false},
  };
  for (const Case& c : cases) {
    NewJob(Job());
    Enter(c.dv, c.text, c.units);
    GaugeToAbsolute(Job());
    EXPECT_EQ(SizeEnabled(Job()), c.enabled) << c.what;
  }
}

TEST_F(DispatchTest, SizeEnabledFalseForEmptyComposition) {
  Slate zero{};
  MixSetSlate(zero, job().GasMix);
  EXPECT_FALSE(SizeEnabled(Job()));
  SetFluid(Job(), cFluid::GasAir);
  EXPECT_TRUE(SizeEnabled(Job()));
}

TEST_F(DispatchTest, GaugeToAbsoluteAddsAtmosphere) {
  SizingState& s = job();
  Enter(s.DV_PgMax, "50", "bar");
  s.GraphStale = false;
  GaugeToAbsolute(Job());
  EXPECT_DOUBLE_EQ(uDVgetMKS(s.DV_Pfmax), 50e5 + uDVgetMKS(s.DV_Patm));
  EXPECT_TRUE(s.GraphStale);
}

TEST_F(DispatchTest, BaseUpdateCarriesBaseConditionsToCurrentFluid) {
  SizingState& s = job();
  const double before = BaseDensity(Job(), cFluid::GasMF);
  Enter(s.DV_Tbase, "0", "C");
  BaseUpdate(Job());
  EXPECT_GT(BaseDensity(Job(), cFluid::GasMF), before * 1.05);
}

// A fluid switched to gets the job's base conditions, not those it was created with.
TEST_F(DispatchTest, SwitchedFluidUsesJobBaseConditions) {
  SizingState& s = job();
  Enter(s.DV_Pbase, "14.0", "psi");
  BaseUpdate(Job());
  SetFluid(Job(), cFluid::GasAir);
  const double pBase = uDVgetMKS(s.DV_Pbase);
  const double tBase = uDVgetMKS(s.DV_Tbase);
  EXPECT_NEAR(ActualFlow(Job(), 1.0, pBase, tBase), 1.0, 1e-12);
}

TEST_F(DispatchTest, GenericGasFollowsEntriesWithoutExplicitUpdate) {
  SizingState& s = job();
  SetFluid(Job(), cFluid::GasTcPc);
  UpdateFluidProperties(Job());
  const double before = FlowingDensity(Job(), cFluid::GasTcPc, 5e6, 250.0);
  Enter(s.DV_Tc, "300", "K");
  EXPECT_NE(FlowingDensity(Job(), cFluid::GasTcPc, 5e6, 250.0), before);
}

// The molar mass the user enters is the generic gas's molar mass: at the same
// reduced state, doubling it doubles every mass density.
TEST_F(DispatchTest, GenericGasUsesEnteredMolarMass) {
  SizingState& s = job();
  SetFluid(Job(), cFluid::GasTcPc);
  Enter(s.DV_Mr, "16.043", "kg/kmole");
  const double light = FlowingDensity(Job(), cFluid::GasTcPc, 3e6, 300.0);
  const double lightBase = BaseDensity(Job(), cFluid::GasTcPc);
  Enter(s.DV_Mr, "32.086", "kg/kmole");
  EXPECT_NEAR(FlowingDensity(Job(), cFluid::GasTcPc, 3e6, 300.0), 2.0 * light, 1e-9 * light);
  UpdateFluidProperties(Job());
  EXPECT_NEAR(BaseDensity(Job(), cFluid::GasTcPc), 2.0 * lightBase, 1e-9 * lightBase);
  // Methane's molar mass and critical point: about 0.68 kg/m3 at base conditions.
  EXPECT_NEAR(lightBase, 0.68, 0.02);
}

TEST_F(DispatchTest, UpdateGcnAppliesOnlyWhenAsked) {
  SizingState& s = job();
  const Slate before = MixGetSlate(s.GasMix);
  ASSERT_TRUE(RVsetValStr("0.7", s.RV_Gr));
  EXPECT_TRUE(UpdateGCN(Job(), false));
  EXPECT_EQ(MixGetSlate(s.GasMix), before);
  s.GraphStale = false;
  EXPECT_TRUE(UpdateGCN(Job(), true));
  EXPECT_NE(MixGetSlate(s.GasMix), before);
  EXPECT_TRUE(s.GraphStale);
}

TEST_F(DispatchTest, UnhandledFluidsAreInternalErrors) {
  SizingState& s = job();
  s.fluid = cFluid::StmDry;
  auto text = [](auto&& f) {
    try {
      f();
    } catch (const InternalError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(text([] { UpdateFluidProperties(Job()); }), "UpdateFluidProperties() invalid fluid");
  EXPECT_EQ(text([] { BaseDensity(Job(), cFluid::StmSat); }), "BaseDensity() invalid fluid");
  EXPECT_EQ(text([] { FlowingDensity(Job(), cFluid::spare1, 1e5, 300); }), "FlowingDensity() invalid fluid");
  EXPECT_EQ(text([] { SizeEnabled(Job()); }), "SizeEnabled() invalid fluid");
  EXPECT_EQ(text([] { SetCurrentGasName(Job(), "x"); }), "SetCurrentGasName() invalid fluid");
  EXPECT_EQ(text([] { BaseUpdate(Job()); }), "BaseUpdate() invalid fluid");
  EXPECT_EQ(GasName(Job()), "ERROR");
  s.fluid = cFluid::GasMF;
}

TEST_F(DispatchTest, GasNameFollowsFluid) {
  SetCurrentGasName(Job(), "Pipeline gas");
  EXPECT_EQ(GasName(Job()), "Pipeline gas");
  SetFluid(Job(), cFluid::GasTcPc);
  SetCurrentGasName(Job(), "Ethylene");
  EXPECT_EQ(GasName(Job()), "Ethylene");
  SetFluid(Job(), cFluid::GasGCN);
  EXPECT_EQ(GasName(Job()), "Pipeline gas");
}

}  // namespace
}  // namespace qv4::testing
