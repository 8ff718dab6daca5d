#include "gas/mix_engine.h"

#include <cmath>

#include "gas/gerg2008.h"
#include "gas/gross.h"
#include "gas/heating.h"
#include "gas/water.h"
#include "gas/zmethods.h"
#include "values/internal_error.h"
#include "values/numerics.h"

namespace qv4 {
namespace {

constexpr double kNormalT = 273.15;
constexpr double kNormalP = 101325.0;
constexpr double kNormalIdealDensity = 0.04461477915805512;  // kmol/m3, ideal gas at normal conditions
constexpr double kZStep = 0.00001;        // Z rounding
constexpr double kDensityStep = 0.000001;  // molar density rounding
constexpr double kFixedKappa = 1.3;       // isentropic exponent of the methods without one

[[noreturn]] void Raise(int number, const char* text) { throw InternalError("GAS1", number, text); }

MixRecord& Valid(Mix mix, const char* text) { return CheckedMix(mix, "GAS1", 1, text); }

void ClearThermoProc(ThermoBlock& thermo, double, double, Mix) { thermo.fill(0.0); }

// The procedure slots, indexed by ZMethod (3-12 used); the gross methods share one
// base procedure.
struct Slots {
  ZProc base[kZMethodCount];
  ZProc flowing[kZMethodCount];
  ZProc grossBase = IdealZProc;
  ThermoProc thermoAga8 = ClearThermoProc;
  ThermoProc thermoGerg = ClearThermoProc;
  Slots() {
    for (int m = 0; m < kZMethodCount; ++m) base[m] = flowing[m] = IdealZProc;
  }
};

Slots& TheSlots() {
  static Slots slots;
  return slots;
}

int MethodIndex(ZMethod method) { return static_cast<int>(method); }
bool InRange(ZMethod method) { return MethodIndex(method) >= 0 && MethodIndex(method) < kZMethodCount; }

void RegisterEngineSteps() {
  EngineSteps().update_from_slate = UpdateIGHBfromSlate;
  EngineSteps().update_via_gross = UpdateViaGross;
}

// The engine's update steps serve NewMix from start-up on.
const bool kStepsRegistered = (RegisterEngineSteps(), true);

bool Given(const MixRecord& m, PropTag tag) { return (m.given & TagBit(tag)) != 0; }

// Writes a computed value unless the user gave it (the given-value set).
template <class Block>
void Put(MixRecord& m, Block& block, PropTag tag, double value) {
  if (!Given(m, tag)) At(block, tag) = value;
}

ZProc BaseProc(ZMethod method) {
  return IsGrossMethod(method) ? TheSlots().grossBase : TheSlots().base[MethodIndex(method)];
}

// Z and density at base and normal conditions by the mixture's method.
struct BaseNormal {
  double zb = 1.0, db = 0.0, zn = 1.0, dn = 0.0;
};

BaseNormal BaseAndNormalZ(MixRecord& m, Mix mix, double pb, double tb) {
  BaseNormal r;
  // Each update reports its own evaluations: a warning from earlier inputs must not stay.
  m.omens = 0;
  switch (m.z_method) {
    case ZMethod::IdealGasLaw:
      r.db = pb / (kRGas * tb);
      r.dn = kNormalIdealDensity;
      break;
    case ZMethod::SKatz:
      m.omens = StandingKatzZ(r.db, r.zb, pb, tb, mix);
      m.omens |= StandingKatzZ(r.dn, r.zn, kNormalP, kNormalT, mix);
      break;
    case ZMethod::PengR: {
      const double w = At(m.ideal, PropTag::cW), pc = At(m.ideal, PropTag::Pc), tc = At(m.ideal, PropTag::Tc);
      bool ok = PengRobinsonZ(r.db, r.zb, pb, tb, w, pc, tc);
      if (ok) ok = PengRobinsonZ(r.dn, r.zn, kNormalP, kNormalT, w, pc, tc);
      if (!ok) m.omens |= kOmenNoConvergence;
      break;
    }
    default: {
      const ZProc proc = BaseProc(m.z_method);
      proc(r.dn, r.zn, kNormalP, kNormalT, mix);
      proc(r.db, r.zb, pb, tb, mix);
      if (!PhysicalState(r.db, r.zb) || !PhysicalState(r.dn, r.zn)) m.omens |= kOmenNoBracket;
      break;
    }
  }
  return r;
}

// Warnings of a flowing evaluation by an installed equation of state: no physical
// root, or (GERG-2008) a state outside the extended range of validity.
Omens FlowingOmens(const MixRecord& m, double p, double t, double density, double z) {
  Omens omens = PhysicalState(density, z) ? 0 : kOmenNoBracket;
  if (m.z_method == ZMethod::GergDetailed) {
    if (!(p <= kGergExtendedPmax)) omens |= kOmenPressureRange;
    if (!(t >= kGergExtendedTmin && t <= kGergExtendedTmax)) omens |= kOmenTemperatureRange;
  }
  return omens;
}

// Isentropic exponent and Joule-Thomson estimate of the flowing block.
void FlowingKappaAndJT(const MixRecord& m, double p, double t, double& kappa, double& jt) {
  kappa = kFixedKappa;
  jt = 0.0;
  switch (m.z_method) {
    case ZMethod::SKatz:
    case ZMethod::PengR:
    case ZMethod::RKwong:
    case ZMethod::AGA8detailed:
    case ZMethod::AGA8primary:
    case ZMethod::AGA8turbo:
    case ZMethod::GergDetailed: break;
    default: return;
  }
  kappa = IdealIsentropicExponent(t, m.present, m.normalised);
  if (m.normalised[Index(Component::C1)] >= 0.8 && t >= 273.149 && t <= 373.151 && p >= 100000.0 &&
      p <= 20000000.0) {
    const double tc = t - 273.15, pb = p * 1e-5;
    jt = 1e-6 * ((0.231 - 0.00294 * tc + 1.36e-5 * tc * tc) *
                     (0.998 + 0.00041 * pb - 0.000115 * pb * pb + 3e-7 * pb * pb * pb) +
                 0.35 - 0.00142 * tc);
  }
}

template <class Block>
GasValue Read(Mix mix, PropTag tag, int first, int last, const char* text, Block MixRecord::*block) {
  MixRecord& m = Valid(mix, text);
  if (m.dirty) MixUpdate(mix);
  const int t = Index(tag);
  if (t < first || t > last) return {0.0, kOmenTagNotHeld};
  return {At(m.*block, tag), m.omens};
}

bool IsReferenceTag(PropTag tag) { return Index(tag) >= Index(PropTag::tH) && Index(tag) <= Index(PropTag::pG); }

void MarkChanged(MixRecord& m) { m.dirty = m.flowing_stale = true; }

}  // namespace

void InstallMethods(ZProc base, ZProc flowing, ZMethod method) {
  RegisterEngineSteps();
  if (!InRange(method)) Raise(21, "InstallMethods() invalid method");
  const int m = MethodIndex(method);
  // The built-in methods (ideal gas, Standing-Katz, Peng-Robinson) never call their slots.
  TheSlots().flowing[m] = flowing;
  if (IsGrossMethod(method))
    TheSlots().grossBase = base;
  else
    TheSlots().base[m] = base;
  InstalledMethods() |= static_cast<std::uint16_t>(1u << m);
}

void InstallThermoMethods(ThermoProc thermo, ZProc base, ZProc flowing, ZMethod method) {
  if (method == ZMethod::AGA8detailed)
    TheSlots().thermoAga8 = thermo;
  else if (method == ZMethod::GergDetailed)
    TheSlots().thermoGerg = thermo;
  else
    Raise(21, "InstallMethods() invalid thermo method");
  InstallMethods(base, flowing, method);
}

ZProc GrossBaseZProc() { return TheSlots().grossBase; }

bool PhysicalState(double density, double z) {
  return std::isfinite(density) && std::isfinite(z) && density > 0.0 && z > 0.0;
}

void MixUpdate(Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixUpdate() invalid mix");
  if (IsGrossMethod(m.z_method))
    UpdateViaGross(mix);
  else
    UpdateIGHBfromSlate(mix);
  m.dirty = false;
}

void UpdateIGHBfromSlate(Mix mix) {
  MixRecord* record = MixData(mix);
  if (!record || !MethodInstalled(record->z_method)) Raise(2, "GAS1.UpdateIGHBfromSlate() ");
  MixRecord& m = *record;
  // An all-zero slate is pure methane.
  double magnitude = 0.0;
  for (double x : m.raw) magnitude += std::fabs(x);
  if (magnitude == 0.0) m.raw[Index(Component::C1)] = m.normalised[Index(Component::C1)] = 1.0;
  if (m.wet_basis) {
    double pvw = 0.0;
    SaturateWithWater(m.present, m.normalised, pvw, At(m.heat, PropTag::THc), At(m.flowing, PropTag::Pp), m.raw);
  } else {
    Normalize0(mix);
  }
  switch (m.z_method) {
    case ZMethod::AGA8detailed:
    case ZMethod::AGA8primary:
    case ZMethod::AGA8turbo: LumpSlate(m.normalised, SlateToAga8Species, m.eos_composition, m.species_present); break;
    case ZMethod::GergDetailed: LumpSlate(m.normalised, SlateToGergSpecies, m.eos_composition, m.species_present); break;
    default: break;
  }
  const double hm = DoMix(mix);
  const double co2 = m.normalised[Index(Component::CO2)], n2 = m.normalised[Index(Component::N2)];
  const double co = m.normalised[Index(Component::CO)], h2 = m.normalised[Index(Component::H2)];
  Put(m, m.gross, PropTag::co2, co2);
  Put(m, m.gross, PropTag::n2, n2);
  Put(m, m.gross, PropTag::co, co);
  Put(m, m.gross, PropTag::h2, h2);
  Put(m, m.gross, PropTag::ch, 1.0 - co2 - n2 - co - h2);
  Put(m, m.gross, PropTag::gr, At(m.ideal, PropTag::Mr) / kAirMolarMass);
  UpdateHBfromSlate(hm, mix);
}

double DoMix(Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.DoMix() invalid mix");
  const int source = static_cast<int>(m.data_source);
  if (source < 0 || source >= static_cast<int>(GasDataSource::GasDataTest)) Raise(7, "GAS1.DoMix() invalid table");
  double pc = 0, tc = 0, mr = 0, cw = 0, muSum = 0, rootSum = 0, hAtoms = 0, cAtoms = 0, cp0 = 0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (!m.present[i]) continue;
    const double x = m.normalised[i];
    const auto data = SourceData(m.data_source, static_cast<Component>(i));
    if (!data) Raise(7, "GAS1.DoMix() invalid table");
    const FixedComponentData& fixed = kFixedComponentData[i];
    const double root = std::sqrt(data->molar_mass);
    pc += x * data->pc_kpa;
    tc += x * data->tc_k;
    mr += x * data->molar_mass;
    cw += x * fixed.acentric;
    muSum += x * fixed.viscosity_cp * root;
    rootSum += x * root;
    hAtoms += x * fixed.hydrogen_atoms;
    cAtoms += x * fixed.carbon_atoms;
    cp0 += x * fixed.cp0;
  }
  const IdealHeatingValues heat = HeatingValueSums(m.present, m.normalised, m.data_source, m.h_method);
  Put(m, m.ideal, PropTag::Pc, 1000.0 * pc);
  Put(m, m.ideal, PropTag::Tc, tc);
  Put(m, m.ideal, PropTag::Mr, mr);
  Put(m, m.ideal, PropTag::cW, cw);
  Put(m, m.ideal, PropTag::Mu, 0.001 * muSum / rootSum);  // a slate of no gas is methane: rootSum > 0
  Put(m, m.ideal, PropTag::HC, cAtoms > 0.0 ? hAtoms / cAtoms : 0.0);
  Put(m, m.ideal, PropTag::kP, cp0 / (cp0 - kRGasMolar));
  Put(m, m.ideal, PropTag::HN25, heat.hn25);
  return heat.hm;
}

