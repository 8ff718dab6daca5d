// qv4cli new and the file options of qv4cli size, run as the user runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run_cli.h"

namespace {

using qv4::testing::CliRun;

CliRun Cli(const std::string& args) { return qv4::testing::RunCliLine(args); }

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Empty for equal texts, else the line where they first differ, before and after.
std::string FirstDifference(const std::string& before, const std::string& after) {
  if (before == after) return "";
  std::size_t at = 0;
  while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
  const std::size_t start = before.rfind('\n', at) == std::string::npos ? 0 : before.rfind('\n', at) + 1;
  auto line = [start](const std::string& text) { return text.substr(start, text.find('\r', start) - start); };
  return "\"" + line(before) + "\" became \"" + line(after) + "\"";
}

TEST(CliFiles, NewLoadSaveReportCsvAndName) {
  const auto dir = std::filesystem::path(QV4_BINARY_DIR) / ("cli_files_test." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string d = dir.string() + "/";
  ASSERT_EQ(Cli("new " + d + "new.QV4size").status, 0);
  EXPECT_EQ(ReadAll(d + "new.QV4size").rfind("a\r\nSTRINGS\r\n", 0), 0u);

  const CliRun run = Cli("size --load " + d + "new.QV4size --set 'Qbmax=500 ft3/min' --auto --save " + d +
                      "b.QV4size --report " + d + "r.txt --csv " + d + "r.csv --name");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("TM_nameofcompany_wherethedevicewillbe_\n"), std::string::npos);
  const std::string saved = ReadAll(d + "b.QV4size");
  EXPECT_NE(saved.find("\r\nRevision,0\r\n"), std::string::npos);
  EXPECT_NE(saved.find(",autoSelected,"), std::string::npos);
  EXPECT_NE(ReadAll(d + "r.txt").find("            Operating envelope - see next page \r\n"), std::string::npos);
  const std::string csv = ReadAll(d + "r.csv");
  EXPECT_NE(csv.find(",Operating envelope - see:,TM_nameofcompany_wherethedevicewillbe__"), std::string::npos);
  EXPECT_NE(csv.find(".bmp\r\n"), std::string::npos);

  // Loading first, then the options: the saved maximum flow comes back.
  const CliRun again = Cli("size --load " + d + "b.QV4size --save " + d + "c.QV4size");
  ASSERT_EQ(again.status, 0);
  EXPECT_NE(ReadAll(d + "c.QV4size").find("\r\nRevision,0\r\n"), std::string::npos);
  EXPECT_NE(ReadAll(d + "c.QV4size").find("\r\nDV_Qbmax,2.3597372"), std::string::npos);

  std::ofstream(d + "foreign.QV4size") << "b\r\n";
  EXPECT_EQ(Cli("size --load " + d + "foreign.QV4size").status, 1);
  EXPECT_EQ(Cli("size --prefs " + d + "foreign.QV4size").status, 1);
  std::filesystem::remove_all(dir);
}

class CliFileErrors : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::path(QV4_BINARY_DIR) / ("cli_file_errors." + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    d_ = dir_.string() + "/";
    ASSERT_EQ(Cli("new " + d_ + "job.QV4size").status, 0);
    job_ = ReadAll(d_ + "job.QV4size");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(d_ + name, std::ios::binary) << text;
    return d_ + name;
  }
  std::filesystem::path dir_;
  std::string d_, job_;
};

