// The mixture record Mix and its handle, module GAS0 (create, normalise, base and
// reference conditions, destroy) and the life-cycle and identity operations of GAS1.
// The property engine fills the blocks; this module defines what the record holds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gas/components.h"
#include "gas/gas_enums.h"

namespace qv4 {

inline constexpr std::uint32_t kMixValidityWord = 0x1234;
inline constexpr std::size_t kMixNameLength = 32;

// First tag of each property block; a tag's place in a block is tag - first tag.
inline constexpr int kIdealFirstTag = 0;    // 8 values, tags 0-7
inline constexpr int kThermoFirstTag = 8;   // 11 values, tags 8-18
inline constexpr int kStateFirstTag = 17;   // 7 values, tags 17-23 (air, base, normal, flowing)
inline constexpr int kHeatFirstTag = 17;    // 20 values, tags 17-36
inline constexpr int kReferenceFirstTag = 37;  // 5 values, tags 37-41
inline constexpr int kGrossFirstTag = 42;   // 9 values, tags 42-50

using IdealBlock = std::array<double, 8>;
using StateBlock = std::array<double, 7>;  // Tt, Pp, RHO, Mut, mD, kI, Z
using HeatBlock = std::array<double, 20>;
using ReferenceBlock = std::array<double, 5>;
using GrossBlock = std::array<double, 9>;
using ThermoBlock = std::array<double, 11>;

// A block's value by tag; the tag must belong to the block (checked by the caller).
constexpr double& At(IdealBlock& b, PropTag t) { return b[Index(t) - kIdealFirstTag]; }
constexpr double& At(StateBlock& b, PropTag t) { return b[Index(t) - kStateFirstTag]; }
constexpr double& At(HeatBlock& b, PropTag t) { return b[Index(t) - kHeatFirstTag]; }
constexpr double& At(ReferenceBlock& b, PropTag t) { return b[Index(t) - kReferenceFirstTag]; }
constexpr double& At(GrossBlock& b, PropTag t) { return b[Index(t) - kGrossFirstTag]; }
constexpr double& At(ThermoBlock& b, PropTag t) { return b[Index(t) - kThermoFirstTag]; }
constexpr double At(const IdealBlock& b, PropTag t) { return b[Index(t) - kIdealFirstTag]; }
constexpr double At(const StateBlock& b, PropTag t) { return b[Index(t) - kStateFirstTag]; }
constexpr double At(const HeatBlock& b, PropTag t) { return b[Index(t) - kHeatFirstTag]; }
constexpr double At(const ReferenceBlock& b, PropTag t) { return b[Index(t) - kReferenceFirstTag]; }
constexpr double At(const GrossBlock& b, PropTag t) { return b[Index(t) - kGrossFirstTag]; }
constexpr double At(const ThermoBlock& b, PropTag t) { return b[Index(t) - kThermoFirstTag]; }

// Private state of the selected equation of state; each equation of state derives its
// own work area from this and keeps it in MixRecord::eos_work.
struct EosWorkArea {
  virtual ~EosWorkArea() = default;
  // An independent copy of the work area (for a copy of its mixture).
  virtual std::unique_ptr<EosWorkArea> Clone() const = 0;
};

// The work area of a mixture record: owned by the record, cloned with a copy of it.
class EosWork {
public:
  EosWork() = default;
  EosWork(const EosWork& other) : area_(other.area_ ? other.area_->Clone() : nullptr) {}
  EosWork& operator=(const EosWork& other) {
    if (this != &other) area_ = other.area_ ? other.area_->Clone() : nullptr;
    return *this;
  }
  EosWork(EosWork&&) noexcept = default;
  EosWork& operator=(EosWork&&) noexcept = default;
  EosWork& operator=(std::unique_ptr<EosWorkArea> area) {
    area_ = std::move(area);
    return *this;
  }
  EosWorkArea* get() const { return area_.get(); }
  EosWorkArea& operator*() const { return *area_; }
  explicit operator bool() const { return area_ != nullptr; }

private:
  std::unique_ptr<EosWorkArea> area_;
};

// The mixture record. Blocks are read by PropTag through At().
struct MixRecord {
  std::uint32_t validity = 0;
  char version = '\0';
  std::array<char, kMixNameLength> name{};  // zero-terminated when shorter
  Slate raw{};                               // as entered, any scale, signs ignored
  Slate normalised{};
  PresentFlags present{};
  bool dirty = false;          // inputs changed since the last MixUpdate
  bool flowing_stale = false;  // inputs changed since the flowing block was computed
  bool wet_basis = false;      // "Wet basis heating value"
  bool z_rounding = false;
  bool htc_override = false;   // "HTcOverride"
  std::uint64_t given = 0;     // given-value set, bit TagBit(tag)
  GasDataSource data_source{};
  HMethod h_method{};
  IdealBlock ideal{};
  StateBlock air{};
  StateBlock base{};
  StateBlock normal{};
  StateBlock flowing{};
  SgergRefTP reference_code{};
  ReferenceBlock reference{};
  HeatBlock heat{};
  GrossBlock gross{};
  bool thermo_enable = false;  // "ThermoEnable"
  ThermoBlock thermo{};
  Omens omens = 0;
  ZMethod z_method{};
  // Species fractions after lumping (AGA-8 order for 8-10, GERG order for 11); the gross
  // methods keep HNch, virB and virC in the first three places.
  SpeciesFractions eos_composition{};
  std::array<bool, kSpeciesCount> species_present{};
  EosWork eos_work;
};

// Handle of a mixture: a registry slot and the generation it was issued in. Releasing a
// mixture bumps its slot's generation, so every old handle reads as invalid without
// touching released memory. The default handle is never valid.
struct Mix {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const Mix&, const Mix&) = default;
};

