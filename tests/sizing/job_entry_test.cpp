// Entering a job value as a page or qv4cli does: the engine checks the text, stores it
// and runs what follows from the value; a refused text changes nothing.
#include "sizing/job_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gas/mixture.h"
#include "sizing/job_values.h"
#include "sizing/selection.h"
#include "sizing_fixture.h"

namespace qv4::testing {
namespace {

using JobEntryTest = SizingTest;

TEST_F(JobEntryTest, WhatFollowsEachValue) {
  SizingState& s = job();
  struct Case {
    const char* what;
    DVal SizingState::*member;
    const char* text;
    std::function<bool()> followed;  // true once what follows has run
    bool stale;
  };
  const double pfMax = uDVgetMKS(s.DV_Pfmax), pwork = uDVgetMKS(s.DV_Pwork), qv = uDVgetMKS(s.DV_qv);
  const Case cases[] = {
      {"gauge pressure: the absolute pressure follows", &SizingState::DV_PgMax, "50 bar",
       [&] { return std::abs(uDVgetMKS(s.DV_Pfmax) - (50e5 + uDVgetMKS(s.DV_Patm))) < 1e-6; }, true},
      {"atmospheric pressure: the absolute pressures follow", &SizingState::DV_Patm, "14 psi",
       [&] { return uDVgetMKS(s.DV_Pfmax) < pfMax; }, true},
      {"maximum temperature: the flanges are rated at it", &SizingState::DV_Tfmax, "400 F",
       [&] { return uDVgetMKS(s.DV_Pwork) < pwork; }, true},
      {"crosshair flow: the results follow, the map stays", &SizingState::DV_Qb, "300 ft3/min",
       [&] { return uDVgetMKS(s.DV_qv) > qv; }, false},
      {"base temperature: the gas takes it", &SizingState::DV_Tbase, "15 C",
       [&] { return std::abs(MixData(s.GasMix)->base[0] - 288.15) < 1e-9; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    s.GraphStale = false;
    const EntryOutcome entered = EnterJobValue(s, c.member, c.text);
    EXPECT_TRUE(entered.stored) << entered.problem;
    EXPECT_TRUE(c.followed());
    EXPECT_EQ(s.GraphStale, c.stale);
  }
}

TEST_F(JobEntryTest, GravityEstimatesTheCompositionOfNaturalGasByGravity) {
  SizingState& s = job();
  SetFluid(s, cFluid::GasGCN);
  const double methane = MixGetComponent(Component::C1, FractionKind::raw, s.GasMix);
  EXPECT_TRUE(EnterJobValue(s, &SizingState::RV_Gr, "0.7").stored);
  EXPECT_LT(MixGetComponent(Component::C1, FractionKind::raw, s.GasMix), methane);
}

TEST_F(JobEntryTest, ARefusedTextChangesNothing) {
  SizingState& s = job();
  const double pgMax = uDVgetMKS(s.DV_PgMax), pfMax = uDVgetMKS(s.DV_Pfmax);
  s.GraphStale = false;
  for (const char* text : {"12 ft3/min", "1,5", "-3 psi", ""}) {
    const EntryOutcome entered = EnterJobValue(s, &SizingState::DV_PgMax, text);
    EXPECT_FALSE(entered.stored) << text;
    EXPECT_FALSE(entered.problem.empty()) << text;
  }
  EXPECT_EQ(uDVgetMKS(s.DV_PgMax), pgMax);
  EXPECT_EQ(uDVgetMKS(s.DV_Pfmax), pfMax);
  EXPECT_FALSE(s.GraphStale);
  EXPECT_FALSE(EnterJobValue(s, &SizingState::RV_Gr, "2").stored);
}

}  // namespace
}  // namespace qv4::testing
