#include "sizing/job_entry.h"

#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/job_values.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "values/entry.h"

namespace qv4 {

void FollowJobEntry(SizingState& s, std::uint8_t effects) {
  if (effects & kAbsolutePressures) GaugeToAbsolute(s);
  if (effects & kBaseConditions) BaseUpdate(s);
  if ((effects & kGravityEstimate) && s.fluid == cFluid::GasGCN && UpdateGCN(s, false)) UpdateGCN(s, true);
  if ((effects & kMeterRatings) && !IsPlaceholder(s.meter)) MeterFollowUp(s);
  if (effects & kOperatingPoint) PointCalc(s);
  if (effects & kMapStale) s.GraphStale = true;
}

void EnterComposition(SizingState& s, const Slate& slate) {
  MixSetSlate(slate, s.GasMix);
  FollowJobEntry(s, kMapStale | kOperatingPoint);
}

void EnterAnalysis(SizingState& s, const Slate& slate) {
  SetFluid(s, cFluid::GasMF);
  EnterComposition(s, slate);
}

EntryOutcome EnterJobValue(SizingState& s, DVal SizingState::*member, std::string_view text) {
  const DVal dv = s.*member;
  const EntryCheck check = CheckDValEntry(text, dv, EntryRangeOf(member));
  if (!check.ok) return {false, check.problem};
  if (!uDVsetValStr(check.text, dv)) return {false, "the value was refused."};
  if (const JobValueRow* row = JobValueRowOf(member)) FollowJobEntry(s, row->effects);
  return {true, {}};
}

EntryOutcome EnterJobValue(SizingState& s, RVal SizingState::*member, std::string_view text) {
  const RVal rv = s.*member;
  const EntryCheck check = CheckRValEntry(text, rv, EntryRangeOf(member));
  if (!check.ok) return {false, check.problem};
  if (!RVsetValStr(check.text, rv)) return {false, "the value was refused."};
  if (const JobValueRow* row = JobValueRowOf(member)) FollowJobEntry(s, row->effects);
  return {true, {}};
}

}  // namespace qv4
