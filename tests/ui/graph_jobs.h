// Jobs for the tests of the Graph page and its pictures.
#pragma once

#include "sizing/dispatch.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

namespace qv4::ui::testing {

inline constexpr double kAcfm = 0.00047194744326444047;  // ft3/min in m3/s

// A job whose map holds every regime inside and outside its range: a meter (a Korvel
// T13 unless another is given) from 0 to 3000 std ft3/min at 0 to 300 psig.
inline void WideJob(int meter = 8) {
  SizingState& s = Job();
  uDVsetMKS(0.0, s.DV_Qbmin);
  uDVsetMKS(3000 * kAcfm, s.DV_Qbmax);
  uDVsetValStrTempUnits("psi", "0", s.DV_PgMin);
  uDVsetValStrTempUnits("psi", "300", s.DV_PgMax);
  GaugeToAbsolute(Job());
  SelectMeter(Job(), cMeter(meter));
  UpdateFluidProperties(Job());
}

}  // namespace qv4::ui::testing
