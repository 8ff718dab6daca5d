// qv4cli gas, run as a program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "gas/components.h"
#include "gas/gerg2008.h"
#include "gas/mix_engine.h"
#include "run_cli.h"

namespace qv4 {
namespace {

using testing::CliRun;

CliRun Qv4cli(const std::string& args) { return testing::RunCliLine("gas " + args); }

TEST(GasCommand, DefaultNaturalGasAsJsonMatchesTheEngine) {
  const CliRun run = Qv4cli("--T 288.15 --P 5e6 --json");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["method"], "GERG-2008");
  for (const char* block : {"ideal", "base", "normal", "flowing", "heat", "gross"}) EXPECT_TRUE(j.contains(block)) << block;
  EXPECT_EQ(j["flowing"].size(), 7u);
  EXPECT_EQ(j["gross"].size(), 9u);
  EXPECT_EQ(j["omens"], 0);

  InstallMethods(GergBaseZProc, GergFlowingZProc, ZMethod::GergDetailed);
  const Mix mix = NewMix(ZMethod::GergDetailed, 0, "natural gas");
  MixSetSlate(kDefaultNaturalGasSlate, mix);
  EXPECT_EQ(j["flowing"]["Z"].get<double>(), MixGetFlowing(PropTag::Z, 5e6, 288.15, mix).value);
  EXPECT_EQ(j["base"]["RHO"].get<double>(), MixGetBase(PropTag::RHO, mix).value);
  EXPECT_EQ(j["heat"]["Hv"].get<double>(), MixGetHeat(PropTag::Hv, mix).value);
  KillMix(mix);
}

TEST(GasCommand, FluidKinds) {
  const CliRun air = Qv4cli("--air --T 300 --P 1e6 --json");
  ASSERT_EQ(air.status, 0);
  EXPECT_NEAR(nlohmann::json::parse(air.out)["ideal"]["Mr"].get<double>(), 28.96, 0.01);

  const CliRun gcn = Qv4cli("--gcn 0.6,1,2 --T 300 --P 1e6 --json");  // gravity, %CO2, %N2
  ASSERT_EQ(gcn.status, 0);
  EXPECT_NEAR(nlohmann::json::parse(gcn.out)["gross"]["co2"].get<double>(), 0.01 / 1.0, 0.002);

  const CliRun slate = Qv4cli("--slate C1=0.9,C2=0.1 --T 300 --P 1e6 --tbase 288.15 --pbase 101325 --json");
  ASSERT_EQ(slate.status, 0);
  const auto s = nlohmann::json::parse(slate.out);
  EXPECT_EQ(s["base"]["Tt"].get<double>(), 288.15);
  EXPECT_NEAR(s["ideal"]["Mr"].get<double>(), 0.9 * 16.0425 + 0.1 * 30.069, 0.01);

  // The generic gas has no heat and gross blocks; 300 K base is outside the air range.
  const CliRun generic = Qv4cli("--generic 304.13,7377300,0.2239,44.0095 --T 300 --P 1e6 --tbase 300 --json");
  ASSERT_EQ(generic.status, 0);
  const auto g = nlohmann::json::parse(generic.out);
  EXPECT_EQ(g["method"], "Peng-Robinson");
  EXPECT_FALSE(g.contains("heat"));
  EXPECT_FALSE(g.contains("gross"));
  EXPECT_EQ(g["omens"], 1);
}

// A state without a density root, or outside GERG-2008's extended range, carries omens.
TEST(GasCommand, StatesWithoutARootOrOutsideTheRangeCarryOmens) {
  const auto none = nlohmann::json::parse(Qv4cli("--T 300 --P 1e9 --json").out);
  EXPECT_NE(none["omens_text"].get<std::string>().find("failed to bracket root,"), std::string::npos);
  EXPECT_NE(none["omens_text"].get<std::string>().find("pressure out of range,"), std::string::npos);
  const auto cold = nlohmann::json::parse(Qv4cli("--T 50 --P 1e7 --json").out);
  EXPECT_EQ(cold["omens_text"], "temperature out of range,");
  EXPECT_EQ(nlohmann::json::parse(Qv4cli("--T 300 --P 5e6 --json").out)["omens"], 0);
}

TEST(GasCommand, PlainOutputHasOneLinePerProperty) {
  const CliRun run = Qv4cli("--T 288.15 --P 5e6");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("[flowing]\nTt 288.14999999999998 K\nPp 5000000 pa\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nHv "), std::string::npos);
  // The molar mass is per kmole.
  EXPECT_NE(run.out.find("\nMr 16.798925005600001 kg/kmole\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nmrg 16.798925005600001 kg/kmole\n"), std::string::npos) << run.out;
}

