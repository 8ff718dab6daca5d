// qv4cli size and candidates, run as the user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_cli.h"

namespace {

using qv4::testing::CliRun;

CliRun Cli(std::initializer_list<std::string> args) { return qv4::testing::RunCli(args); }

nlohmann::json Json(const CliRun& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  return nlohmann::json::parse(run.out);
}

constexpr double kPsi = 6894.757293168361;

TEST(CliSize, AutoSelectionOfTheDefaultJob) {
  const auto j = Json(Cli({"size", "--auto", "--json"}));
  EXPECT_EQ(j["meter"], 8);
  EXPECT_EQ(j["meter_name"], "Korvel T13");
  EXPECT_EQ(j["choice"], "auto");
  EXPECT_EQ(j["range_ok"], true);
  EXPECT_TRUE(j["warnings"].empty());
  EXPECT_EQ(j["regime"], "NormalVelocity");
  EXPECT_DOUBLE_EQ(j["dvals"]["DV_Qb"]["mks"].get<double>(), j["dvals"]["DV_Qbmax"]["mks"].get<double>());
  EXPECT_EQ(j["dvals"]["DV_Qb"]["units"], "ft3/min");
  EXPECT_EQ(j["dvals"].size(), 33u);
  EXPECT_EQ(j["rvals"].size(), 5u);
  ASSERT_EQ(j["capacity"].size(), 4u);
  EXPECT_EQ(j["capacity"][3].size(), 3u);
  EXPECT_FALSE(j["freq"].get<std::string>().empty());
}

TEST(CliSize, OptionsApplyInOrderAsThePagesDo) {
  const auto j = Json(Cli({"size", "--set", "PgMax=100", "--set", "PgMax=50 bar", "--set",
                           "Qbmin=0", "--meter", "13", "--json"}));
  const double patm = j["dvals"]["DV_Patm"]["mks"].get<double>();
  EXPECT_NEAR(j["dvals"]["DV_PgMax"]["mks"].get<double>(), 50e5, 1e-6);
  EXPECT_NEAR(j["dvals"]["DV_Pfmax"]["mks"].get<double>(), 50e5 + patm, 1e-6);
  EXPECT_EQ(j["dvals"]["DV_PgMax"]["units"], "psi");
  EXPECT_EQ(j["choice"], "manual");
  EXPECT_EQ(j["meter"], 13);
  EXPECT_EQ(j["range_ok"], false);
  ASSERT_FALSE(j["warnings"].empty());
  EXPECT_EQ(j["warnings"][0], "Nothing can measure zero flow. ");
}

// Neither a job without a qualifying meter nor one whose gas has no physical density
// passes the range check.
TEST(CliSize, NoQualifyingMeterOrNonPhysicalStateNeverPasses) {
  std::string all;
  for (int m = 0; m <= 38; ++m) all += (m ? "," : "") + std::to_string(m);
  auto j = Json(Cli({"size", "--exclude", all, "--auto", "--json"}));
  EXPECT_EQ(j["meter"], 0);
  EXPECT_EQ(j["auto_found"], false);
  EXPECT_EQ(j["range_ok"], false);
  EXPECT_NE(j["warnings"].dump().find("No meter is selected. "), std::string::npos) << j["warnings"];
  const CliRun text = Cli({"size", "--exclude", all, "--auto"});
  EXPECT_NE(text.out.find("Auto select: no included meter"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("Range check: passed"), std::string::npos);

  j = Json(Cli({"size", "--meter", "8", "--set", "Tf=80 K", "--set", "Pf=100000 pa", "--json"}));
  EXPECT_EQ(j["range_ok"], false);
  EXPECT_NE(j["warnings"].dump().find("no physical density"), std::string::npos) << j["warnings"];
  EXPECT_EQ(j["dvals"]["DV_Rhof"]["valid"], false);
  EXPECT_EQ(j["rvals"]["RV_Zf"]["valid"], false);
}

TEST(CliSize, NumbersCarrySeventeenDigits) {
  const CliRun run = Cli({"size", "--json"});
  // 14.696 psi in Pa is not a short decimal: all 17 digits are written.
  EXPECT_NE(run.out.find("\"mks\":101325.35318040"), std::string::npos) << run.out.substr(0, 400);
}

TEST(CliSize, RefusedEntriesAreErrors) {
  struct Case {
    std::initializer_list<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"size", "--set", "Tbase=40 C"}, "DV_Tbase: the value must be between 0 and 20 C"},
      {{"size", "--set", "PgMin=-5"}, "DV_PgMin: the value must be between 0 and"},
      {{"size", "--set", "Qbmax=12 psi"}, "DV_Qbmax: \"psi\" is not a unit of volume flow"},
      {{"size", "--set", "Qbmax="}, "DV_Qbmax: the field is empty"},
      {{"size", "--set", "Pf=1e9 pa"}, "DV_Pf: the value must be"},
      {{"size", "--fluid", "GasTcPc", "--set", "Tc=1e308"}, "DV_Tc: the value must be"},
      {{"size", "--fluid", "GasTcPc", "--generic", "1e308,1e308,1e308,1e308"}, "DV_Tc: the value must be"},
      {{"size", "--set", "W=1e308"}, "RV_W: the value must be"},
      {{"size", "--slate", "C1=0.5,c1=0.5"}, "--slate: component C1 is given twice"},
      {{"size", "--slate", "C1=90"}, "--slate: the fraction of C1 must be between 0 and 1"},
      {{"size", "--save", ""}, "--save: the file name is empty"},
      {{"candidates", "--load", ""}, "--load: the file name is empty"},
      {{"size", "--set", "Bogus=1"}, "Bogus"},
      {{"size", "--set", "Rhof=1"}, "DV_Rhof is not an input"},
      {{"size", "--gcn", "1.2,0,0"}, "Gas gravity must be between 0.55 and 1.1"},
      {{"size", "--gcn", "0.6,31,0"}, "%CO2 must be between 0 and 30"},
      {{"size", "--meter", "39"}, "--meter"},
      {{"size", "--exclude", "3,x"}, "--exclude"},
      {{"size", "--material", "Gold"}, "Gold"},
      {{"size", "--flange", "ANSI 700"}, "ANSI 700"},
      {{"size", "--fluid", "StmDry"}, "StmDry"},
      {{"size", "--slate", "Xe=0.5"}, "Xe"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(CliSize, Fluids) {
  const auto generic = Json(Cli({"size", "--fluid", "GasTcPc", "--generic",
                                 "305.32 K,48.72 bar,0.099,30.069", "--json"}));
  EXPECT_DOUBLE_EQ(generic["rvals"]["RV_Gr"]["value"].get<double>(), 1.0);
  EXPECT_NEAR(generic["dvals"]["DV_Mr"]["mks"].get<double>(), 30.069, 1e-9);
  EXPECT_NEAR(generic["dvals"]["DV_Tc"]["mks"].get<double>(), 305.32, 1e-9);
  // The critical data alone choose the generic gas: liquid propane is no gas to pass.
  const auto propane = Json(Cli({"size", "--meter", "8", "--generic", "369.83 K,42.48 bar,0.152,44.097", "--set",
                                 "PgMin=10 bar", "--set", "PgMax=20 bar", "--set", "Tfmin=20 C", "--json"}));
  EXPECT_FALSE(propane["range_ok"].get<bool>());
  EXPECT_EQ(propane["findings"][0]["check"], "not a gas");

  const auto gcn = Json(Cli({"size", "--fluid", "GasGCN", "--gcn", "0.7,1.5,2", "--json"}));
  EXPECT_NEAR(gcn["rvals"]["RV_pCO2"]["value"].get<double>(), 0.015, 1e-12);
  EXPECT_NEAR(gcn["rvals"]["RV_Gr"]["value"].get<double>(), 0.7, 0.01);

  const auto slate = Json(Cli({"size", "--fluid", "GasMF", "--slate", "C1=0.9,C2=0.1", "--json"}));
  EXPECT_NEAR(slate["dvals"]["DV_Mr"]["mks"].get<double>(), 0.9 * 16.0425 + 0.1 * 30.069, 0.01);

  const auto air = Json(Cli({"size", "--fluid", "GasAir", "--json"}));
  EXPECT_NEAR(air["dvals"]["DV_Mr"]["mks"].get<double>(), 28.96, 0.02);
}

TEST(CliSize, UltrasonicFamilyAndFlangeRules) {
  const auto sonic = Json(Cli({"size", "--family", "ultrasonic", "--set", "Qbmax=30000", "--auto", "--json"}));
  EXPECT_GE(sonic["meter"].get<int>(), 27);
  EXPECT_EQ(sonic["choice"], "auto");

  const auto approved = Json(Cli({"size", "--crn", "ASMEb313", "--flange", "ANSI 1500", "--meter", "13", "--json"}));
  const auto refused = Json(Cli({"size", "--crn", "ASMEb313", "--flange", "API 6B 2000", "--meter", "13", "--json"}));
  auto hasCrn = [](const nlohmann::json& j) {
    for (const auto& w : j["warnings"]) {
      if (w == "CRN: flange not approved for this meter size. ") return true;
    }
    return false;
  };
  EXPECT_FALSE(hasCrn(approved));
  EXPECT_TRUE(hasCrn(refused));

  // Range alerts silence the window's warning box; the verdict is the same.
  const auto off = Json(Cli({"size", "--set", "Qbmin=0", "--range-alerts", "off", "--auto", "--json"}));
  EXPECT_EQ(off["range_ok"], false);
  EXPECT_EQ(off["checks"], nlohmann::json::array({"zero flow"}));
}

// The verdict covers the whole job: a meter too big for the minimum flow fails in both
// commands, with its finding in full and in a word; a caution leaves the job passed.
TEST(CliSize, VerdictOfTheWholeJob) {
  const auto size = Json(Cli({"size", "--meter", "25", "--set", "Qbmin=200", "--set", "Qbmax=1200", "--json"}));
  EXPECT_EQ(size["range_ok"], false);
  EXPECT_EQ(size["checks"], nlohmann::json::array({"too slow"}));
  ASSERT_EQ(size["findings"].size(), 1u);
  EXPECT_EQ(size["findings"][0]["fails"], true);
  EXPECT_EQ(size["warnings"][0].get<std::string>().rfind("At minimum flow the flow is below the meter's minimum: ", 0), 0u);

  const auto rows = Json(Cli({"candidates", "--set", "Qbmin=200", "--set", "Qbmax=1200", "--json"}));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[24]["meter"], 25);
  EXPECT_EQ(rows[24]["range_ok"], false);
  EXPECT_EQ(rows[24]["checks"], nlohmann::json::array({"too slow"}));

  const CliRun text = Cli({"size", "--meter", "25", "--set", "Qbmin=200", "--set", "Qbmax=1200"});
  EXPECT_NE(text.out.find("Range check: failed: too slow\n  At minimum flow"), std::string::npos) << text.out;

  // 52 actual ft3/min at the thinnest corner: the Korvel T13 in its extended range.
  const auto caution = Json(Cli({"size", "--meter", "8", "--set", "Qbmax=516", "--json"}));
  EXPECT_EQ(caution["range_ok"], true);
  EXPECT_EQ(caution["checks"], nlohmann::json::array({"extended range"}));
  EXPECT_EQ(caution["findings"][0]["fails"], false);
}

TEST(CliSize, PlainTextShowsTheDetails) {
  const CliRun run = Cli({"size", "--auto"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* text : {"Korvel T13", "auto", "Range check: passed", "Frequency", "Rotor speed",
                           "Actual flowrate", "within the meter's normal operating limits"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

TEST(CliCandidates, IncludedMetersOfTheFamilyInOrder) {
  const auto rows = Json(Cli({"candidates", "--exclude", "3,7", "--json"}));
  ASSERT_EQ(rows.size(), 23u);
  int last = 0;
  for (const auto& row : rows) {
    EXPECT_GT(row["meter"].get<int>(), last);
    last = row["meter"].get<int>();
    EXPECT_NE(last, 3);
    EXPECT_DOUBLE_EQ(row["worst_flow"].get<double>(), rows[0]["worst_flow"].get<double>());
  }
  EXPECT_EQ(rows[0]["name"], "Trevo ball bearing");
  // About 41 ACFM worst case: too much for the small meters, fine for the T13.
  const auto rowOf = [&](int meter) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r["meter"] == meter; });
    EXPECT_NE(row, rows.end()) << "no row for meter " << meter;
    return row == rows.end() ? nlohmann::json::object() : *row;
  };
  EXPECT_LT(rowOf(1)["ext_flow"].get<double>(), rowOf(1)["worst_flow"].get<double>());
  EXPECT_EQ(rowOf(8)["range_ok"], true);
  // Too big for the minimum flow (60 std ft3/min at 340 psig is about 2.6 actual).
  const auto t16 = rowOf(13);
  EXPECT_EQ(t16["range_ok"], false);
  EXPECT_EQ(t16["checks"], nlohmann::json::array({"too slow"}));
  EXPECT_NEAR(t16.value("working_pressure", 0.0), 720 * kPsi, 1.0);  // ANSI 300 flanges

  const auto sonic = Json(Cli({"candidates", "--family", "ultrasonic", "--material", "Othr1", "--json"}));
  ASSERT_EQ(sonic.size(), 12u);
  EXPECT_TRUE(sonic[0]["working_pressure"].is_null());
  EXPECT_EQ(sonic[0]["range_ok"], false);

  const CliRun text = Cli({"candidates"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Korvel T23"), std::string::npos);
}

// A meter whose extended range cannot carry the worst-case flow fails, with its reason in
// short words and in full, and the first meter that passes is the automatic choice.
TEST(CliCandidates, ATooSmallMeterFails) {
  const auto rows = Json(Cli({"candidates", "--json"}));
  ASSERT_EQ(rows.size(), 25u);
  const auto& smallest = rows[0];
  ASSERT_LT(smallest["ext_flow"].get<double>(), smallest["worst_flow"].get<double>());
  EXPECT_EQ(smallest["range_ok"], false);
  EXPECT_EQ(smallest["checks"], nlohmann::json::array({"too much velocity"}));
  EXPECT_EQ(smallest["warnings"].size(), 1u);
  EXPECT_GT(smallest["share"].get<double>(), 1.0);
  std::size_t first = 0;
  while (first < rows.size() && !rows[first]["range_ok"].get<bool>()) ++first;
  ASSERT_LT(first, rows.size());
  EXPECT_EQ(rows[first]["meter"], Json(Cli({"size", "--auto", "--json"}))["meter"]);

  const CliRun text = Cli({"candidates"});
  ASSERT_EQ(text.status, 0) << text.err;
  const auto at = text.out.find("\n    1  ");
  ASSERT_NE(at, std::string::npos) << text.out;
  const std::string firstLine = text.out.substr(at + 1, text.out.find('\n', at + 1) - at - 1);
  EXPECT_NE(firstLine.find("too much velocity"), std::string::npos) << text.out;
}

}  // namespace

namespace analysis_files {

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = std::string(QV4_BINARY_DIR) + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A laboratory analysis is the composition --fluid GasMF --slate gives, in every output
// figure; its C6+ goes by the default split or by --c6-split; a sum off 100 % is the
// composition finding; a bad file is refused naming the file and the line.
TEST(CliSize, AnalysisFileSetsTheComposition) {
  const std::string tsv = WriteFile("cli_analysis.tsv", "Component\tmol%\nMethane (CH4)\t88\nEthane\t7\n"
                                                        "Carbon dioxide\t3\nC6+\t2\n");
  const std::string slate = "C1=0.88,C2=0.07,CO2=0.03,nC6=0.0094932,nC7=0.007068,nC8=0.0034388";
  const auto bySlate = Json(Cli({"size", "--fluid", "GasMF", "--slate", slate, "--set", "Qbmax=400", "--json"}));
  EXPECT_EQ(Json(Cli({"size", "--analysis", tsv, "--set", "Qbmax=400", "--json"})), bySlate);
  const auto evenSplit = Json(Cli({"size", "--fluid", "GasMF", "--slate",
                                   "C1=0.88,C2=0.07,CO2=0.03,nC6=0.01,nC7=0.005,nC8=0.005", "--json"}));
  EXPECT_EQ(Json(Cli({"size", "--c6-split", "50,25,25", "--analysis", tsv, "--json"})), evenSplit);

  const std::string shortSum = WriteFile("cli_analysis_short.csv", "C1,97\nC2,2\n");
  const auto off = Json(Cli({"size", "--analysis", shortSum, "--json"}));
  EXPECT_EQ(off["checks"], nlohmann::json::array({"composition"}));

  const std::string bad = WriteFile("cli_analysis_bad.csv", "C1,90\nC2,5\nethane (C2H6),5\n");
  for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"size", "--analysis", bad}, "--analysis: " + bad + ", line 3: C2 is given again (first on line 2)"},
           {{"size", "--analysis", bad + ".missing"}, "--analysis: " + bad + ".missing: the file cannot be read"},
           {{"size", "--c6-split", "1,2", "--analysis", tsv}, "--c6-split: the C6+ split needs three shares"}}) {
    std::string line;
    for (const std::string& a : args) line += " " + qv4::testing::ShellQuote(a);
    const CliRun run = qv4::testing::RunCliLine(line);
    EXPECT_EQ(run.status, 1) << message;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  for (const std::string& path : {tsv, shortSum, bad}) std::remove(path.c_str());
}

}  // namespace analysis_files
