#include "gas/generic_gas.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "gas/mix_engine.h"
#include "gas/zmethods.h"
#include "values/handle_registry.h"
#include "values/internal_error.h"
#include "values/text.h"

namespace qv4 {

const char kGasZMethodTexts[] =
    "Ideal gas law|Peng-Robinson|Redlich-Kwong|Redlich-Kwong, Wichert-Aziz|Standing-Katz|"
    "Standing-Katz, Wichert-Aziz|Other EOS|||";

const char* const kGasOmenTexts[16] = {
    "P1 out of range,",   "T1 out of range,",        "Pb out of range,",   "Tb out of range,",
    "reserved 1,",        "reserved 2,",             "reserved 3,",        "reserved 4,",
    "reserved 5,",        "reserved 6,",             "failed to bracket root,", "convergance failure,",
    "reserved 7,",        "iteration limit flowing properties,", "iteration limit base properties,",
    "internal error that can never occur,"};

namespace {

constexpr double kNormalT = 273.15;
constexpr double kNormalP = 101325.0;
constexpr Omens kFailedBit = 1u << 0;

// Records live on the heap, so a record's address stays put while the registry grows.
HandleRegistry<std::unique_ptr<GGasRecord>>& Registry() {
  // Never destroyed: jobs that live to the end of the program release their handles
  // into it as they are destroyed.
  static auto* registry = new HandleRegistry<std::unique_ptr<GGasRecord>>;
  return *registry;
}

GGasRecord& Checked(GGas gas, const char* text) {
  GGasRecord* g = GasData(gas);
  if (!g) throw InternalError("GAS2", 0, text);
  return *g;
}

// A text field of N bytes: a longer text is cut between characters.
template <size_t N>
void CopyText(std::array<char, N>& field, std::string_view text, size_t limit = N) {
  field.fill('\0');
  std::memcpy(field.data(), text.data(), FittingBytes(text, std::min(limit, N)));
}

template <size_t N>
std::string Text(const std::array<char, N>& field) {
  return std::string(field.data(), strnlen(field.data(), N));
}

bool ValidMethod(GasZMethod method) {
  return static_cast<int>(method) >= 0 && static_cast<int>(method) < kGasZMethodCount;
}

std::string_view MethodText(GasZMethod method) {
  std::string_view list = kGasZMethodTexts;
  for (int k = 0; k < static_cast<int>(method); ++k) list.remove_prefix(list.find('|') + 1);
  return list.substr(0, list.find('|'));
}

void SetMethod(GGasRecord& g, GasZMethod method) {
  g.z_method = method;
  CopyText(g.eos_name, MethodText(method));
}

bool IdealTag(PropTag tag) { return Index(tag) >= 0 && Index(tag) <= 7; }
bool StateTag(PropTag tag) { return Index(tag) >= 17 && Index(tag) <= 23; }

// Base block and, when it converged, the air block at base conditions.
bool EvaluateBase(GGasRecord& g) {
  if (!UpdateGasProperties(g.base, g.z_method, g.ideal)) return false;
  return AirProperties(g.air, At(g.base, PropTag::Pp), At(g.base, PropTag::Tt));
}

// Base block and air block at base conditions, the air even when the gas failed.
bool EvaluateBaseAndAir(GGasRecord& g) {
  const bool gas = UpdateGasProperties(g.base, g.z_method, g.ideal);
  const bool air = AirProperties(g.air, At(g.base, PropTag::Pp), At(g.base, PropTag::Tt));
  return gas && air;
}

}  // namespace

std::string GasOmensText(Omens omens) {
  std::string text;
  for (int bit = 0; bit < 16; ++bit)
    if (omens & (1u << bit)) text += kGasOmenTexts[bit];
  return text;
}

GGasRecord* GasData(GGas gas) {
  std::unique_ptr<GGasRecord>* record = Registry().Find(gas.slot, gas.generation);
  if (record == nullptr || !*record || (*record)->validity != kGGasValidityWord) return nullptr;
  return record->get();
}

GGas GasNew(GasZMethod method, int base_code, std::string_view name) {
  auto record = std::make_unique<GGasRecord>();
  GGasRecord& g = *record;
  g.validity = kGGasValidityWord;
  g.version = '0';
  CopyText(g.name, name, 32);
  SetMethod(g, ValidMethod(method) ? method : GasZMethod::ZPengR);
  g.omens = 0;
  // Nitrogen until the user's values arrive.
  g.ideal = {0.0, 3398000.0, 126.2, 0.037, 1.735e-5, 28.014, 0.0, 1.3996};
  double tb = 288.70555556, pb = 101559.77493;
  switch (base_code) {
    case 1: tb = 288.15, pb = 101325.0; break;
    case 2: tb = 293.15, pb = 101325.0; break;
    case 3: tb = 273.15, pb = 101325.0; break;
    default: break;
  }
  At(g.base, PropTag::Tt) = At(g.flowing, PropTag::Tt) = tb;
  At(g.base, PropTag::Pp) = At(g.flowing, PropTag::Pp) = pb;
  At(g.normal, PropTag::Tt) = kNormalT;
  At(g.normal, PropTag::Pp) = kNormalP;
  g.ideal_changed = g.base_changed = true;
  const auto key = Registry().Add(std::move(record));
  return GGas{key.slot, key.generation};
}

GGas GasCopy(GGas gas) {
  auto record = std::make_unique<GGasRecord>(Checked(gas, "GAS2.GasCopy() invalid gas"));
  const auto key = Registry().Add(std::move(record));
  return GGas{key.slot, key.generation};
}

void GasKill(GGas gas) {
  Checked(gas, "GAS2.GasKill() invalid gas");
  Registry().Remove(gas.slot, gas.generation);
}

void GasSetIdeal(double value, PropTag tag, GGas gas) {
  GGasRecord& g = Checked(gas, "GAS2.GasSetIdeal() __");
  if (!IdealTag(tag)) throw InternalError("GAS2", 0, "GAS2.GasSetIdeal() __");
  At(g.ideal, tag) = value;
  g.ideal_changed = true;
}

void GasSetTbase(double t, GGas gas) {
  GGasRecord& g = Checked(gas, "GAS2.GasSetTbase() __");
  At(g.base, PropTag::Tt) = t;
  g.base_changed = true;
}

void GasSetPbase(double p, GGas gas) {
  GGasRecord& g = Checked(gas, "GAS2.GasSetTbase() __");
  At(g.base, PropTag::Pp) = p;
  g.base_changed = true;
}

void GasSetZmethod(GasZMethod method, GGas gas) {
  GGasRecord& g = Checked(gas, "GAS2.GasSetTbase() __");
  if (!ValidMethod(method)) throw InternalError("GAS2", 0, "GAS2.GasSetTbase() __");
  SetMethod(g, method);
  g.ideal_changed = g.base_changed = g.flowing_recompute = true;
}

void GasSetName(std::string_view name, GGas gas) { CopyText(Checked(gas, "GAS2.GasSetName").name, name); }

std::string GasGetName(GGas gas) { return Text(Checked(gas, "GAS2.GasGetName() __").name); }

std::string GasGetIdentifier(int which, GGas gas) {
  const GGasRecord& g = Checked(gas, "GAS2.GasGetIdentifier() invalid GGas");
  switch (which) {
    case 0: return Text(g.symbol);
    case 1: return Text(g.formula);
    case 2: return Text(g.structure);
    case 3: return Text(g.cas);
    case 4: return Text(g.iso);
    case 5: return Text(g.name);
    case 6: return Text(g.synonyms);
    default: return {};
  }
}

GasZMethod GasGetZmethod(GGas gas) { return Checked(gas, "GAS2.GasGetZmethod() __").z_method; }

std::string GasGetZmethodText(GGas gas) { return Text(Checked(gas, "GAS2.GasGetZmethod() __").eos_name); }

double GasGetIdeal(PropTag tag, GGas gas) {
  const GGasRecord& g = Checked(gas, "GAS2.GasGetIdeal() __");
  if (!IdealTag(tag)) throw InternalError("GAS2", 0, "GAS2.GasGetIdeal() __");
  return At(g.ideal, tag);
}

double GasGetBase(PropTag tag, GGas gas) {
  GGasRecord& g = Checked(gas, "GAS2.GasGetBase() __");
  if (!StateTag(tag)) throw InternalError("GAS2", 0, "GAS2.GasGetBase() __");
  if (g.ideal_changed) {
    GasUpdate(gas);  // new critical data change every block
  } else if (g.base_changed) {
    EvaluateBase(g);  // the flowing block does not depend on the base one
    g.base_changed = false;
  }
  return At(g.base, tag);
}

double GetGasFlowing(PropTag tag, double p, double t, GGas gas) {
  GGasRecord& g = Checked(gas, "GAS2.GetGasFlowing() __");
  if (!StateTag(tag)) throw InternalError("GAS2", 0, "GAS2.GetGasFlowing() __");
  if (g.ideal_changed || g.base_changed) GasUpdate(gas);
  if (g.flowing_recompute || t != At(g.flowing, PropTag::Tt) || p != At(g.flowing, PropTag::Pp)) {
    At(g.flowing, PropTag::Tt) = t;
    At(g.flowing, PropTag::Pp) = p;
    if (UpdateGasProperties(g.flowing, g.z_method, g.ideal))
      g.omens &= static_cast<Omens>(~kFailedBit);
    else
      g.omens |= kFailedBit;
    g.flowing_recompute = false;
  }
  return At(g.flowing, tag);
}

GasOmens GasGetOmens(GGas gas) {
  const Omens omens = Checked(gas, "GAS2.GasGetOmens() invalid GGas").omens;
  return {omens, omens != 0};
}

void GasUpdate(GGas gas) {
  GGasRecord& g = Checked(gas, "GAS2.GasUpdate");
  g.omens = 0;
  bool ok = true;
  if (g.ideal_changed) {
    ok = EvaluateBaseAndAir(g) && ok;
    ok = UpdateGasProperties(g.normal, g.z_method, g.ideal) && ok;
    g.ideal_changed = g.base_changed = false;
    g.flowing_recompute = true;
  }
  if (g.base_changed) {
    ok = EvaluateBaseAndAir(g) && ok;
    g.base_changed = false;
    g.flowing_recompute = true;
  }
  if (!ok) g.omens |= kFailedBit;
}

bool UpdateGasProperties(StateBlock& block, GasZMethod method, const IdealBlock& ideal) {
  const double p = At(block, PropTag::Pp), t = At(block, PropTag::Tt);
  const double tc = At(ideal, PropTag::Tc);
  double z = 1.0, density = 0.0;
  bool ok = true;
  switch (method) {
    case GasZMethod::ZIdeal: density = p / (kRGas * t); break;
    case GasZMethod::ZPengR:
      ok = PengRobinsonZ(density, z, p, t, At(ideal, PropTag::cW), At(ideal, PropTag::Pc), tc);
      break;
    case GasZMethod::ZSkatz:
    case GasZMethod::ZSkatzWA: throw InternalError("GAS2", 0, "GAS2.UpdateGasProperties() invalid Zmethod=ZSkatz");
    case GasZMethod::ZRKwong:
    case GasZMethod::ZRKwongWA: throw InternalError("GAS2", 0, "GAS2.UpdateGasProperties() invalid Zmethod=ZRKwong");
    default: throw InternalError("GAS2", 0, "GAS2.UpdateGasProperties() invalid Zmethod=ZOther");
  }
  // A root that is no gas (Z or density not above zero, or not finite) is a failure.
  ok = ok && PhysicalState(density, z);
  At(block, PropTag::Z) = z;
  At(block, PropTag::mD) = density;
  At(block, PropTag::RHO) = density * At(ideal, PropTag::Mr);
  At(block, PropTag::Mut) = ViscosityAtT(t, tc, At(ideal, PropTag::Mu));
  At(block, PropTag::kI) = At(ideal, PropTag::kP);
  return ok;
}

}  // namespace qv4
