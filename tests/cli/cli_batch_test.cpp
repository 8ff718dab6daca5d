// qv4cli batch, run as the user runs it: a request of good and bad rows of every column
// kind, each good row checked against `qv4cli size` of the same row alone, the same
// results on one thread and on two, tags made safe and repeated, and the exit status.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace {

namespace fs = std::filesystem;
using qv4::testing::CliRun;
using qv4::testing::RunCliLine;
using qv4::testing::ShellQuote;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A folder of its own for each test, removed afterwards.
class CliBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(QV4_BINARY_DIR) / ("batch_test." + std::to_string(getpid()) + "." +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliRun Batch(const std::string& request, const std::string& out, const std::string& more = "") {
    Write(dir_ / "request.csv", request);
    return RunCliLine("batch " + ShellQuote((dir_ / "request.csv").string()) + " --out " +
                      ShellQuote((dir_ / out).string()) + " " + more);
  }
  nlohmann::json Summary(const std::string& out) { return nlohmann::json::parse(Read(dir_ / out / "summary.json")); }

  fs::path dir_;
};

constexpr const char* kHeader =
    "tag,End User,FLUID,C1,C2,C3,CO2,N2,gravity,tc [K],pc [bar],omega,mr,analysis,family,meter,flange,material,"
    "schedule,Qbmin [std m3/h],Qbmax [std m3/h],PgMin [bar],PgMax [bar],Tfmin [C],Tfmax [C],notes\n";

// A good row and the `qv4cli size` options that give the same job alone.
struct GoodRow {
  const char* cells;
  const char* size;  // @DIR@: the test's folder
};
const GoodRow kGood[] = {
    {"MF-1,,GasMF,90,5,2,1,2,,,,,,,turbine,,ANSI 600,SS316US,,100,2000,20,40,0,40,",
     "--fluid GasMF --slate C1=0.9,C2=0.05,C3=0.02,CO2=0.01,N2=0.02 --family turbine --flange 'ANSI 600' "
     "--material SS316US --set 'PgMin=20 bar' --set 'PgMax=40 bar' --set 'Tfmin=0 C' --set 'Tfmax=40 C' "
     "--set 'Qbmin=100 m3/hr' --set 'Qbmax=2000 m3/hr' --auto"},
    {"GCN-1,,GasGCN,,,,1.5,2,0.62,,,,,,ultrasonic,,,,Sch80,500,20000,30,60,-10,50,",
     "--fluid GasGCN --set Gr=0.62 --set pCO2=1.5 --set pN2=2 --family ultrasonic --schedule Sch80 "
     "--set 'PgMin=30 bar' --set 'PgMax=60 bar' --set 'Tfmin=-10 C' --set 'Tfmax=50 C' "
     "--set 'Qbmin=500 m3/hr' --set 'Qbmax=20000 m3/hr' --auto"},
    {"TC-1,,GasTcPc,,,,,,,305.3,48.7,0.099,30.07,,,13,,,,50,\"300 ft3/min\",10,600 psi,,,",
     "--fluid GasTcPc --set 'Tc=305.3 K' --set 'Pc=48.7 bar' --set Mr=30.07 --set W=0.099 "
     "--set 'PgMin=10 bar' --set 'PgMax=600 psi' --set 'Qbmin=50 m3/hr' --set 'Qbmax=300 ft3/min' --meter 13"},
    {"AIR-1,,GasAir,,,,,,,,,,,,,,,,,,,,,,,", "--fluid GasAir --auto"},
    {"MF-2,,,0.95,0.05,,,,,,,,,,,,,,,,,,,,,", "--slate C1=0.95,C2=0.05 --auto"},
    {"MF-3,,,,,,,,,,,,,lab.txt,turbine,,ANSI 600,SS316US,,100,2000,20,40,0,40,",
     "--analysis @DIR@/lab.txt --family turbine --flange 'ANSI 600' "
     "--material SS316US --set 'PgMin=20 bar' --set 'PgMax=40 bar' --set 'Tfmin=0 C' --set 'Tfmax=40 C' "
     "--set 'Qbmin=100 m3/hr' --set 'Qbmax=2000 m3/hr' --auto"},
};