// A damaged or foreign file is bad input: exit 1, the file, the line and what was
// wrong, and "please check software version" only where the file names another version.
TEST_F(CliFileErrors, DamagedFilesExitWithOneAndSayWhere) {
  std::string damaged = job_;
  damaged.replace(damaged.find("DV_Tc,") + 6, 1, "x");
  const std::string path = Write("damaged.QV4size", damaged);
  CliRun run = Cli("size --load " + path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("Error loading file\n\"" + path + "\", line ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(", DV_Tc: field 1 "), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Internal Error"), std::string::npos);

  std::string newer = damaged;
  newer.replace(newer.find("Version,4.0.4.3"), 15, "Version,5.0.0.0");
  run = Cli("candidates --load " + Write("newer.QV4size", newer));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("Error loading file - please check software version\n", 0), 0u) << run.err;

  run = Cli("size --load " + Write("truncated.QV4size", job_.substr(0, job_.find("DVALS"))));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the file ends before the DVALS section"), std::string::npos) << run.err;

  // A preference file whose reference pressure is not a number is refused by name.
  std::string prefs(920, '\0');
  prefs[0] = 'a';
  run = Cli("size --prefs " + Write("UPref.QV4config", prefs));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("base temperature 0 K"), std::string::npos) << run.err;
}

// Every write failure names its path and the reason and exits 1, and does not stop
// the other writes asked for.
TEST_F(CliFileErrors, WriteFailuresNameThePathAndTheOthersGoOn) {
  // A folder that is a file, and one that does not exist.
  const CliRun run = Cli("size --report " + d_ + "job.QV4size/r.txt --csv " + d_ + "missing/r.csv --save " + d_ +
                         "saved.QV4size --name");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write \"" + d_ + "job.QV4size/r.txt\": Not a directory"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("cannot write \"" + d_ + "missing/r.csv\": No such file or directory"), std::string::npos)
      << run.err;
  EXPECT_TRUE(std::filesystem::exists(d_ + "saved.QV4size"));
  EXPECT_NE(run.out.find("TM_nameofcompany_"), std::string::npos);
}

TEST_F(CliFileErrors, CandidatesTakeTheFileOptionsAndKeepTheMeter) {
  const CliRun run = Cli("candidates --load " + d_ + "job.QV4size --save " + d_ + "after.QV4size --json");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string after = ReadAll(d_ + "after.QV4size");
  EXPECT_NE(after.find("enum_val,GasMF,notSelected,MT14,"), std::string::npos);
}

// A file this program wrote, loaded and saved again without a change, is the same file
// byte for byte: for a new job and for jobs of every fluid and both meter families,
// saved before and after a sizing.
TEST_F(CliFileErrors, LoadThenSaveGivesTheSameBytes) {
  const std::string ranges = "--set 'Qbmin=60 ft3/min' --set 'Qbmax=400 ft3/min' --set 'PgMax=340 psi' ";
  const std::pair<const char*, std::string> jobs[] = {
      {"new", ""},  // the fixture's job.QV4size
      {"composition", "size --fluid GasMF --slate C1=0.9,C2=0.06,CO2=0.04 --save "},
      {"gravity auto", "size --fluid GasGCN --gcn 0.6,1,2 " + ranges + "--auto --save "},
      {"air", "size --fluid GasAir " + ranges + "--save "},
      {"air auto", "size --fluid GasAir " + ranges + "--auto --save "},
      {"generic auto", "size --fluid GasTcPc --generic '190.6 K,667 psi,0.011,16.04' " + ranges + "--auto --save "},
      {"ultrasonic auto", "size --family ultrasonic --set 'Qbmax=40000 ft3/min' --auto --save "},
      {"manual", "size --meter 12 --set 'Tf=20 C' --save "},
  };
  for (const auto& [name, command] : jobs) {
    SCOPED_TRACE(name);
    const std::string first = d_ + "first.QV4size", second = d_ + "second.QV4size";
    if (command.empty()) {
      std::filesystem::copy_file(d_ + "job.QV4size", first, std::filesystem::copy_options::overwrite_existing);
    } else {
      const CliRun made = Cli(command + first);
      ASSERT_EQ(made.status, 0) << made.err;
    }
    const CliRun again = Cli("size --load " + first + " --save " + second);
    ASSERT_EQ(again.status, 0) << again.err;
    const std::string before = ReadAll(first);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(FirstDifference(before, ReadAll(second)), "");
  }
}


}  // namespace
