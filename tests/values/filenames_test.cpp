#include "values/filenames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <string>

#include "values/internal_error.h"

namespace qv4 {
namespace {

// Points the folders at a private place and puts the environment back afterwards.
class FileNames : public testing::Test {
protected:
  void SetUp() override {
    for (auto& [name, value] : saved_)
      if (const char* v = std::getenv(name)) value = v;
    root_ = std::filesystem::temp_directory_path() / ("qv4-fnames-" + std::to_string(getpid()));
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(root_);
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
  }
  std::filesystem::path root_;
  std::pair<const char*, std::optional<std::string>> saved_[3] = {
      {"XDG_CONFIG_HOME", {}}, {"HOME", {}}, {"TMPDIR", {}}};
};

TEST_F(FileNames, AppDataFilesLiveInTheConfigFolder) {
  const std::string folder = root_.string() + "/QV4/";
  EXPECT_EQ(MakeAppDataFspec("QV4config", "UPref"), folder + "UPref.QV4config");
  EXPECT_EQ(MakeAppDataFspec(".QV4config", "WPref"), folder + "WPref.QV4config");
  EXPECT_EQ(MakeSystemFspec(kAppDataFolder, "", "notes"), folder + "notes");
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  setenv("HOME", root_.c_str(), 1);
  EXPECT_EQ(MakeAppDataFspec("x", "y"), root_.string() + "/.config/QV4/y.x");
}

TEST_F(FileNames, NamesNeverLeaveTheirFolder) {
  const std::string folder = root_.string() + "/QV4/";
  const std::pair<const char*, const char*> names[] = {
      {"a\"b*c/d:e<f>g?h\\i|j", "abcdefghij"}, {"../../etc/passwd", "etcpasswd"},
      {"..", ""}, {".hidden", "hidden"}, {"a..b", "a.b"}, {"tab\there", "tabhere"},
  };
  for (auto [name, kept] : names)
    EXPECT_EQ(MakeAppDataFspec("", name), folder + kept) << name;
  EXPECT_EQ(MakeAppDataFspec("../x", "n"), folder + "n.x");
}

TEST_F(FileNames, UnknownSelectorIsAnInternalError) {
  try {
    MakeSystemFspec(5, "txt", "a");
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_STREQ(e.what(), "FE.MakeSystemFspec() invalid selector");
  }
}

TEST_F(FileNames, FolderIsCreatedWhenFirstWritten) {
  const std::string fspec = MakeAppDataFspec("QV4config", "UPref");
  EXPECT_FALSE(std::filesystem::exists(root_ / "QV4"));
  EXPECT_TRUE(MakeFolderFor(fspec));
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "QV4"));
  EXPECT_TRUE(MakeFolderFor(fspec));  // already there
}

TEST_F(FileNames, ProgramAndTemporaryFolders) {
  const std::string program = ProgramFolder();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(program));
  EXPECT_EQ(MakeProgramFspec("chm", "QV4"), program + "QV4.chm");
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(MakeTempFspec("txt", "report"), "/var/tmp/report.txt");
  unsetenv("TMPDIR");
  EXPECT_EQ(TempFolder(), "/tmp/");
}

TEST(Extensions, ChangeAndCompare) {
  const std::tuple<const char*, const char*, const char*> changes[] = {
      {"/a/job.QV4size", "csv", "/a/job.csv"}, {"/a/job", ".bmp", "/a/job.bmp"},
      {"/a.d/job", "txt", "/a.d/job.txt"},     {"job.old.QV4size", "", "job.old"},
  };
  for (auto [in, ext, out] : changes) {
    std::string s = in;
    ChangeExtension(ext, s);
    EXPECT_EQ(s, out) << in;
  }
  EXPECT_TRUE(HasExtension("QV4size", "/a/job.QV4size"));
  EXPECT_TRUE(HasExtension(".QV4size", "job.QV4size"));
  EXPECT_FALSE(HasExtension("QV4size", "job.qv4"));
  EXPECT_FALSE(HasExtension("d", "/a.d/job"));
  EXPECT_TRUE(HasExtension("", "/a.d/job"));
}

}  // namespace
}  // namespace qv4