void UpdateHBfromSlate(double hm, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.UpdateHBfromSlate() invalid mix");
  const double tb = At(m.base, PropTag::Tt), pb = At(m.base, PropTag::Pp);
  if (!AirProperties(m.air, pb, tb)) Raise(0, "GAS1.UpdateHBfromSlate() Invalid base T P");
  if (!MethodInstalled(m.z_method)) Raise(2, "GAS1.UpdateHBfromSlate()");
  BaseNormal r = BaseAndNormalZ(m, mix, pb, tb);
  if (m.z_rounding) {
    RoundTo(kZStep, r.zb);
    RoundTo(kZStep, r.zn);
    RoundTo(kDensityStep, r.db);
    RoundTo(kDensityStep, r.dn);
  }
  const double mr = At(m.ideal, PropTag::Mr), tc = At(m.ideal, PropTag::Tc), mu = At(m.ideal, PropTag::Mu);
  const double hn25 = At(m.ideal, PropTag::HN25);
  Put(m, m.gross, PropTag::hs, hn25 * r.db);
  Put(m, m.gross, PropTag::mrg, mr);
  Put(m, m.gross, PropTag::gr, mr * r.db / At(m.air, PropTag::RHO));

  const double kb = IdealIsentropicExponent(tb, m.present, m.normalised);
  const double mub = ViscosityAtT(tb, tc, mu);
  At(m.base, PropTag::Z) = r.zb;
  At(m.base, PropTag::mD) = r.db;
  At(m.base, PropTag::RHO) = r.db * mr;
  At(m.base, PropTag::kI) = kb;
  At(m.base, PropTag::Mut) = mub;

  At(m.normal, PropTag::Tt) = kNormalT;
  At(m.normal, PropTag::Pp) = kNormalP;
  At(m.normal, PropTag::Z) = r.zn;
  At(m.normal, PropTag::mD) = r.dn;
  At(m.normal, PropTag::RHO) = r.dn * mr;
  At(m.normal, PropTag::kI) = IdealIsentropicExponent(kNormalT, m.present, m.normalised);
  At(m.normal, PropTag::Mut) = ViscosityAtT(kNormalT, tc, mu);

  At(m.heat, PropTag::Tt) = tb;
  At(m.heat, PropTag::Pp) = pb;
  if (!m.htc_override) At(m.heat, PropTag::THc) = tb;
  const double thc = At(m.heat, PropTag::THc);
  const HeatValues hv = HeatByMethod(m.h_method, hm, hn25, thc, mr, r.db, m.normalised);
  At(m.heat, PropTag::HN) = hv.hn;
  At(m.heat, PropTag::Hm) = hv.hm;
  At(m.heat, PropTag::Hv) = hv.hv;
  Put(m, m.gross, PropTag::hng, hv.hn);
  At(m.heat, PropTag::Z) = r.zb;
  At(m.heat, PropTag::mD) = r.db;
  At(m.heat, PropTag::RHO) = r.db * mr;
  At(m.heat, PropTag::Pvw) = WaterSaturationPressure(thc);
  At(m.heat, PropTag::kI) = kb;
  At(m.heat, PropTag::Mut) = mub;
  UpdateHeatExtras(m.heat, m.normalised, thc, At(m.ideal, PropTag::HC), At(m.gross, PropTag::gr), hv.hv);
}

