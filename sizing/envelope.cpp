#include "sizing/envelope.h"

#include "sizing/catalogue.h"
#include "sizing/dispatch.h"

#include <cmath>

namespace qv4 {

EnvelopeClassifier::EnvelopeClassifier(const SizingState& s, cMeter m, double t) : job_(s), meter_(m), temperature_(t) {
  common_.placeholder_ = IsPlaceholder(m);
  if (common_.placeholder_) return;
  const MeterSpec row = GetMeterSpec(m);
  common_.turbine_ = IsTurbine(m);
  common_.ulmar_ = IsUlmar(m);
  common_.area_ = MeterArea(m, s.schedule, s.material);
  common_.wreckLimit_ = common_.turbine_ ? row.r4 : row.r3;
  common_.highLimit_ = common_.turbine_ ? row.r3 : row.r2;
  minDensity_ = LimitsOf(FamilyOf(m)).minDensity;
}

EnvelopeClassifier::Row EnvelopeClassifier::RowAt(double p) const {
  Row row = common_;
  if (row.placeholder_) return row;
  const SizingState& s = job_;
  // In the order ClassifyPoint asks: the flowing density first, then the base density
  // that the actual flow is converted with.
  row.density_ = FlowingDensity(s, s.fluid, p, temperature_);
  row.lowDensity_ = minDensity_ > row.density_;
  row.baseDensity_ = BaseDensity(s, s.fluid);
  row.minFlow_ = MinActualFlow(row.density_, meter_, s.schedule, s.material);
  return row;
}

EnvelopeClassifier::RowRegimes EnvelopeClassifier::Row::Along(double origin, double step, int count) const {
  RowRegimes regimes;
  regimes.row_ = this;
  regimes.origin_ = origin;
  regimes.step_ = step;
  if (placeholder_ || lowDensity_) {
    regimes.constant_ = Regime(origin);
    return regimes;
  }
  // The actual flow rises with the base flow only for positive densities and a
  // rising axis; otherwise every point is classified on its own.
  const bool rising = baseDensity_ > 0 && std::isfinite(baseDensity_) && density_ > 0 && std::isfinite(density_) &&
                      step > 0 && std::isfinite(step) && std::isfinite(origin);
  if (!rising) {
    regimes.pointwise_ = true;
    return regimes;
  }
  const auto flowAt = [&](int i) { return ActualFlow(GridPoint(origin, step, i)); };
  regimes.wreck_ = FirstIndexWhere(count, [&](int i) { return Wreck(flowAt(i)); });
  regimes.high_ = FirstIndexWhere(count, [&](int i) { return High(flowAt(i)); });
  regimes.normal_ = FirstIndexWhere(count, [&](int i) { return Normal(flowAt(i)); });
  return regimes;
}

}  // namespace qv4
