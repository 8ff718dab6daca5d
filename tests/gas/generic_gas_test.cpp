#include "gas/generic_gas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gas/zmethods.h"
#include "values/internal_error.h"

namespace qv4 {
namespace {

void ExpectInternalError(const std::function<void()>& f, const std::string& text) {
  try {
    f();
    ADD_FAILURE() << "no error, expected " << text;
  } catch (const InternalError& e) {
    EXPECT_EQ(e.text(), text);
    EXPECT_EQ(e.number(), 0);
  }
}

// Carbon dioxide as a generic gas.
GGas NewCO2(int base_code = 0) {
  const GGas gas = GasNew(GasZMethod::ZPengR, base_code, "carbon dioxide");
  GasSetIdeal(304.13, PropTag::Tc, gas);
  GasSetIdeal(7377300.0, PropTag::Pc, gas);
  GasSetIdeal(0.2239, PropTag::cW, gas);
  GasSetIdeal(44.0095, PropTag::Mr, gas);
  return gas;
}

TEST(GenericGas, BaseConditionsByCode) {
  struct Case {
    int code;
    double t, p;
  };
  const Case cases[] = {{0, 288.70555556, 101559.77493}, {1, 288.15, 101325.0}, {2, 293.15, 101325.0},
                        {3, 273.15, 101325.0},           {7, 288.70555556, 101559.77493}};
  for (const Case& c : cases) {
    const GGas gas = GasNew(GasZMethod::ZPengR, c.code, "n");
    EXPECT_EQ(GasGetBase(PropTag::Tt, gas), c.t) << c.code;
    EXPECT_EQ(GasGetBase(PropTag::Pp, gas), c.p) << c.code;
    EXPECT_EQ(GasData(gas)->normal[0], 273.15);
    GasKill(gas);
  }
}

TEST(GenericGas, NewGasIsNitrogenByPengRobinson) {
  const GGas gas = GasNew(GasZMethod::ZPengR, 1, "a name longer than thirty-two characters");
  EXPECT_EQ(GasGetName(gas), "a name longer than thirty-two ch");
  EXPECT_EQ(GasGetZmethodText(gas), "Peng-Robinson");
  EXPECT_EQ(GasGetIdeal(PropTag::Mr, gas), 28.014);
  const double z = GasGetBase(PropTag::Z, gas);
  EXPECT_GT(z, 0.999);
  EXPECT_LT(z, 1.0);
  EXPECT_EQ(GasGetBase(PropTag::kI, gas), 1.3996);
  EXPECT_EQ(GasGetOmens(gas).any, false);
  GasKill(gas);
}

TEST(GenericGas, FlowingAtBaseConditionsIsTheBaseBlock) {
  const GGas gas = NewCO2();
  const double z = GetGasFlowing(PropTag::Z, 101559.77493, 288.70555556, gas);
  EXPECT_EQ(z, GasGetBase(PropTag::Z, gas));
  EXPECT_LT(z, 0.997);
  EXPECT_EQ(GetGasFlowing(PropTag::RHO, 101559.77493, 288.70555556, gas),
            GasGetBase(PropTag::mD, gas) * 44.0095);
  GasKill(gas);
}

TEST(GenericGas, RepeatedFlowingPointIsNotRecomputed) {
  const GGas gas = NewCO2();
  const double z = GetGasFlowing(PropTag::Z, 3e6, 320.0, gas);
  // Altered behind the engine's back: a recomputation would show.
  At(GasData(gas)->ideal, PropTag::Tc) = 250.0;
  EXPECT_EQ(GetGasFlowing(PropTag::Z, 3e6, 320.0, gas), z);
  EXPECT_NE(GetGasFlowing(PropTag::Z, 3e6, 320.5, gas), z);
  // An input change through the interface recomputes at the same point.
  GasSetIdeal(304.13, PropTag::Tc, gas);
  EXPECT_EQ(GetGasFlowing(PropTag::Z, 3e6, 320.0, gas), z);
  GasKill(gas);
}

// A new base temperature or pressure is a new base state.
TEST(GenericGas, BaseConditionsSetAreComputed) {
  const GGas gas = NewCO2(1);
  GasSetZmethod(GasZMethod::ZIdeal, gas);
  EXPECT_DOUBLE_EQ(GasGetBase(PropTag::mD, gas), 101325.0 / (kRGas * 288.15));
  GasSetPbase(2e5, gas);
  EXPECT_DOUBLE_EQ(GasGetBase(PropTag::mD, gas), 2e5 / (kRGas * 288.15));
  GasSetTbase(300.0, gas);
  EXPECT_DOUBLE_EQ(GasGetBase(PropTag::mD, gas), 2e5 / (kRGas * 300.0));
  GasKill(gas);
}

TEST(GenericGas, BaseOutsideTheAirRangeSetsBitZero) {
  const GGas gas = NewCO2();
  GasSetTbase(300.0, gas);
  GasUpdate(gas);
  EXPECT_EQ(GasGetOmens(gas).omens, 1u);
  EXPECT_TRUE(GasGetOmens(gas).any);
  EXPECT_GT(GasGetBase(PropTag::Z, gas), 0.99);  // the gas itself converged
  EXPECT_EQ(GasOmensText(GasGetOmens(gas).omens), "P1 out of range,");
  GasSetTbase(288.15, gas);
  GasUpdate(gas);
  EXPECT_EQ(GasGetOmens(gas).omens, 0u);
  GasKill(gas);
}

// The update evaluates air at the base conditions whether or not the gas converged.
TEST(GenericGas, UpdateEvaluatesAirEvenWhenTheGasFails) {
  const GGas gas = NewCO2();
  GasSetIdeal(0.0, PropTag::Tc, gas);  // no Peng-Robinson root
  GasSetTbase(280.0, gas);
  GasUpdate(gas);
  EXPECT_EQ(GasGetOmens(gas).omens, 1u);
  EXPECT_EQ(At(GasData(gas)->air, PropTag::Tt), 280.0);
  EXPECT_GT(At(GasData(gas)->air, PropTag::RHO), 1.2);
  GasKill(gas);
}

// An update clears the omens, so a flowing point that failed is computed again after a
// change of base conditions and still reports its failure.
TEST(GenericGas, FlowingFailureOutlivesABaseChange) {
  const GGas gas = NewCO2();
  GasSetZmethod(GasZMethod::ZIdeal, gas);
  GetGasFlowing(PropTag::Z, -1e5, 300.0, gas);  // no gas at a negative pressure
  EXPECT_EQ(GasGetOmens(gas).omens, 1u);
  GasSetPbase(101325.0, gas);
  GetGasFlowing(PropTag::Z, -1e5, 300.0, gas);
  EXPECT_EQ(GasGetOmens(gas).omens, 1u);
  GasKill(gas);
}

TEST(GenericGas, IdealGasLawMethod) {
  const GGas gas = NewCO2();
  GasSetZmethod(GasZMethod::ZIdeal, gas);
  EXPECT_EQ(GetGasFlowing(PropTag::Z, 5e6, 300.0, gas), 1.0);
  EXPECT_EQ(GasGetZmethodText(gas), "Ideal gas law");
  GasKill(gas);
}

TEST(GenericGas, ReleasedHandleIsDead) {
  const GGas gas = NewCO2();
  GasKill(gas);
  EXPECT_EQ(GasData(gas), nullptr);
  const GGas next = GasNew(GasZMethod::ZPengR, 0, "next");  // may reuse the slot
  ExpectInternalError([&] { GasGetName(gas); }, "GAS2.GasGetName() __");
  ExpectInternalError([&] { GasKill(gas); }, "GAS2.GasKill() invalid gas");
  EXPECT_EQ(GasGetName(next), "next");
  GasKill(next);
  ExpectInternalError([] { GasUpdate(GGas{}); }, "GAS2.GasUpdate");
}

TEST(GenericGas, InternalErrors) {
  const GGas gas = NewCO2();
  ExpectInternalError([&] { GasSetIdeal(1.0, PropTag::Tk, gas); }, "GAS2.GasSetIdeal() __");
  ExpectInternalError([&] { GasGetIdeal(PropTag::Tt, gas); }, "GAS2.GasGetIdeal() __");
  ExpectInternalError([&] { GasGetBase(PropTag::Mr, gas); }, "GAS2.GasGetBase() __");
  ExpectInternalError([&] { GetGasFlowing(PropTag::THc, 1e6, 300.0, gas); }, "GAS2.GetGasFlowing() __");
  ExpectInternalError([&] { GasSetZmethod(static_cast<GasZMethod>(9), gas); }, "GAS2.GasSetTbase() __");
  const std::pair<GasZMethod, const char*> methods[] = {
      {GasZMethod::ZSkatz, "GAS2.UpdateGasProperties() invalid Zmethod=ZSkatz"},
      {GasZMethod::ZRKwong, "GAS2.UpdateGasProperties() invalid Zmethod=ZRKwong"},
      {GasZMethod::ZOther, "GAS2.UpdateGasProperties() invalid Zmethod=ZOther"}};
  for (auto [method, text] : methods) {
    GasSetZmethod(method, gas);
    ExpectInternalError([&] { GasUpdate(gas); }, text);
  }
  GasKill(gas);
}

}  // namespace
}  // namespace qv4
