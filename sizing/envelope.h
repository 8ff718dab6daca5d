// The operating envelope classified a row at a time. Along one row of the map the
// pressure is fixed, so the gas density, the base-to-actual flow factor and the meter's
// minimum flow are computed once per row (one density root). Along the row the actual
// flow grows with the base flow, so the regime can only step up, from NoVelocity to
// NormalVelocity, HighVelocity and WreckVelocity: the few points where it steps are
// found by bisection and every other point is a comparison of its index. The regime of
// every point is the one ClassifyPoint gives, bit for bit: the tests are the same
// expressions of the same quantities, only evaluated at fewer points.
#pragma once

#include "sizing/sizing_state.h"

#include <array>
#include <optional>

namespace qv4 {

// Point i of a grid axis starting at origin with the given step: the one expression
// the map and its classification both use.
inline double GridPoint(double origin, double step, int i) { return origin + i * step; }

// The first i in [0, count) for which pred holds, pred being false and then true as i
// grows; count when it never holds.
template <typename Pred>
int FirstIndexWhere(int count, Pred pred) {
  int lo = 0, hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (pred(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

class EnvelopeClassifier {
public:
  // The regimes of meter m at temperature t (K) for the fluid, pipe schedule and
  // material of job s. Reads the job when built and when a row is made: the job must
  // outlive the classifier.
  EnvelopeClassifier(const SizingState& s, cMeter m, double t);

  class Row;
  // The regimes of one row at the base flows GridPoint(origin, step, i), i = 0 ... count - 1.
  class RowRegimes {
  public:
    FlowRegime At(int i) const {
      if (constant_) return *constant_;
      if (pointwise_) return row_->Regime(GridPoint(origin_, step_, i));
      return i >= wreck_ ? FlowRegime::WreckVelocity
             : i >= high_ ? FlowRegime::HighVelocity
             : i >= normal_ ? FlowRegime::NormalVelocity
                            : FlowRegime::NoVelocity;
    }

    // The points where the regime may change, unless each point is on its own.
    bool pointwise() const { return pointwise_; }
    std::array<int, 3> changes() const { return {normal_, high_, wreck_}; }

  private:
    friend class Row;
    std::optional<FlowRegime> constant_;  // the whole row has this regime
    bool pointwise_ = false;              // no order to rely on: each point on its own
    const Row* row_ = nullptr;
    double origin_ = 0, step_ = 0;
    int normal_ = 0, high_ = 0, wreck_ = 0;  // the first point of each regime
  };

  // The points of one row: absolute pressure p (Pa) at the classifier's temperature.
  class Row {
  public:
    // The regime of base flow qb (m3/s) on this row.
    FlowRegime Regime(double qb) const {
      if (placeholder_) return FlowRegime::NoVelocity;
      if (lowDensity_) return FlowRegime::LowDensity;
      const double qv = ActualFlow(qb);
      if (Wreck(qv)) return FlowRegime::WreckVelocity;
      if (High(qv)) return FlowRegime::HighVelocity;
      return Normal(qv) ? FlowRegime::NormalVelocity : FlowRegime::NoVelocity;
    }
    // The regimes along the row; the row must outlive them.
    RowRegimes Along(double origin, double step, int count) const;
    double density() const { return density_; }

  private:
    friend class EnvelopeClassifier;
    double ActualFlow(double qb) const { return qb * baseDensity_ / density_; }
    double Velocity(double qv) const { return area_ > 0 ? qv / area_ : 0.0; }
    // Past the density test the gas is at least as dense as the family minimum.
    bool Wreck(double qv) const { return turbine_ ? qv > wreckLimit_ : (ulmar_ && Velocity(qv) > wreckLimit_); }
    bool High(double qv) const { return turbine_ ? qv > highLimit_ : (ulmar_ && Velocity(qv) > highLimit_); }
    bool Normal(double qv) const { return minFlow_ < qv; }

    bool placeholder_ = false;
    bool lowDensity_ = false;
    bool turbine_ = false;
    bool ulmar_ = false;
    double baseDensity_ = 0.0;
    double density_ = 0.0;
    double area_ = 0.0;
    double wreckLimit_ = 0.0;  // turbines: extended maximum flow; ultrasonic: extended velocity
    double highLimit_ = 0.0;   // turbines: maximum flow; ultrasonic: maximum velocity
    double minFlow_ = 0.0;
  };

  Row RowAt(double p) const;

private:
  const SizingState& job_;
  cMeter meter_;
  double temperature_;
  Row common_;  // the parts every row shares
  double minDensity_ = 0.0;
};

}  // namespace qv4
