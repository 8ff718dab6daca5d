#include "gas/gross.h"

#include <cmath>

#include "gas/heating.h"
#include "gas/water.h"
#include "gas/mix_engine.h"
#include "gas/zmethods.h"
#include "values/internal_error.h"
#include "values/numerics.h"

namespace qv4 {
namespace {

constexpr double kHsToBtuPerCubicFoot = 37258.945808;  // J/m3 per Btu/ft3
constexpr int kEstimates = 8;

// Correlation coefficients, rows N2, C1, C2, C3, nC4, iC4, C5, C6+ (the N2 row only
// in the GHC/GHN table).
// GCN: x = c0 + c1 gr + c2 xCO2 + c3 xN2
constexpr double kGCN[kEstimates][4] = {
    {0, 0, 0, 0},
    {1.63289, -1.1458, 0.13596, -0.59633},
    {-0.31521, 0.5816, -0.60593, -0.24416},
    {-0.18262, 0.3236, -0.3051, -0.09545},
    {-0.05417, 0.0954, -0.0892, -0.02983},
    {-0.03223, 0.0579, -0.05581, -0.02846},
    {-0.02925, 0.052, -0.04805, -0.02169},
    {-0.01503, 0.0284, -0.02561, -0.02192},
};
// HCN: x = c0 + c1 h + c2 xCO2 + c3 xN2 (h in Btu/ft3)
constexpr double kHCN[kEstimates][4] = {
    {0, 0, 0, 0},
    {1.73734, -0.00073023, -1.7181, -1.8295},
    {-0.35947, 0.00036249, 0.3307, 0.3782},
    {-0.2203, 0.00021399, 0.226, 0.2552},
    {-0.06702, 6.469e-05, 0.0686, 0.0742},
    {-0.03521, 3.471e-05, 0.0353, 0.0331},
    {-0.0347, 3.377e-05, 0.0361, 0.0345},
    {-0.01644, 1.694e-05, 0.0175, 0.0078},
};
// GHC: x = c0 + c1 gr + c2 h + c3 xCO2; GHN adds c4 xN2
constexpr double kGHC[kEstimates][5] = {
    {0.0078, -0.00175, 1.35e-06, 0.0017, 0.0498},
    {1.64569, -1.0159, -8.368e-05, -0.07449, -0.73631},
    {-0.3275, 0.4569, 8.03e-05, -0.40397, -0.10982},
    {-0.18843, 0.2648, 3.79e-05, -0.20981, -0.03213},
    {-0.05619, 0.075, 1.313e-05, -0.05618, -0.00789},
    {-0.03245, 0.0557, 1.42e-06, -0.05224, -0.02609},
    {-0.02958, 0.0486, 2.2e-06, -0.04252, -0.01802},
    {-0.0169, 0.0094, 1.22e-05, 0.00506, -0.00152},
};

[[noreturn]] void Raise(int number, const char* text) { throw InternalError("GAS1", number, text); }

// The given values each variant needs.
std::uint64_t RequiredInputs(ZMethod variant) {
  switch (variant) {
    case ZMethod::SgergGCN: return TagBit(PropTag::gr) | TagBit(PropTag::co2) | TagBit(PropTag::n2);
    case ZMethod::SgergHCN: return TagBit(PropTag::hs) | TagBit(PropTag::co2) | TagBit(PropTag::n2);
    case ZMethod::SgergGHC: return TagBit(PropTag::gr) | TagBit(PropTag::hs) | TagBit(PropTag::co2);
    case ZMethod::SgergGHN: return TagBit(PropTag::gr) | TagBit(PropTag::hs) | TagBit(PropTag::n2);
    default: Raise(2, "GAS1.UpdateViaGross() invalid method");
  }
}

}  // namespace

double Estimate(EstimateSpecies k, const EstimateInputs& in) {
  const int row = static_cast<int>(k);
  if (row < 0 || row >= kEstimates) Raise(2, "GAS1.Estimate() invalid method");
  const double h = in.hs / kHsToBtuPerCubicFoot;
  switch (in.variant) {
    case ZMethod::SgergGCN: {
      const double* c = kGCN[row];
      return c[0] + c[1] * in.gr + c[2] * in.xCO2 + c[3] * in.xN2;
    }
    case ZMethod::SgergHCN: {
      const double* c = kHCN[row];
      return c[0] + c[1] * h + c[2] * in.xCO2 + c[3] * in.xN2;
    }
    case ZMethod::SgergGHC: {
      const double* c = kGHC[row];
      return c[0] + c[1] * in.gr + c[2] * h + c[3] * in.xCO2;
    }
    case ZMethod::SgergGHN: {
      const double* c = kGHC[row];
      return c[0] + c[1] * in.gr + c[2] * h + c[3] * in.xCO2 + c[4] * in.xN2;
    }
    default: Raise(2, "GAS1.Estimate() invalid method");
  }
}

void EstimateSlate(Slate& slate, double xN2, double xCO2, double gr, double hs, ZMethod variant) {
  switch (variant) {
    case ZMethod::SgergGCN:
    case ZMethod::SgergHCN:
    case ZMethod::SgergGHC: break;
    case ZMethod::SgergGHN: xCO2 = 0.0; break;
    default: Raise(2, "GAS1.Estimate() invalid method");
  }
  EstimateInputs in{variant, gr, hs, xCO2, xN2};
  slate.fill(0.0);
  if (variant == ZMethod::SgergGHC) in.xN2 = Estimate(EstimateSpecies::N2, in);
  slate[Index(Component::CO2)] = in.xCO2;
  slate[Index(Component::N2)] = in.xN2;
  slate[Index(Component::C1)] = Estimate(EstimateSpecies::C1, in);
  slate[Index(Component::C2)] = Estimate(EstimateSpecies::C2, in);
  slate[Index(Component::C3)] = Estimate(EstimateSpecies::C3, in);
  slate[Index(Component::nC4)] = Estimate(EstimateSpecies::nC4, in);
  slate[Index(Component::iC4)] = Estimate(EstimateSpecies::iC4, in);
  const double c5 = Estimate(EstimateSpecies::C5, in);
  slate[Index(Component::nC5)] = slate[Index(Component::iC5)] = 0.5 * c5;
  const double c6 = Estimate(EstimateSpecies::C6plus, in);
  slate[Index(Component::nC6)] = 0.85 * c6;
  slate[Index(Component::nC7)] = 0.12 * c6;
  slate[Index(Component::nC8)] = 0.03 * c6;
  double sum = 0.0;
  for (double& x : slate) sum += (x = std::fabs(x));
  if (sum > 0.0)
    for (double& x : slate) x /= sum;
}

void UpdateViaGross(Mix mix) {
  MixRecord& m = CheckedMix(mix, "GAS1", 1, "GAS1.UpdateViaGross() invalid mix");
  const std::uint64_t required = RequiredInputs(m.z_method);
  if ((m.given & required) != required) Raise(8, "GAS1.UpdateViaGross() missing data");

  EstimateSlate(m.raw, At(m.gross, PropTag::n2), At(m.gross, PropTag::co2), At(m.gross, PropTag::gr),
                At(m.gross, PropTag::hs), m.z_method);
  Normalize0(mix);
  const double hm = DoMix(mix);

  // Air at the relative-density reference; the gross base procedure at 25 C, normal,
  // metering-reference and base conditions.
  const double tb = At(m.base, PropTag::Tt), pb = At(m.base, PropTag::Pp);
  AirProperties(m.air, At(m.reference, PropTag::pG), At(m.reference, PropTag::tG));
  const ZProc proc = GrossBaseZProc();
  double d25, z25, dn, zn, dd, zd, db, zb;
  proc(d25, z25, 101325.0, kT25C, mix);
  proc(dn, zn, 101325.0, 273.15, mix);
  proc(dd, zd, At(m.reference, PropTag::pD), At(m.reference, PropTag::tD), mix);
  proc(db, zb, pb, tb, mix);
  if (m.z_rounding) {
    for (double* z : {&z25, &zn, &zd, &zb}) RoundTo(0.00001, *z);
    for (double* d : {&d25, &dn, &dd, &db}) RoundTo(0.000001, *d);
  }

  double mr = At(m.ideal, PropTag::Mr);
  if (m.h_method == HMethod::GrossHmethod) {
    if (d25 > 0.0) At(m.ideal, PropTag::HN25) = At(m.gross, PropTag::hs) / d25;
    if (At(m.gross, PropTag::mrg) > 0.0) mr = At(m.ideal, PropTag::Mr) = At(m.gross, PropTag::mrg);
  }
  const double tc = At(m.ideal, PropTag::Tc), mu = At(m.ideal, PropTag::Mu);
  const double kb = IdealIsentropicExponent(tb, m.present, m.normalised);
  auto fill = [&](StateBlock& block, double t, double p, double z, double d) {
    At(block, PropTag::Tt) = t;
    At(block, PropTag::Pp) = p;
    At(block, PropTag::Z) = z;
    At(block, PropTag::mD) = d;
    At(block, PropTag::RHO) = d * mr;
    At(block, PropTag::kI) = IdealIsentropicExponent(t, m.present, m.normalised);
    At(block, PropTag::Mut) = ViscosityAtT(t, tc, mu);
  };
  fill(m.base, tb, pb, zb, db);
  fill(m.normal, 273.15, 101325.0, zn, dn);
  fill(m.flowing, At(m.reference, PropTag::tD), At(m.reference, PropTag::pD), zd, dd);

  At(m.heat, PropTag::Tt) = tb;
  At(m.heat, PropTag::Pp) = pb;
  if (!m.htc_override) At(m.heat, PropTag::THc) = tb;
  const double thc = At(m.heat, PropTag::THc);
  HeatValues hv = HeatByMethod(m.h_method, hm, At(m.ideal, PropTag::HN25), thc, mr, db, m.normalised);
  if (m.h_method == HMethod::GrossHmethod && At(m.gross, PropTag::hng) > 0.0) {
    hv.hn = At(m.gross, PropTag::hng);
    hv.hm = mr > 0.0 ? hv.hn / mr : 0.0;
    hv.hv = hv.hn * db;
  }
  At(m.heat, PropTag::HN) = hv.hn;
  At(m.heat, PropTag::Hm) = hv.hm;
  At(m.heat, PropTag::Hv) = hv.hv;
  At(m.heat, PropTag::Z) = zb;
  At(m.heat, PropTag::mD) = db;
  At(m.heat, PropTag::RHO) = db * mr;
  At(m.heat, PropTag::kI) = kb;
  At(m.heat, PropTag::Mut) = ViscosityAtT(tb, tc, mu);
  At(m.heat, PropTag::Pvw) = WaterSaturationPressure(thc);
  UpdateHeatExtras(m.heat, m.normalised, thc, At(m.ideal, PropTag::HC), At(m.gross, PropTag::gr), hv.hv);
}

}  // namespace qv4