void MdZflowing(double p, double t, Mix mix, double& z, double& density) {
  MixRecord& m = Valid(mix, "GAS1.MdZflowing() invalid mix");
  if (!MethodInstalled(m.z_method)) Raise(2, "GAS1.MdZflowing() invalid method");
  switch (m.z_method) {
    case ZMethod::IdealGasLaw:
      z = 1.0;
      density = p / (kRGas * t);
      return;
    case ZMethod::SKatz: m.omens = StandingKatzZ(density, z, p, t, mix); return;
    case ZMethod::PengR:
      z = 1.0;
      // The flag belongs to the latest evaluation, as Standing-Katz's range flags do.
      if (PengRobinsonZ(density, z, p, t, At(m.ideal, PropTag::cW), At(m.ideal, PropTag::Pc), At(m.ideal, PropTag::Tc)))
        m.omens &= static_cast<Omens>(~kOmenNoConvergence);
      else
        m.omens |= kOmenNoConvergence;
      return;
    default: break;
  }
  TheSlots().flowing[MethodIndex(m.z_method)](density, z, p, t, mix);
  // The flowing warnings belong to the latest evaluation.
  m.omens &= static_cast<Omens>(~(kOmenNoBracket | kOmenPressureRange | kOmenTemperatureRange));
  m.omens |= FlowingOmens(m, p, t, density, z);
  if (m.thermo_enable && m.z_method == ZMethod::AGA8detailed) TheSlots().thermoAga8(m.thermo, p, t, mix);
  if (m.thermo_enable && m.z_method == ZMethod::GergDetailed) TheSlots().thermoGerg(m.thermo, p, t, mix);
}