// A bad row: the column its error names and part of why.
struct BadRow {
  const char* cells;
  const char* column;
  const char* why;
};
const BadRow kBad[] = {
    {"B-fluid,,GasXX,,,,,,,,,,,,,,,,,,,,,,,", "FLUID", "is not one of GasGCN"},
    {"B-amount,,,abc,,,,,,,,,,,,,,,,,,,,,,", "C1", "is not an amount"},
    {"B-sum,,,50,,,,,,,,,,,,,,,,,,,,,,", "C1", "sums to 50"},
    {"B-unit,,,,,,,,,,,,,,,,,,,,200 psi,,,,,", "Qbmax [std m3/h]", "is not a unit of volume flowrate"},
    {"B-range,,,,,,,,,,,,,,,,,,,,,,-5,,,", "PgMax [bar]", "must be between"},
    {"B-family,,,,,,,,,,,,,,rotary,,,,,,,,,,,", "family", "is not turbine or ultrasonic"},
    {"B-meter,,,,,,,,,,,,,,,99,,,,,,,,,,", "meter", "is not a meter number"},
    {"B-flange,,,,,,,,,,,,,,,,ANSI 7,,,,,,,,,", "flange", "unknown flange class"},
    {"B-material,,,,,,,,,,,,,,,,,Wood,,,,,,,,", "material", "unknown material"},
    {"B-schedule,,,,,,,,,,,,,,,,,,Sch7,,,,,,,", "schedule", "unknown schedule"},
    {"B-gravity,,GasGCN,,,,,,2,,,,,,,,,,,,,,,,,", "gravity", "between 0.55 and 1.1"},
    {"B-method,,GasMF,,,,,,0.6,,,,,,,,,,,,,,,,,", "gravity", "for fluid GasGCN"},
    {"B-generic,,GasMF,,,,,,,300,,,,,,,,,,,,,,,,", "tc [K]", "for fluid GasTcPc"},
    {"B-analysis,,,,,,,,,,,,,missing.txt,,,,,,,,,,,,", "analysis", "missing.txt"},
    {"B-both,,,0.9,,,,,,,,,,lab.txt,,,,,,,,,,,,", "analysis", "both as an analysis and in component columns"},
    {"B-nothing,,,,,,,,,,,,,,,,,,,,0,,,,,", "", "sizing is not possible"},
    {",,,,,,,,,,,,,,,,,,,,,,,,,", "tag", "a tag is needed"},
    {"MF-1,,,,,,,,,,,,,,,,,,,,,,,,,", "tag", "which row 1 (line 2) already uses"},
    {"short,row", "", "the row has 2 cells"},
};

std::string Request() {
  std::string text = kHeader;
  for (const GoodRow& row : kGood) text += std::string(row.cells) + "\r\n";
  for (const BadRow& row : kBad) text += std::string(row.cells) + "\n";
  return text;
}

TEST_F(CliBatch, EveryRowAsSizeGivesItAloneAndBadRowsNameTheirColumn) {
  Write(dir_ / "lab.txt", "Component  mol%\nMethane 90\nEthane 5\nPropane 2\nCarbon dioxide 1\nNitrogen 2\n");
  const CliRun run = Batch(Request(), "one", "--jobs 1");
  EXPECT_EQ(run.status, 1) << run.err;
  const nlohmann::json summary = Summary("one");
  ASSERT_EQ(summary.size(), std::size(kGood) + std::size(kBad));
  int index = 0;
  for (const GoodRow& good : kGood) {
    const nlohmann::json& row = summary[index++];
    SCOPED_TRACE(good.cells);
    ASSERT_NE(row["verdict"], "error") << row["error"];
    EXPECT_EQ(row["line"], index + 1);
    const std::string saved = (dir_ / "alone.QV4size").string();
    std::string options = good.size;
    if (const std::size_t at = options.find("@DIR@"); at != std::string::npos) options.replace(at, 5, dir_.string());
    const CliRun alone = RunCliLine("size " + options + " --json --save " + ShellQuote(saved));
    ASSERT_EQ(alone.status, 0) << alone.err;
    const nlohmann::json j = nlohmann::json::parse(alone.out);
    EXPECT_EQ(row["meter"], j["meter"]);
    std::vector<std::string> checks;
    for (const auto& f : row["findings"]) checks.push_back(f["check"]);
    EXPECT_EQ(nlohmann::json(checks), j["checks"]);
    EXPECT_EQ(row["verdict"] == "failed", j["range_ok"] == false);
    // size has no tag option: the alone job keeps the new job's tag number.
    std::string expected = Read(saved);
    const std::string newTag = "strTagNum,0-0-0\r\n";
    ASSERT_NE(expected.find(newTag), std::string::npos);
    expected.replace(expected.find(newTag), newTag.size(), "strTagNum," + row["tag"].get<std::string>() + "\r\n");
    EXPECT_TRUE(Read(dir_ / "one" / row["file"].get<std::string>()) == expected) << "the sizing files differ";
  }
  for (const BadRow& bad : kBad) {
    const nlohmann::json& row = summary[index++];
    SCOPED_TRACE(bad.cells);
    EXPECT_EQ(row["verdict"], "error");
    const std::string error = row["error"];
    EXPECT_NE(error.find("row " + std::to_string(index)), std::string::npos) << error;
    if (*bad.column) {
      EXPECT_NE(error.find(std::string("column \"") + bad.column + "\""), std::string::npos) << error;
    }
    EXPECT_NE(error.find(bad.why), std::string::npos) << error;
    EXPECT_NE(run.err.find(error), std::string::npos);
    EXPECT_TRUE(row["file"].is_null());
  }
  // The CSV summary holds the same rows; nothing is written for a bad row.
  const std::string csv = Read(dir_ / "one" / "summary.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(summary.size() + 1));
  EXPECT_FALSE(fs::exists(dir_ / "one" / "B-fluid.QV4size"));

  // Two threads give the same files and the same summary.
  const CliRun two = Batch(Request(), "two", "--jobs 2");
  EXPECT_EQ(two.status, 1);
  EXPECT_EQ(two.err, run.err);
  for (const auto& entry : fs::directory_iterator(dir_ / "one")) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(Read(entry.path()) == Read(dir_ / "two" / entry.path().filename()));
  }
}

