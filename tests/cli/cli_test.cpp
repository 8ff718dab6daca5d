// Runs the built qv4cli and checks its output and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "run_cli.h"

namespace {

using Outcome = qv4::testing::CliRun;
using qv4::testing::RunCli;

class QvCli : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(QV4_BINARY_DIR "/qv4cli")) GTEST_FAIL() << "build the qv4cli target first";
  }
};

TEST_F(QvCli, ConvertPrintsAsTheUnitsPage) {
  const struct {
    std::initializer_list<std::string> args;
    const char* out;
  } cases[] = {
      {{"convert", "14.696", "psi", "kpa"}, "101.325353\n"},
      {{"convert", "212", "F", "C"}, "100.0\n"},
      {{"convert", "-40", "C", "F"}, "-40.0\n"},
      {{"convert", "2*7.5", "ft3/min", "cfm"}, "15.0\n"},
      {{"convert", "1", "lbm / ft3", "kg/m3"}, "16.018463\n"},  // blanks are removed first
      {{"convert", "1", "psi", "kpa", "--exact"}, "6.8947572931683609E+000\n"},
      {{"convert", "5", "xyz", "xyz"}, "5.0\n"},
  };
  for (const auto& c : cases) {
    const Outcome got = RunCli(c.args);
    EXPECT_EQ(got.status, 0) << *(c.args.begin() + 1) << got.err;
    EXPECT_EQ(got.out, c.out) << *(c.args.begin() + 1);
  }
}

TEST_F(QvCli, ConvertFailuresGoToStderrWithStatus1) {
  const struct {
    std::initializer_list<std::string> args;
    const char* err;
  } cases[] = {
      {{"convert", "1", "psi", "ft"}, "conversion failed: dimension error |\n"},
      {{"convert", "1", "PSI", "kpa"}, "conversion failed: undefined unit |\n"},
      {{"convert", "1", "m/s/s", "m/s2"}, "conversion failed: syntax error |\n"},
      {{"convert", "2**3", "psi", "kpa"}, "Syntax error in expression or number.\n"},
      {{"convert", "1", "(m", "m"}, "conversion failed: syntax error |\n"},
      {{"convert", "1e308", "psi", "pa"}, "the converted value is too large to be written as a number\n"},
  };
  for (const auto& c : cases) {
    const Outcome got = RunCli(c.args);
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, c.err);
  }
}

TEST_F(QvCli, EvalPrintsValueOrErrorText) {
  Outcome got = RunCli({"eval", "2*(14.7+3)^2/SQRT(4)"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "313.29\n");
  got = RunCli({"eval", "1/3", "--exact"});
  EXPECT_EQ(got.out, "3.3333333333333331E-001\n");
  got = RunCli({"eval", "(1+2"});
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.err, "Parentheses do not ballance.\n");
}

TEST_F(QvCli, UnitsListsGroupsAndFilters) {
  Outcome got = RunCli({"units"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out.rfind("------Mass -----------------\t\n", 0), 0u);
  EXPECT_NE(got.out.find("\napi   [Formulaic]\tAPI gravity\n"), std::string::npos);
  EXPECT_NE(got.out.find("\n------ Expressions ---------\t\n+\tAddition\n"), std::string::npos);
  EXPECT_EQ(got.out.find("lphk"), std::string::npos);

  got = RunCli({"units", "temperature"});
  EXPECT_EQ(got.out,
            "------Temperature ----------\t\n"
            "F\tFarenheit degree\nR\tRankine degree\nC\tCelsius degree\nK\tKelvin degree\n");

  got = RunCli({"units", "nothing-like-this"});
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.out, "");
}

TEST_F(QvCli, EveryLevelHasHelp) {
  for (const char* command : {"convert", "eval", "units"}) {
    const Outcome got = RunCli({command, "--help"});
    EXPECT_EQ(got.status, 0) << command;
    EXPECT_NE(got.out.find("Usage:"), std::string::npos) << command;
  }
  const Outcome top = RunCli({"--help"});
  EXPECT_NE(top.out.find("convert"), std::string::npos);
}

}  // namespace
