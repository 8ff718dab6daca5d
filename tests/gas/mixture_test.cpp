#include "gas/mixture.h"

#include <gtest/gtest.h>

#include "values/internal_error.h"

namespace qv4 {
namespace {

Slate Entries(std::initializer_list<std::pair<Component, double>> entries) {
  Slate s{};
  for (const auto& [c, x] : entries) s[Index(c)] = x;
  return s;
}

// Owns a mixture for one test.
struct ScopedMix {
  Mix mix;
  explicit ScopedMix(const Slate& s) : mix(NewMix0(s, "test")) {}
  ~ScopedMix() {
    if (IsMix(mix)) KillMix0(mix);
  }
  MixRecord& operator*() const { return *MixData(mix); }
};

TEST(Normalisation, ByAbsoluteValue) {
  struct Case { Slate raw; Component c; double expected; };
  const Case cases[] = {
      {Entries({{Component::N2, -7.5}}), Component::N2, 1.0},
      {Entries({{Component::C2, 1e-300}}), Component::C2, 1.0},
      {Entries({{Component::C1, -0.5}, {Component::C2, 0.5}}), Component::C1, 0.5},
      {Entries({{Component::C1, -0.5}, {Component::C2, 0.5}}), Component::C2, 0.5},
  };
  for (const Case& k : cases) {
    ScopedMix m(k.raw);
    EXPECT_DOUBLE_EQ((*m).normalised[Index(k.c)], k.expected);
    EXPECT_TRUE((*m).present[Index(k.c)]);
    EXPECT_TRUE((*m).dirty);
  }
}

TEST(Normalisation, AllZeroSlateStaysZeroWithNothingPresent) {
  ScopedMix m(Slate{});
  for (int i = 0; i < kComponentCount; ++i) {
    EXPECT_EQ((*m).normalised[i], 0.0);
    EXPECT_FALSE((*m).present[i]);
  }
}

TEST(NewMix0, SetsIdentityAndUsReferenceRow) {
  ScopedMix m(Entries({{Component::C1, 1.0}}));
  EXPECT_EQ((*m).validity, kMixValidityWord);
  EXPECT_EQ((*m).version, '3');
  EXPECT_DOUBLE_EQ(At((*m).reference, PropTag::pD), 101559.77492836994);
  EXPECT_EQ(MixGetName(m.mix), "test");
}

TEST(BaseConditions, CombustionTemperatureFollowsTbaseUnlessOverridden) {
  ScopedMix m(Entries({{Component::C1, 1.0}}));
  SetTbase0(290.0, m.mix);
  EXPECT_EQ(At((*m).heat, PropTag::THc), 290.0);
  (*m).htc_override = true;
  At((*m).heat, PropTag::THc) = 298.15;
  SetTbase0(280.0, m.mix);
  SetBase0(100000.0, 285.0, m.mix);
  EXPECT_EQ(At((*m).heat, PropTag::THc), 298.15);
  EXPECT_EQ(At((*m).base, PropTag::Tt), 285.0);
}

TEST(BaseConditions, SetBaseAlsoMovesTheFlowingPoint) {
  ScopedMix m(Entries({{Component::C1, 1.0}}));
  SetBase0(99000.0, 280.0, m.mix);
  EXPECT_EQ(At((*m).flowing, PropTag::Tt), 280.0);
  EXPECT_EQ(At((*m).flowing, PropTag::Pp), 99000.0);
  SetPbase0(101000.0, m.mix);
  EXPECT_EQ(At((*m).base, PropTag::Pp), 101000.0);
  EXPECT_EQ(At((*m).flowing, PropTag::Pp), 99000.0);
}

TEST(Handles, ReleasedMixFailsEveryCheckEvenWhenItsSlotIsReused) {
  const Mix old = NewMix0(Slate{}, "a");
  KillMix0(old);
  const Mix reused = NewMix0(Slate{}, "b");
  EXPECT_EQ(reused.slot, old.slot);
  EXPECT_FALSE(IsMix(old));
  EXPECT_TRUE(IsMix(reused));
  EXPECT_FALSE(IsMix(Mix{}));
  EXPECT_FALSE(IsMix(Mix{12345, 1}));
  struct Case { void (*op)(Mix); const char* text; int number; };
  const Case cases[] = {
      {[](Mix x) { Normalize0(x); }, "GAS0.Normalize0()", 2},
      {[](Mix x) { KillMix0(x); }, "GAS0.KillMix0() invalid mix", 1},
      {[](Mix x) { SetTbase0(1.0, x); }, "GAS0.SetTbase0() invalid mix", 1},
      {[](Mix x) { SetPbase0(1.0, x); }, "GAS0.SetPbase0() invalid mix", 1},
      {[](Mix x) { SetBase0(1.0, 1.0, x); }, "GAS0.SetBase0 invalid mix", 1},
      {[](Mix x) { SetRefTP0(SgergRefTP::USrefTP, x); }, "GAS0.SetRefTP0() invalid mix", 1},
      {[](Mix x) { MixSetName("x", x); }, "GAS1.MixSetName() invalid mix", 1},
  };
  for (const Case& k : cases) {
    try {
      k.op(old);
      ADD_FAILURE() << k.text;
    } catch (const InternalError& e) {
      EXPECT_EQ(e.text(), k.text);
      EXPECT_EQ(e.number(), k.number);
    }
  }
  // A code past the table's last row is refused, the last row itself taken.
  SetRefTP0(static_cast<SgergRefTP>(kSgergRefTPCount - 1), reused);
  try {
    SetRefTP0(static_cast<SgergRefTP>(kSgergRefTPCount), reused);
    ADD_FAILURE() << "a code past the table";
  } catch (const InternalError& e) {
    EXPECT_EQ(e.text(), "GAS0.SetRefTP0() invalid code");
  }
  KillMix0(reused);
}

TEST(NewMix, UnknownBaseCodeBehavesAsCodeZero) {
  const Mix a = NewMix(ZMethod::IdealGasLaw, 7, "a");
  const Mix b = NewMix(ZMethod::IdealGasLaw, 0, "b");
  const Mix c = NewMix(ZMethod::SKatz, 3, "c");
  EXPECT_EQ(MixData(a)->base, MixData(b)->base);
  EXPECT_DOUBLE_EQ(At(MixData(a)->base, PropTag::Tt), 288.7055555555556);
  EXPECT_DOUBLE_EQ(At(MixData(a)->base, PropTag::Pp), 101559.77492836994);
  EXPECT_EQ(At(MixData(c)->base, PropTag::Tt), 273.15);
  EXPECT_EQ(At(MixData(c)->heat, PropTag::THc), 273.15);
  EXPECT_EQ(MixData(c)->h_method, HMethod::AGA5method);
  EXPECT_EQ(MixData(c)->data_source, GasDataSource::GPAcurrentUS);
  EXPECT_EQ(MixGetComponent(Component::C1, FractionKind::raw, c), 1.0);
  EXPECT_TRUE(MixData(c)->dirty && MixData(c)->flowing_stale);
  for (Mix m : {a, b, c}) KillMix(m);
}

TEST(NewMix, UninstalledMethodIsRefused) {
  try {
    NewMix(ZMethod::GergDetailed, 0, "g");
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_EQ(e.text(), "GAS1.NewMix() method not installed ");
    EXPECT_EQ(e.number(), 2);
  }
}

TEST(NewMix, GrossMethodStartsFromItsGivenValues) {
  const std::uint16_t saved = InstalledMethods();
  InstalledMethods() |= 1u << static_cast<int>(ZMethod::SgergHCN);
  const Mix m = NewMix(ZMethod::SgergHCN, 1, "gross");
  const MixRecord& r = *MixData(m);
  EXPECT_EQ(r.h_method, HMethod::GrossHmethod);
  EXPECT_EQ(r.given, TagBit(PropTag::co) | TagBit(PropTag::h2) | TagBit(PropTag::hs) |
                         TagBit(PropTag::co2) | TagBit(PropTag::n2));
  EXPECT_EQ(At(r.gross, PropTag::gr), 0.55);
  EXPECT_EQ(At(r.gross, PropTag::ch), 1.0);
  KillMix(m);
  InstalledMethods() = saved;
}

TEST(Identity, NameIsCutToIts32BytesBetweenCharacters) {
  const Mix m = NewMix(ZMethod::PengR, 0, "");
  MixSetName("0123456789012345678901234567890123456789", m);
  EXPECT_EQ(MixGetName(m), "01234567890123456789012345678901");
  std::string accented = "x";
  for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";  // é, two bytes each
  MixSetName(accented, m);
  EXPECT_EQ(MixGetName(m), accented.substr(0, 31));  // the sixteenth é would be split
  KillMix(m);
}

TEST(Identity, SlateSettersMarkDirtyWithoutNormalising) {
  const Mix m = NewMix(ZMethod::IdealGasLaw, 0, "x");
  MixData(m)->dirty = MixData(m)->flowing_stale = false;
  MixSetComponent(3.0, Component::N2, m);
  EXPECT_TRUE(MixData(m)->dirty && MixData(m)->flowing_stale);
  EXPECT_EQ(MixGetSlate(m)[Index(Component::N2)], 3.0);
  EXPECT_EQ(MixGetComponent(Component::N2, FractionKind::normalised, m), 0.0);
  EXPECT_EQ(MixSumFractions(FractionKind::raw, m), 4.0);
  EXPECT_EQ(MixSumFractions(FractionKind::species, m), 0.0);
  // Without a species method, "species" reads the normalised entry.
  EXPECT_EQ(MixGetComponent(Component::C1, FractionKind::species, m), 1.0);
  KillMix(m);
}

TEST(Identity, SpeciesFractionForGergFollowsOneToOneComponents) {
  const Mix m = NewMix(ZMethod::IdealGasLaw, 0, "x");
  MixRecord& r = *MixData(m);
  r.z_method = ZMethod::GergDetailed;
  r.eos_composition[ListIndexOf(kGergSpeciesNames, "xiC4")] = 0.25;
  r.eos_composition[ListIndexOf(kGergSpeciesNames, "xC6")] = 0.75;
  EXPECT_EQ(MixGetComponent(Component::iC4, FractionKind::species, m), 0.25);
  EXPECT_EQ(MixGetComponent(Component::iC6, FractionKind::species, m), 0.0);
  EXPECT_EQ(MixSumFractions(FractionKind::species, m), 1.0);
  KillMix(m);
}

TEST(Texts, MethodAndSourceTexts) {
  const Mix m = NewMix(ZMethod::SKatz, 0, "x");
  EXPECT_EQ(MixGetZmethodText(m), "Standing-Katz");
  EXPECT_EQ(MixGetHmethodText(m), "AGA-5 & AGA-3 part 3 eqn 3-F-7 (no temp correction)");
  EXPECT_EQ(MixGetDataSourceText(m), "GPA 2145-08, US table                         ");
  MixData(m)->data_source = GasDataSource::ISO6976n;
  EXPECT_EQ(MixGetDataSourceText(m), "ISO-6976:1995(E), 25 C HN table (& corr 1..3) ");
  KillMix(m);
  EXPECT_EQ(ZMethodText(ZMethod::GergDetailed), "GERG-2008");
  EXPECT_EQ(ZMethodFromIdentifier("Gerg04detailed"), 11);
  EXPECT_EQ(ZMethodFromIdentifier("NX19m"), 12);
  EXPECT_EQ(ZMethodFromIdentifier("nx19m"), -1);
}

TEST(Texts, OmensInBitOrder) {
  EXPECT_EQ(MixOmensText(0x0003), "pressure out of range,temperature out of range,");
  EXPECT_EQ(MixOmensText(0), "");
  EXPECT_EQ(MixOmensText(0x8000), "internal error that can never occur,");
  const std::string all = MixOmensText(0xFFFF);
  EXPECT_LE(all.size(), kOmensTextMax);
  EXPECT_EQ(all.rfind("internal error that can never occur,"), all.size() - 36);
}

// Each named warning is the bit of its own text.
TEST(Texts, EveryNamedOmenIsTheBitOfItsText) {
  const std::pair<Omens, const char*> omens[] = {
      {kOmenPressureRange, "pressure out of range,"},
      {kOmenTemperatureRange, "temperature out of range,"},
      {kOmenRelDensityRange, "relative density out of range,"},
      {kOmenHeatingValueRange, "heating value out of range,"},
      {kOmenFractionSum, "mole fractions do not sum correctly,"},
      {kOmenN2Range, "xN2 out of range,"},
      {kOmenCO2Range, "xCO2 out of range,"},
      {kOmenH2Range, "xH2 out of range,"},
      {kOmenCORange, "xCO out of range,"},
      {kOmenRelDensityConflict, "rel dens conflicts with composition,"},
      {kOmenNoBracket, "failed to bracket root,"},
      {kOmenNoConvergence, "root finder failed to converge,"},
      {kOmenVirialB, "invalid virial coefficient B,"},
      {kOmenVirialC, "invalid virial coefficient C,"},
      {kOmenIterationLimit, "hit iteration limit (base properties),"},
      {kOmenImpossible, "internal error that can never occur,"},
  };
  for (const auto& [bit, text] : omens) EXPECT_EQ(MixOmensText(bit), text);
  // A tag the block does not hold: bits 1 to 10.
  EXPECT_EQ(MixOmensText(kOmenTagNotHeld),
            "temperature out of range,relative density out of range,heating value out of range,mole fractions do not "
            "sum correctly,xN2 out of range,xCO2 out of range,xH2 out of range,xCO out of range,rel dens conflicts "
            "with composition,failed to bracket root,");
}

// The gross methods are the four Sgerg methods, 4 to 7; the others work from a slate.
TEST(Texts, GrossMethodsAreTheSgergMethods) {
  for (int m = 0; m < 13; ++m)
    EXPECT_EQ(IsGrossMethod(static_cast<ZMethod>(m)), m >= 4 && m <= 7) << m;
}

TEST(Texts, PropTagsAndTheirUnits) {
  EXPECT_EQ(PropTagIdentifier(PropTag::hs), "hs");
  EXPECT_EQ(PropTagIdentifier(PropTag::vH2O), "vH2O");
  EXPECT_EQ(PropTagUnitSI(PropTag::Hv), "j/m3");
  EXPECT_EQ(PropTagUnitUS(PropTag::Hv), "btu/ft3");
  EXPECT_EQ(PropTagUnitSI(PropTag::Z), "");
  // A molar mass is per kmole (per lbmole).
  for (PropTag t : {PropTag::Mr, PropTag::mrg}) {
    EXPECT_EQ(PropTagUnitSI(t), "kg/kmole");
    EXPECT_EQ(PropTagUnitUS(t), "lbm/lbmole");
  }
  EXPECT_EQ(ListItem(kPropTagUnitsSI, kPropTagCount), "");
  EXPECT_FALSE(ListItem(kPropTagUnitsUS, kPropTagCount - 1).empty());
}

}  // namespace
}  // namespace qv4