void MixFlowingCalc(double p, double t, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixFlowingCalc() invalid mix");
  double z = 1.0, density = 0.0;
  MdZflowing(p, t, mix, z, density);
  if (m.z_rounding) {
    RoundTo(kZStep, z);
    RoundTo(kDensityStep, density);
  }
  double kappa = kFixedKappa, jt = 0.0;
  FlowingKappaAndJT(m, p, t, kappa, jt);
  At(m.flowing, PropTag::Tt) = t;
  At(m.flowing, PropTag::Pp) = p;
  At(m.flowing, PropTag::mD) = density;
  At(m.flowing, PropTag::Z) = z;
  At(m.flowing, PropTag::RHO) = At(m.ideal, PropTag::Mr) * density;
  At(m.flowing, PropTag::kI) = kappa;
  At(m.flowing, PropTag::Mut) = ViscosityAtT(t, At(m.ideal, PropTag::Tc), At(m.ideal, PropTag::Mu));
  At(m.thermo, PropTag::Tt) = t;
  At(m.thermo, PropTag::Pp) = p;
  if (m.thermo_enable) {
    // The installed thermo procedure has filled the rest of the block.
    At(m.thermo, PropTag::Tk) = At(m.thermo, PropTag::TUjt) = 0.0;
    return;
  }
  At(m.thermo, PropTag::Tk) = kappa;
  At(m.thermo, PropTag::TUjt) = jt;
  for (PropTag tag : {PropTag::TW, PropTag::TH, PropTag::TS, PropTag::TCp0, PropTag::TCf, PropTag::TCv, PropTag::TCp})
    At(m.thermo, tag) = 0.0;
}

