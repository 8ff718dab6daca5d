// Shared fixture of the file tests: the program's start-up once, default preferences
// and a new job before every test, and a scratch folder for written files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

  std::filesystem::path folder_;
};

}  // namespace qv4::testing
