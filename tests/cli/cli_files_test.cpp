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

}  // namespace
