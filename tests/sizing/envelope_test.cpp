#include "sizing/envelope.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sizing/catalogue.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "tests/sizing/sizing_fixture.h"

namespace qv4::testing {
namespace {

class EnvelopeTest : public SizingTest {
protected:
  // Every point of rows at the given pressures, classified along the row and on its
  // own by ClassifyPoint, must agree.
  void ExpectRowsMatch(cMeter m, double t, double origin, double step, int count,
                       std::initializer_list<double> pressures) {
    const EnvelopeClassifier classifier(Job(), m, t);
    for (double p : pressures) {
      const EnvelopeClassifier::Row row = classifier.RowAt(p);
      const EnvelopeClassifier::RowRegimes regimes = row.Along(origin, step, count);
      int mismatches = 0;
      for (int i = 0; i < count; ++i) {
        const double qb = GridPoint(origin, step, i);
        const FlowRegime expected = ClassifyPoint(Job(), m, qb, p, t);
        mismatches += regimes.At(i) != expected || row.Regime(qb) != expected;
      }
      EXPECT_EQ(mismatches, 0) << "meter " << int(m) << " at " << p << " Pa";
    }
  }

  // A base flow whose actual flow at (p, t) is exactly qv, when one exists near it.
  static std::optional<double> BaseFlowHitting(double qv, double p, double t) {
    double qb = BaseFlow(Job(), qv, p, t);
    for (int k = 0; k < 8; ++k) qb = std::nextafter(qb, 0.0);
    for (int k = 0; k < 16; ++k, qb = std::nextafter(qb, INFINITY))
      if (ActualFlow(Job(), qb, p, t) == qv) return qb;
    return std::nullopt;
  }
};

TEST_F(EnvelopeTest, WholeRowsMatchClassifyPoint) {
  struct Case {
    const char* what;
    int meter;
    cFluid fluid;
    double t;
  };
  const Case cases[] = {
      {"Korvel T16, natural gas", 13, cFluid::GasMF, 294.0},
      {"Trevo ball bearing 2 inch, cold", 10, cFluid::GasMF, 250.0},
      {"Korvel T13, air", 8, cFluid::GasAir, 320.0},
      {"Ulmar-8, natural gas", 28, cFluid::GasMF, 294.0},
      {"Ulmar-6, generic gas", 27, cFluid::GasTcPc, 300.0},
      {"No meter", 0, cFluid::GasMF, 294.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFluid(Job(), c.fluid);
    SelectMeter(Job(), static_cast<cMeter>(c.meter));
    UpdateFluidProperties(Job());
    const cMeter m = static_cast<cMeter>(c.meter);
    // Flows from below zero to well past the extended maximum, at pressures from
    // near vacuum (gas too thin) to 35 MPa.
    const double top = 3.0 * BaseFlow(Job(), std::max(ExtActualFlow(m, job().schedule, job().material), 0.01), 1e7, c.t);
    ExpectRowsMatch(m, c.t, -0.05 * top, top / 611, 640, {2e3, 1.2e5, 6e5, 2e6, 5e6, 1.2e7, 3.5e7});
    // A falling axis: the flow falls along the row, and each point is still classified
    // as ClassifyPoint does.
    ExpectRowsMatch(m, c.t, top, -top / 611, 640, {6e5, 5e6});
  }
}

TEST_F(EnvelopeTest, RegimeEdgesMatchClassifyPoint) {
  // Rows whose points step across each regime edge a few units in the last place at a
  // time, so that the points on and beside the edge are all visited.
  struct Case {
    const char* what;
    int meter;
    double qv;  // the actual flow at the edge
  };
  const double p = 200.0 * kPsi, t = 294.0;
  const auto& s = job();
  const double rho = FlowingDensity(Job(), cFluid::GasMF, p, t);
  const cMeter t16{13}, u8{28};
  const Case cases[] = {
      {"turbine minimum", 13, MinActualFlow(rho, t16, s.schedule, s.material)},
      {"turbine maximum", 13, GetMeterSpec(t16).r3},
      {"turbine extended maximum", 13, GetMeterSpec(t16).r4},
      {"ultrasonic minimum", 28, MinActualFlow(rho, u8, s.schedule, s.material)},
      {"ultrasonic maximum", 28, MaxActualFlow(u8, s.schedule, s.material)},
      {"ultrasonic extended maximum", 28, ExtActualFlow(u8, s.schedule, s.material)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectMeter(Job(), static_cast<cMeter>(c.meter));
    const std::optional<double> edge = BaseFlowHitting(c.qv, p, t);
    const double qb = edge.value_or(BaseFlow(Job(), c.qv, p, t));
    const double step = 3 * (std::nextafter(qb, INFINITY) - qb);
    ExpectRowsMatch(static_cast<cMeter>(c.meter), t, qb - 40 * step, step, 81, {p});
  }
}

TEST_F(EnvelopeTest, FirstIndexWhereFindsTheStep) {
  const struct {
    int count, step, expected;
  } cases[] = {{10, 0, 0}, {10, 3, 3}, {10, 9, 9}, {10, 10, 10}, {10, 99, 10}, {0, 0, 0}, {1, 1, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(FirstIndexWhere(c.count, [&](int i) { return i >= c.step; }), c.expected) << c.count << " " << c.step;
}

}  // namespace
}  // namespace qv4::testing
