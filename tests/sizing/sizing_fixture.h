// Shared fixture of the sizing tests: the program's start-up once, a new job with
// default preferences before every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sizing/dispatch.h"
#include "sizing/prefs.h"
#include "sizing/sizing_state.h"

namespace qv4::testing {

inline constexpr double kAcfm = 0.00047194744326444047;  // ft3/min in m3/s
inline constexpr double kPsi = 6894.757293168361;          // psi in Pa

class SizingTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitSizing();
    SetDefaultPrefs();
    // A new job leaves the base conditions alone: put back the start-up values.
    Enter(Job().DV_Tbase, "60.0", "F");
    Enter(Job().DV_Pbase, "14.696", "psi");
    Enter(Job().DV_Patm, "14.696", "psi");
    Job().crn = CRN::ASMEnone;
    NewJob(Job());
  }
  SizingState& job() { return Job(); }

  // Enters a value as a page does: a number and a unit text.
  static void Enter(DVal dv, const char* text, const char* units) {
    ASSERT_TRUE(uDVsetValStrTempUnits(units, text, dv)) << text << " " << units;
  }
  // Sets the maximum base flow so that the worst case (lowest pressure, highest
  // temperature) is the given actual flow.
  void SetWorstCaseActual(double actual) {
    SizingState& s = job();
    UpdateFluidProperties(Job());
    uDVsetMKS(BaseFlow(Job(), actual, uDVgetMKS(s.DV_Pfmin), uDVgetMKS(s.DV_Tfmax)), s.DV_Qbmax);
  }
};

}  // namespace qv4::testing