// The point and the generic gas are read as the pages read a value: a number in the
// MKS unit, or a number and a unit of the same dimension.
TEST(GasCommand, ValuesTakeUnitTextsAsThePagesDo) {
  const auto json = [](const std::string& args) {
    const CliRun run = Qv4cli(args + " --json");
    EXPECT_EQ(run.status, 0) << args << run.err;
    return nlohmann::json::parse(run.status == 0 ? run.out : "{}");
  };
  const auto withUnits = json("--T '59 F' --P '50 bar' --tbase '15 C' --pbase '14.696 psi'");
  const auto plain = json("--T 288.15 --P 5e6 --tbase 288.15 --pbase 101325.35318040224");
  EXPECT_NEAR(withUnits["flowing"]["Tt"].get<double>(), 288.15, 1e-12);
  EXPECT_EQ(withUnits["flowing"]["Pp"].get<double>(), 5e6);
  EXPECT_NEAR(withUnits["base"]["Pp"].get<double>(), plain["base"]["Pp"].get<double>(), 1e-6);
  EXPECT_NEAR(withUnits["flowing"]["Z"].get<double>(), plain["flowing"]["Z"].get<double>(), 1e-13);

  const auto generic = json("--generic '305.32 K,48.72 bar,0.099,30.069 lbm/lbmole' --T 300 --P 1e6");
  EXPECT_EQ(generic["ideal"]["Pc"].get<double>(), 4872000.0);
  EXPECT_NEAR(generic["ideal"]["Mr"].get<double>(), 30.069, 1e-12);
  EXPECT_EQ(generic["flowing"], json("--generic 305.32,4872000,0.099,30.069 --T 300 --P 1e6")["flowing"]);

  struct Refusal {
    const char* args;
    const char* message;
  };
  const Refusal refusals[] = {
      {"--T '300 psi' --P 1e6", "gas: --T: \"psi\" is not a unit of temperature."},
      {"--T 300 --P 1,5", "gas: --P: \"1,5\" is not a number."},
      {"--T 300 --P '-3 bar'", "gas: --P: the value must be above 0 bar."},
      {"--T 300 --P 1e6 --gcn 0.6,0,51", "RV_pN2: the value must be between 0 and 50 %. (%N2 must be between 0 and 50)"},
      {"--T 300 --P 1e6 --slate C1=1e", "--slate: the fraction of C1 is not a number of 0 or more"},
  };
  for (const Refusal& r : refusals) {
    const CliRun run = Qv4cli(r.args);
    EXPECT_EQ(run.status, 1) << r.args;
    EXPECT_EQ(run.err.rfind(r.message, 0), 0u) << run.err;
  }
}

// The gas options are read by the readers of qv4cli size: each refusal of one is a
// refusal of the other, with the same message.
TEST(GasCommand, GasOptionsAreRefusedAsSizeRefusesThem) {
  const char* const options[] = {
      "--slate C1=0,C2=0",                  // no gas at all, not pure methane
      "--slate C1=0",                       //
      "--slate C1=1e308,C2=1e308",          // fractions whose sum overflows
      "--slate C1=90,C2=10",                // percentages are not mole fractions
      "--slate ''",                         // an empty option is not the default gas
      "--gcn ''",                           //
      "--generic ''",                       //
      "--gcn 5,0,0",                        // gravity beyond the Fluids page's range
      "--gcn 0.6,31,0",                     //
      "--generic 1e308,1e308,1e308,1e308",  // critical values beyond every range
      "--generic 190.6,4.6e6,0.011,0",      // no molar mass
  };
  for (const char* option : options) {
    const CliRun gas = Qv4cli(std::string(option) + " --T 300 --P 1e6");
    const CliRun size = testing::RunCliLine(std::string("size ") + option);
    EXPECT_EQ(gas.status, 1) << option << gas.out;
    EXPECT_EQ(size.status, 1) << option;
    EXPECT_FALSE(gas.err.empty()) << option;
    EXPECT_EQ(gas.err, size.err) << option;
  }
}

TEST(GasCommand, BadInputExitsWithOne) {
  for (const char* args : {"--slate C1=1,XX=2 --T 300 --P 1e6", "--slate C1=abc --T 300 --P 1e6",
                           "--slate C1 --T 300 --P 1e6", "--slate C1=1,C1=2 --T 300 --P 1e6",
                           "--slate C1=-1 --T 300 --P 1e6", "--air --gcn 0.6,0,0 --T 300 --P 1e6",
                           "--gcn 0.6,0 --T 300 --P 1e6", "--generic 1,2,3 --T 300 --P 1e6",
                           "--generic 0,1e6,0.1,20 --T 300 --P 1e6", "--T 300", "--T -1 --P 1e6",
                           "--T nan --P 1e6", "--T 300 --P 1e6 --tbase 250", "--T 300 --P 1e6 --pbase 2e5"})
    EXPECT_EQ(Qv4cli(args).status, 1) << args;
}

}  // namespace
}  // namespace qv4