TEST_F(CliBatch, TagsBecomeSafeFileNamesAndAClashIsTheLaterRowsError) {
  struct Case {
    const char* tag;
    const char* file;  // nullptr: the row is refused
  };
  const Case cases[] = {
      {"FT/101 A", "FT_101_A.QV4size"}, {"..hidden", "hidden.QV4size"}, {"\"a,b\"", "a_b.QV4size"},
      {"A_B", nullptr},  // "a,b" already gives a_b, whatever the case
      {"  ", nullptr},   {"Zähler", "Z__hler.QV4size"},
  };
  std::string request = "Tag,Quote\n";
  for (const Case& c : cases) request += std::string(c.tag) + ",Q-1\n";
  const CliRun run = Batch(request, "out");
  EXPECT_EQ(run.status, 1);
  const nlohmann::json summary = Summary("out");
  ASSERT_EQ(summary.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].tag);
    if (cases[i].file) {
      EXPECT_EQ(summary[i]["file"], cases[i].file);
      EXPECT_TRUE(fs::exists(dir_ / "out" / cases[i].file));
    } else {
      EXPECT_EQ(summary[i]["verdict"], "error");
      EXPECT_NE(summary[i]["error"].get<std::string>().find("column \"Tag\""), std::string::npos);
    }
  }
}

TEST_F(CliBatch, TheTemplateIsARequestAndAllGoodRowsExitZero) {
  const CliRun shown = RunCliLine("batch --template");
  ASSERT_EQ(shown.status, 0);
  const CliRun run = Batch(shown.out + "T-1,Acme,Plant 4,Q-17,GasMF,90,5,2,1,2,,turbine,,ANSI 600,SS316US,100,2000,20,40,0,40,\"a note, \"\"quoted\"\"\nover two lines\"\n", "out");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no progress line when standard error is not a terminal
  const std::string file = Read(dir_ / "out" / "T-1.QV4size");
  for (const char* text : {"Acme", "Plant 4", "Q-17", "over two lines"}) EXPECT_NE(file.find(text), std::string::npos) << text;
  EXPECT_EQ(Summary("out")[0]["verdict"], "failed");  // too slow: the minimum is below the meter's
}

TEST_F(CliBatch, ARequestThatCannotBeReadIsRefusedWhole) {
  const std::pair<const char*, const char*> cases[] = {
      {"tag,Qbmn\nA,1\n", "line 1: \"Qbmn\" is not a column"},
      {"tag,C1,c1\nA,1,1\n", "\"c1\" names the same column as \"C1\""},
      {"C1\n1\n", "no tag column"},
      {"tag,notes\nA,\"open\n", "line 2: a quoted cell is not closed"},
      {"", "the request is empty"},
  };
  for (const auto& [request, problem] : cases) {
    const CliRun run = Batch(request, "out");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(problem), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "out" / "summary.csv"));
  }
}

}  // namespace
