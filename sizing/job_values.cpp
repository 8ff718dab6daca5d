#include "sizing/job_values.h"

#include <algorithm>
#include <vector>

#include "sizing/sizing_state.h"

namespace qv4 {

namespace {

// The rows of a list in the order of the key.
template <typename Key>
std::vector<const JobValueRow*> Ordered(Key key) {
  std::vector<const JobValueRow*> rows;
  for (const auto* table : {kJobDValRows.data(), kJobRValRows.data()}) {
    const std::size_t n = table == kJobDValRows.data() ? kJobDValRows.size() : kJobRValRows.size();
    for (std::size_t i = 0; i < n; ++i)
      if (key(table[i]) >= 0) rows.push_back(&table[i]);
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const JobValueRow* a, const JobValueRow* b) { return key(*a) < key(*b); });
  return rows;
}

}  // namespace

const JobValueRow* JobValueRowOf(DVal SizingState::*member) {
  for (const JobValueRow& row : kJobDValRows)
    if (row.dval == member) return &row;
  return nullptr;
}

const JobValueRow* JobValueRowOf(RVal SizingState::*member) {
  for (const JobValueRow& row : kJobRValRows)
    if (row.rval == member) return &row;
  return nullptr;
}

std::span<const JobValueRow* const> ResultsOf(ResultGroup group) {
  static const std::vector<const JobValueRow*> crosshair =
      Ordered([](const JobValueRow& r) { return r.group == ResultGroup::Crosshair ? r.groupRow : -1; });
  static const std::vector<const JobValueRow*> gas =
      Ordered([](const JobValueRow& r) { return r.group == ResultGroup::Gas ? r.groupRow : -1; });
  switch (group) {
    case ResultGroup::Crosshair: return crosshair;
    case ResultGroup::Gas: return gas;
    default: return {};
  }
}

std::span<const JobValueRow* const> ReportResults() {
  static const std::vector<const JobValueRow*> rows = Ordered([](const JobValueRow& r) { return r.reportRow; });
  return rows;
}

ShownValue ShowValue(const SizingState& s, const JobValueRow& row) {
  if (row.dval) return {uDVgetValStr(s.*row.dval), uDVgetUnits(s.*row.dval)};
  return {RVgetValStr(s.*row.rval), ""};
}

void CreateJobValues(SizingState& s) {
  for (const JobValueRow& row : kJobDValRows) {
    DVal& dv = s.*row.dval;
    dv = uDVinit(row.units, row.initial, row.io);
    if (row.min.units) uDVsetMinLimit(row.min.units, row.min.value, dv);
    if (row.max.units) uDVsetMaxLimit(row.max.units, row.max.value, dv);
    uDVsetPrecision(row.digits, dv);
  }
  for (const JobValueRow& row : kJobRValRows) {
    RVal& rv = s.*row.rval;
    rv = RVinit(row.initial, row.io);
    if (row.digits > 0) RVsetPrecision(row.digits, rv);
    if (std::string_view(row.units) == "%") RVsetToPercent(rv);
    if (row.min.units) RVsetMinLimit(row.min.value, rv);
    if (row.max.units) RVsetMaxLimit(row.max.value, rv);
  }
}

}  // namespace qv4