GasValue MixGetIdeal(PropTag tag, Mix mix) {
  return Read(mix, tag, 0, 7, "GAS1.MixGetIdeal() invalid mix", &MixRecord::ideal);
}
GasValue MixGetBase(PropTag tag, Mix mix) {
  return Read(mix, tag, 17, 23, "GAS1.MixGetBase() invalid mix", &MixRecord::base);
}
GasValue MixGetNormal(PropTag tag, Mix mix) {
  return Read(mix, tag, 17, 23, "GAS1.MixGetNormal() invalid mix", &MixRecord::normal);
}
GasValue MixGetHeat(PropTag tag, Mix mix) {
  return Read(mix, tag, 19, 36, "GAS1.MixGetHeat() invalid mix", &MixRecord::heat);
}
GasValue MixGetGross(PropTag tag, Mix mix) {
  return Read(mix, tag, 42, 50, "GAS1.MixGetGross() invalid mix", &MixRecord::gross);
}

GasValue MixGetFlowing(PropTag tag, double p, double t, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixGetFlowing() invalid mix");
  const int k = Index(tag);
  const bool held = (k >= 0 && k <= 23) || (k >= 25 && k <= 36) || (k >= 42 && k <= 50);
  if (!held) Raise(20, "GAS1.MixGetFlowing() ");
  if (m.dirty || m.wet_basis) {
    // The wet slate is saturated at the flowing block's pressure: this point's, not the
    // one asked for before (that made the answer depend on the previous call).
    if (m.wet_basis) At(m.flowing, PropTag::Pp) = p;
    MixUpdate(mix);
    MixFlowingCalc(p, t, mix);
    m.flowing_stale = false;  // just computed at this point
  }
  if (p != At(m.flowing, PropTag::Pp) || t != At(m.flowing, PropTag::Tt) || m.flowing_stale) {
    MixFlowingCalc(p, t, mix);
    m.flowing_stale = false;
  }
  // The blocks hold the tags in order: ideal to kP, thermodynamic to TCp, flowing to Z,
  // heating to dH2O, then the gross-method block.
  double value;
  if (k <= Index(PropTag::kP))
    value = At(m.ideal, tag);
  else if (k <= Index(PropTag::TCp))
    value = At(m.thermo, tag);
  else if (k <= Index(PropTag::Z))
    value = At(m.flowing, tag);
  else if (k <= Index(PropTag::dH2O))
    value = At(m.heat, tag);
  else
    value = At(m.gross, tag);
  return {value, m.omens};
}

void MixSetTbase(double t, Mix mix) {
  SetTbase0(t, mix);
  MarkChanged(Valid(mix, "GAS1.MixSetTbase() invalid mix"));
}

