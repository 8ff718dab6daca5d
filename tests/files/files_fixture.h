// Shared fixture of the file tests: the program's start-up once, default preferences
// and a new job before every test, and a scratch folder for written files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sizing/prefs.h"
#include "sizing/sizing_state.h"

namespace qv4::testing {

class FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitSizing();
    SetDefaultPrefs();
    ASSERT_TRUE(uDVsetValStrTempUnits("F", "60.0", Job().DV_Tbase));
    ASSERT_TRUE(uDVsetValStrTempUnits("psi", "14.696", Job().DV_Pbase));
    ASSERT_TRUE(uDVsetValStrTempUnits("psi", "14.696", Job().DV_Patm));
    Job().crn = CRN::ASMEnone;
    NewJob(Job());
    folder_ = std::filesystem::path(QV4_BINARY_DIR) / "files-test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      lines.push_back(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
  }
  // Compares with a golden file (a path from the source root) line by line;
  // QV4_UPDATE_GOLDEN=1 rewrites it.
  static void ExpectGolden(const std::string& text, const std::string& golden) {
    const std::string path = std::string(QV4_SOURCE_DIR) + "/" + golden;
    if (std::getenv("QV4_UPDATE_GOLDEN")) WriteAll(path, text);
    const std::vector<std::string> expected = Lines(ReadAll(path));
    const std::vector<std::string> actual = Lines(text);
    ASSERT_FALSE(expected.empty()) << path;
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
      EXPECT_EQ(actual[i], expected[i]) << golden << " line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size()) << golden;
  }

  std::filesystem::path folder_;
};

}  // namespace qv4::testing
