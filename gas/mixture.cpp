#include "gas/mixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "values/handle_registry.h"
#include "values/internal_error.h"
#include "values/text.h"

namespace qv4 {
namespace {

// Records live on the heap, so a record's address stays put while the registry grows.
HandleRegistry<std::unique_ptr<MixRecord>>& Registry() {
  // Never destroyed: jobs that live to the end of the program release their handles
  // into it as they are destroyed.
  static auto* registry = new HandleRegistry<std::unique_ptr<MixRecord>>;
  return *registry;
}

[[noreturn]] void Raise(const char* module, int number, const char* text) {
  throw InternalError(module, number, text);
}

MixRecord& Gas1Mix(Mix mix, const char* text) { return CheckedMix(mix, "GAS1", 1, text); }

// The name field holds kMixNameLength bytes: a longer name is cut between characters.
void CopyName(std::string_view name, MixRecord& m) {
  m.name.fill('\0');
  std::memcpy(m.name.data(), name.data(), FittingBytes(name, kMixNameLength));
}

int CheckedComponent(Component component, const char* text) {
  const int i = Index(component);
  if (i < 0 || i >= kComponentCount) Raise("GAS1", 1, text);
  return i;
}

struct BaseCondition {
  double t, p;
};

BaseCondition BaseByCode(int code) {
  switch (code) {
    case 1: return {288.15, 101325.0};
    case 2: return {293.15, 101325.0};
    case 3: return {273.15, 101325.0};
    default: return {288.7055555555556, 101559.77492836994};  // 60 F, 14.73 psia
  }
}

// Gross values a new gross-method mixture starts from; hs is 1012 Btu/ft3.
constexpr double kInitialGr = 0.55;
constexpr double kInitialHs = 37706053.1575252;

}  // namespace

MixRecord* MixData(Mix mix) {
  std::unique_ptr<MixRecord>* record = Registry().Find(mix.slot, mix.generation);
  if (record == nullptr || !*record || (*record)->validity != kMixValidityWord) return nullptr;
  return record->get();
}

MixRecord& CheckedMix(Mix mix, const char* module, int number, const char* text) {
  MixRecord* m = MixData(mix);
  if (!m) Raise(module, number, text);
  return *m;
}

// ---- GAS0 ----

bool IsMix(Mix mix) { return MixData(mix) != nullptr; }

void NormalizeSlate(const Slate& raw, Slate& normalised, PresentFlags& present) {
  double sum = 0.0;
  for (int i = 0; i < kComponentCount; ++i) {
    const double a = std::fabs(raw[i]);
    sum += a;
    present[i] = a > 0.0;
  }
  for (int i = 0; i < kComponentCount; ++i) {
    normalised[i] = present[i] ? std::fabs(raw[i]) / sum : 0.0;
  }
}

Mix NewMix0(const Slate& raw, std::string_view name) {
  auto record = std::make_unique<MixRecord>();
  record->validity = kMixValidityWord;
  record->version = '3';
  CopyName(name, *record);
  const auto key = Registry().Add(std::move(record));
  const Mix mix{key.slot, key.generation};
  SetRefTP0(SgergRefTP::USrefTP, mix);
  SetSlate0(raw, mix);
  return mix;
}

void SetSlate0(const Slate& raw, Mix mix) {
  CheckedMix(mix, "GAS0", 1, "GAS0.SetSlate0() invalid mix").raw = raw;
  Normalize0(mix);
}

void Normalize0(Mix mix) {
  MixRecord& m = CheckedMix(mix, "GAS0", 2, "GAS0.Normalize0()");
  NormalizeSlate(m.raw, m.normalised, m.present);
  m.dirty = true;
}

void SetRefTP0(SgergRefTP code, Mix mix) {
  MixRecord& m = CheckedMix(mix, "GAS0", 1, "GAS0.SetRefTP0() invalid mix");
  const int i = static_cast<int>(code);
  if (i < 0 || i >= kSgergRefTPCount) Raise("GAS0", 1, "GAS0.SetRefTP0() invalid code");
  const RefTPRow& row = kRefTPRows[i];
  m.reference = {row.tH, row.tD, row.tG, row.pD, row.pG};
}

void SetTbase0(double t, Mix mix) {
  MixRecord& m = CheckedMix(mix, "GAS0", 1, "GAS0.SetTbase0() invalid mix");
  At(m.base, PropTag::Tt) = t;
  if (!m.htc_override) At(m.heat, PropTag::THc) = t;
}

void SetPbase0(double p, Mix mix) {
  At(CheckedMix(mix, "GAS0", 1, "GAS0.SetPbase0() invalid mix").base, PropTag::Pp) = p;
}

void SetBase0(double p, double t, Mix mix) {
  MixRecord& m = CheckedMix(mix, "GAS0", 1, "GAS0.SetBase0 invalid mix");
  At(m.base, PropTag::Tt) = t;
  At(m.base, PropTag::Pp) = p;
  At(m.flowing, PropTag::Tt) = t;
  At(m.flowing, PropTag::Pp) = p;
  if (!m.htc_override) At(m.heat, PropTag::THc) = t;
}

Mix CopyMix0(Mix mix) {
  const MixRecord& m = CheckedMix(mix, "GAS0", 1, "GAS0.CopyMix0() invalid mix");
  auto record = std::make_unique<MixRecord>(m);
  const auto key = Registry().Add(std::move(record));
  return Mix{key.slot, key.generation};
}

void KillMix0(Mix mix) {
  CheckedMix(mix, "GAS0", 1, "GAS0.KillMix0() invalid mix");
  Registry().Remove(mix.slot, mix.generation);
}

// ---- GAS1 ----

std::uint16_t& InstalledMethods() {
  static std::uint16_t installed = (1u << static_cast<int>(ZMethod::IdealGasLaw)) |
                                   (1u << static_cast<int>(ZMethod::SKatz)) |
                                   (1u << static_cast<int>(ZMethod::PengR));
  return installed;
}

bool MethodInstalled(ZMethod method) {
  const int m = static_cast<int>(method);
  return m >= 0 && m < 16 && (InstalledMethods() & (1u << m)) != 0;
}

MixEngineSteps& EngineSteps() {
  static MixEngineSteps steps;
  return steps;
}

Mix NewMix(ZMethod method, int base_code, std::string_view name) {
  Slate slate{};
  slate[Index(Component::C1)] = 1.0;
  const BaseCondition base = BaseByCode(base_code);
  if (!MethodInstalled(method)) Raise("GAS1", 2, "GAS1.NewMix() method not installed ");
  const bool gross = IsGrossMethod(method);
  const Mix mix = NewMix0(slate, name);
  SetRefTP0(SgergRefTP::USrefTP, mix);
  MixRecord& m = *MixData(mix);
  m.reference_code = SgergRefTP::USrefTP;
  m.thermo_enable = false;
  m.z_method = method;
  m.data_source = GasDataSource::GPAcurrentUS;
  SetBase0(base.p, base.t, mix);
  m.dirty = m.flowing_stale = true;
  if (!gross) {
    m.h_method = HMethod::AGA5method;
    if (EngineSteps().update_from_slate) EngineSteps().update_from_slate(mix);
    return mix;
  }
  m.h_method = HMethod::GrossHmethod;
  At(m.gross, PropTag::ch) = 1.0;
  At(m.gross, PropTag::co2) = At(m.gross, PropTag::n2) = 0.0;
  At(m.gross, PropTag::co) = At(m.gross, PropTag::h2) = 0.0;
  At(m.gross, PropTag::gr) = kInitialGr;
  At(m.gross, PropTag::hs) = kInitialHs;
  m.given = TagBit(PropTag::co) | TagBit(PropTag::h2);
  switch (method) {
    case ZMethod::SgergGCN: m.given |= TagBit(PropTag::gr) | TagBit(PropTag::co2) | TagBit(PropTag::n2); break;
    case ZMethod::SgergHCN: m.given |= TagBit(PropTag::hs) | TagBit(PropTag::co2) | TagBit(PropTag::n2); break;
    case ZMethod::SgergGHC: m.given |= TagBit(PropTag::gr) | TagBit(PropTag::hs) | TagBit(PropTag::co2); break;
    case ZMethod::SgergGHN: m.given |= TagBit(PropTag::gr) | TagBit(PropTag::hs) | TagBit(PropTag::n2); break;
    default: Raise("GAS1", 2, "GAS1.NewMix() not a gross method");
  }
  if (EngineSteps().update_via_gross) EngineSteps().update_via_gross(mix);
  return mix;
}

void KillMix(Mix mix) { KillMix0(mix); }

void MixSetName(std::string_view name, Mix mix) {
  CopyName(name, Gas1Mix(mix, "GAS1.MixSetName() invalid mix"));
}

std::string MixGetName(Mix mix) {
  const MixRecord& m = Gas1Mix(mix, "GAS1.MixGetName() invalid mix");
  return std::string(m.name.data(), strnlen(m.name.data(), kMixNameLength));
}

void MixSetSlate(const Slate& raw, Mix mix) {
  MixRecord& m = Gas1Mix(mix, "GAS1.MixSetSlate() invalid mix");
  m.raw = raw;
  m.dirty = m.flowing_stale = true;
}

Slate MixGetSlate(Mix mix) { return Gas1Mix(mix, "GAS1.MixGetSlate() invalid mix").raw; }

void MixSetComponent(double fraction, Component component, Mix mix) {
  MixRecord& m = Gas1Mix(mix, "GAS1.MixSetComponent() invalid mix");
  m.raw[CheckedComponent(component, "GAS1.MixSetComponent() invalid component")] = fraction;
  m.dirty = m.flowing_stale = true;
}

double MixGetComponent(Component component, FractionKind which, Mix mix) {
  const MixRecord& m = Gas1Mix(mix, "GAS1.MixGetComponent() invalid mix");
  const int i = CheckedComponent(component, "GAS1.MixGetComponent() invalid component");
  switch (which) {
    case FractionKind::raw: return m.raw[i];
    case FractionKind::normalised: return m.normalised[i];
    case FractionKind::species: break;
  }
  switch (m.z_method) {
    case ZMethod::AGA8detailed:
    case ZMethod::AGA8primary:
    case ZMethod::AGA8turbo: return i < kSpeciesCount ? m.eos_composition[i] : 0.0;
    case ZMethod::GergDetailed:
      return kGergOneToOne[i] ? m.eos_composition[SlateToGergSpecies[i]] : 0.0;
    default: return m.normalised[i];
  }
}

double MixSumFractions(FractionKind which, Mix mix) {
  const MixRecord& m = Gas1Mix(mix, "GAS1.MixSumFractions() invalid mix");
  double sum = 0.0;
  switch (which) {
    case FractionKind::raw:
      for (double x : m.raw) sum += x;
      return sum;
    case FractionKind::normalised:
      for (double x : m.normalised) sum += x;
      return sum;
    case FractionKind::species:
      if (m.z_method != ZMethod::AGA8detailed && m.z_method != ZMethod::GergDetailed) return 0.0;
      for (double x : m.eos_composition) sum += x;
      return sum;
  }
  return 0.0;
}

std::string MixGetZmethodText(Mix mix) {
  return std::string(ZMethodText(Gas1Mix(mix, "GAS1.MixGetZmethodText() invalid mix").z_method));
}

std::string MixGetHmethodText(Mix mix) {
  return std::string(HMethodText(Gas1Mix(mix, "GAS1.MixGetHmethodText() invalid mix").h_method));
}

std::string MixGetDataSourceText(Mix mix) {
  return GasDataSourceTitle(Gas1Mix(mix, "GAS1.MixGetDataSourceText() invalid mix").data_source);
}

}  // namespace qv4