void MixSetPbase(double p, Mix mix) {
  SetPbase0(p, mix);
  MarkChanged(Valid(mix, "GAS1.MixSetPbase() invalid mix"));
}

void MixSetDataSource(GasDataSource source, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixSetDataSource() invalid mix");
  m.data_source = source;
  MarkChanged(m);
}

void MixSetHmethod(HMethod method, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixSetHmethod() invalid mix");
  m.h_method = method;
  m.dirty = true;
}

void MixSetZmethod(ZMethod method, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixSetZmethod() invalid mix");
  const bool newGross = IsGrossMethod(method), oldGross = IsGrossMethod(m.z_method);
  if (!newGross && oldGross) {
    EstimateSlate(m.raw, At(m.gross, PropTag::n2), At(m.gross, PropTag::co2), At(m.gross, PropTag::gr),
                  At(m.gross, PropTag::hs), m.z_method);
    m.h_method = HMethod::AGA509method;
  } else if (newGross && !oldGross) {
    m.h_method = HMethod::GrossHmethod;
  }
  m.z_method = method;
  MarkChanged(m);
  MixUpdate(mix);
}

// The wet-basis and rounding flags change what the blocks hold, so a change marks the
// mixture for recomputation (readers always answer up to date).
void MixSetWet(bool wet, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixSetWet() invalid mix");
  if (m.wet_basis != wet) MarkChanged(m);
  m.wet_basis = wet;
}

void MixSetZrounding(bool rounding, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixSetZrounding() invalid mix");
  if (m.z_rounding != rounding) MarkChanged(m);
  m.z_rounding = rounding;
}

void MixSetGross(double value, PropTag which, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixSetGross() invalid mix");
  switch (which) {
    case PropTag::Mu: At(m.ideal, which) = value; break;
    case PropTag::gr:
    case PropTag::hs:
    case PropTag::co2:
    case PropTag::n2:
    case PropTag::co:
    case PropTag::h2: At(m.gross, which) = value; break;
    default: Raise(6, "GAS1.MixSetGross() invalid tag");
  }
  m.given |= TagBit(which);
  MarkChanged(m);
}

std::uint64_t MixGetOverrides(Mix mix) { return Valid(mix, "GAS1.MixGetOverrides() invalid mix").given; }

void MixClearOverrides(std::uint32_t low, std::uint32_t high, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixClearOverrides() invalid mix");
  m.given &= ~((std::uint64_t{high} << 32) | low);
  m.dirty = true;
}

double MixGetHTc(Mix mix) { return At(Valid(mix, "GAS1.MixGetHTc() invalid mix").heat, PropTag::THc); }

void MixOverrideHTc(double t, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixOverrideHTc() invalid mix");
  At(m.heat, PropTag::THc) = t;
  m.htc_override = true;
  m.dirty = true;  // the heating values belong to THc
}

void MixClearHTcOverride(Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixClearHTcOverride() invalid mix");
  At(m.heat, PropTag::THc) = At(m.base, PropTag::Tt);
  m.htc_override = false;
  m.dirty = true;
}

SgergRefTP MixGetSgergRefTP(Mix mix) { return Valid(mix, "GAS1.MixGetSgergRefTP() invalid mix").reference_code; }

void MixSetSgergRefTP(SgergRefTP code, Mix mix) {
  SetRefTP0(code, mix);
  Valid(mix, "GAS1.MixSetSgergRefTP() invalid mix").reference_code = code;
}

double MixGetSgergRefTPvalue(PropTag tag, Mix mix) {
  const MixRecord& m = Valid(mix, "GAS1.MixGetSgergRefTPvalue() invalid mix");
  if (!IsReferenceTag(tag)) Raise(6, "GAS1.MixGetSgergRefTPvalue() ");
  return At(m.reference, tag);
}

void MixOverrideSgergRefTPvalue(double value, PropTag tag, Mix mix) {
  MixRecord& m = Valid(mix, "GAS1.MixOverrideSgergRefTPvalue() invalid mix");
  if (!IsReferenceTag(tag)) Raise(6, "GAS1.MixOverrideSgergRefTPvalue() ");
  At(m.reference, tag) = value;
  m.reference_code = SgergRefTP::SPLrefTP;
}

}  // namespace qv4