// The record of a valid handle, or nullptr.
MixRecord* MixData(Mix mix);
// The record of a valid handle; otherwise raises InternalError(module, number, text).
MixRecord& CheckedMix(Mix mix, const char* module, int number, const char* text);

// ---- GAS0 ----
bool IsMix(Mix mix);
Mix NewMix0(const Slate& raw, std::string_view name);
void SetSlate0(const Slate& raw, Mix mix);
void Normalize0(Mix mix);
void SetRefTP0(SgergRefTP code, Mix mix);
void SetTbase0(double t, Mix mix);
void SetPbase0(double p, Mix mix);
void SetBase0(double p, double t, Mix mix);
void KillMix0(Mix mix);
// A new mixture holding a copy of mix's record and work area: reading properties of the
// copy leaves mix as it was (its last flowing state is part of a saved job). The copy
// is released with KillMix0; "GAS0.CopyMix0() invalid mix" for a dead handle.
Mix CopyMix0(Mix mix);

// Normalisation by absolute value (no tolerance, no rejection) of a raw slate.
void NormalizeSlate(const Slate& raw, Slate& normalised, PresentFlags& present);

// ---- GAS1: installed methods and the engine's update steps ----
// The set of ZMethod values a mixture may use; initially IdealGasLaw, SKatz, PengR.
std::uint16_t& InstalledMethods();
bool MethodInstalled(ZMethod method);

// Update steps of the property engine that NewMix runs; empty until the engine sets them.
struct MixEngineSteps {
  void (*update_from_slate)(Mix) = nullptr;  // UpdateIGHBfromSlate
  void (*update_via_gross)(Mix) = nullptr;   // UpdateViaGross
};
MixEngineSteps& EngineSteps();

// ---- GAS1: life cycle and identity ----
// Base codes: 0 60 F and 14.73 psia, 1 288.15 K, 2 293.15 K, 3 273.15 K (101325 Pa);
// any other code as 0.
Mix NewMix(ZMethod method, int base_code, std::string_view name);
void KillMix(Mix mix);
void MixSetName(std::string_view name, Mix mix);
std::string MixGetName(Mix mix);
void MixSetSlate(const Slate& raw, Mix mix);
Slate MixGetSlate(Mix mix);
void MixSetComponent(double fraction, Component component, Mix mix);

enum class FractionKind : int { raw = 0, normalised = 1, species = 2 };
double MixGetComponent(Component component, FractionKind which, Mix mix);
double MixSumFractions(FractionKind which, Mix mix);

std::string MixGetZmethodText(Mix mix);
std::string MixGetHmethodText(Mix mix);
std::string MixGetDataSourceText(Mix mix);

}  // namespace qv4
