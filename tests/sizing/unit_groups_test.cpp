#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sizing/job_values.h"
#include "sizing/unit_groups.h"
#include "sizing_fixture.h"

namespace qv4::testing {
namespace {

// Unit choices change the job's display units, which a new job keeps: each test puts
// back the units it found.
class UnitGroupsTest : public SizingTest {
protected:
  void SetUp() override {
    SizingTest::SetUp();
    for (const JobValueRow& v : kJobDValRows) units_[std::string(v.symbol)] = uDVgetUnits(Job().*v.dval);
  }
  void TearDown() override {
    for (const JobValueRow& v : kJobDValRows) uDVsetUnits(units_[std::string(v.symbol)], Job().*v.dval);
  }
  static std::string UnitsOf(JobDVal value) { return uDVgetUnits(Job().*value); }

  std::map<std::string, std::string> units_;
};

TEST_F(UnitGroupsTest, EveryOfferedUnitIsTakenByEveryValueOfItsGroup) {
  for (const UnitGroup group : UnitGroupsInListOrder()) {
    const UnitGroupSpec& spec = UnitGroupOf(group);
    for (const char* unit : spec.units) {
      ASSERT_TRUE(ChooseGroupUnit(Job(), group, unit)) << spec.name << " " << unit;
      for (const JobDVal value : spec.members) EXPECT_EQ(UnitsOf(value), unit) << spec.name;
      EXPECT_EQ(UPrefs().*spec.prefsUnit, unit);
    }
  }
}

TEST_F(UnitGroupsTest, AUnitOfAnotherKindChangesNothing) {
  ASSERT_TRUE(ChooseGroupUnit(Job(), UnitGroup::MassFlow, "kg/hr"));
  const SizingState& s = Job();
  const double mks = uDVgetMKS(s.DV_qmMax);
  for (const char* wrong : {"psi", "kg", "kg/hr/s", "nonsense", ""}) {
    EXPECT_FALSE(ChooseGroupUnit(Job(), UnitGroup::MassFlow, wrong)) << wrong;
    for (DVal value : {s.DV_qm, s.DV_qmMin, s.DV_qmMax}) EXPECT_EQ(uDVgetUnits(value), "kg/hr") << wrong;
    EXPECT_EQ(UPrefs().massFlowUnit, "kg/hr");
  }
  EXPECT_EQ(uDVgetMKS(s.DV_qmMax), mks);
  EXPECT_FALSE(ChooseGroupUnit(Job(), UnitGroup::Temperature, "kg/hr"));
  EXPECT_EQ(UnitsOf(&SizingState::DV_Tbase), "F");
}

TEST_F(UnitGroupsTest, UnitSystemsSetEveryGroupAndTheGasPropertyUnits) {
  // The four systems as the Units page's help and the preferences describe them.
  const struct {
    const char *pressure, *temperature, *density, *volumeFlow, *massFlow, *velocity, *loss;
    const char *criticalT, *criticalP, *molarMass, *molarDensity;
  } systems[] = {
      {"psi", "F", "lbm/ft3", "ft3/min", "lbm/min", "ft/sec", "inwc", "R", "psi", "lbm/lbmole", "lbmole/ft3"},
      {"kpa", "C", "kg/m3", "m3/hr", "kg/hr", "m/sec", "kpa", "K", "kpa", "kg/kmole", "kmole/m3"},
      {"bar", "C", "kg/m3", "m3/hr", "kg/hr", "m/sec", "mbar", "K", "kpa", "kg/kmole", "kmole/m3"},
      {"pa", "K", "kg/m3", "m3/sec", "kg/sec", "m/sec", "pa", "K", "pa", "kg/kmole", "kmole/m3"},
  };
  const double workingPressure = uDVgetMKS(Job().DV_Pwork);
  for (int n : {3, 0, 2, 1}) {
    const auto& expected = systems[n];
    ASSERT_TRUE(ApplyUnitSystem(Job(), n)) << n;
    EXPECT_EQ(UPrefs().unitSystem, std::uint32_t(n));
    const std::pair<JobDVal, const char*> shown[] = {
        {&SizingState::DV_PgMin, expected.pressure},   {&SizingState::DV_Pwork, expected.pressure},
        {&SizingState::DV_Pbase, expected.pressure},   {&SizingState::DV_Tbase, expected.temperature},
        {&SizingState::DV_Tf, expected.temperature},   {&SizingState::DV_Rhob, expected.density},
        {&SizingState::DV_qvMax, expected.volumeFlow}, {&SizingState::DV_Qbmin, expected.volumeFlow},
        {&SizingState::DV_qm, expected.massFlow},      {&SizingState::DV_qmMin, expected.massFlow},
        {&SizingState::DV_Vext, expected.velocity},    {&SizingState::DV_ppl, expected.loss},
        {&SizingState::DV_Tc, expected.criticalT},     {&SizingState::DV_Pc, expected.criticalP},
        {&SizingState::DV_Mr, expected.molarMass},     {&SizingState::DV_Md, expected.molarDensity},
    };
    for (const auto& [value, unit] : shown) EXPECT_EQ(UnitsOf(value), unit) << UnitSystems()[n].name;
    EXPECT_EQ(UPrefs().pressureUnit, expected.pressure);
    EXPECT_EQ(UPrefs().pressureLossUnit, expected.loss);
    EXPECT_EQ(UPrefs().velocityUnit, expected.velocity);
  }
  EXPECT_EQ(uDVgetMKS(Job().DV_Pwork), workingPressure);  // only the unit changes
  EXPECT_FALSE(ApplyUnitSystem(Job(), 4));
  EXPECT_EQ(UPrefs().unitSystem, 1u);
}

}  // namespace
}  // namespace qv4::testing
