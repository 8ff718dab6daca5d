// The page header of the printed report by device type, and the temporary files handed
// to the print program: their names, their owner-only creation, and that no existing
// file or link is ever written through.
#include "report/print_files.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <regex>

#include "sizing/catalogue.h"
#include "tests/files/files_fixture.h"
#include "tests/sizing/meters.h"

namespace qv4::testing {
namespace {

using PrintFilesTest = FilesTest;

TEST_F(PrintFilesTest, HeaderNamesTheDeviceTypeOfTheCurrentMeter) {
  const struct {
    cMeter meter;
    std::string_view header;
  } cases[] = {
      {kNoMeter, "Turbine meter "},
      {kNoSonic, "Sonic meter "},  // a placeholder follows its own device type
      {meters::kT13, "Turbine meter "},
      {meters::kUlmar12, "Sonic meter "},
  };
  for (const auto& c : cases) {
    SetMeter(Job(), c.meter);
    EXPECT_EQ(PrintHeaderText(Job()), c.header) << GetMeterSpec(c.meter).name;
  }
  EXPECT_EQ(PrintHeaderText(2), "INVALID METER ");
}

mode_t Permissions(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST_F(PrintFilesTest, NamesTheTextAndPictureFilesByThreadAndCounter) {
  const std::optional<std::string> text = WriteTempFile(folder_.string(), ".TMP", "report\r\n");
  const std::optional<std::string> picture = WriteTempFile(folder_.string() + "/", ".bmp", "BM");
  ASSERT_TRUE(text && picture);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(*text, m, std::regex(".*/~([0-9]{1,4})-0\\.TMP")));
  EXPECT_EQ(*picture, Path("~" + m[1].str() + "-1.bmp"));  // the next counter, as its .TMP is taken
  EXPECT_EQ(ReadAll(*text), "report\r\n");
  EXPECT_EQ(ReadAll(*picture), "BM");
  EXPECT_EQ(Permissions(*text), 0600u);
  EXPECT_EQ(Permissions(*picture), 0600u);
}

TEST_F(PrintFilesTest, NeverWritesThroughAnExistingFileOrLink) {
  const std::string probe = WriteTempFile(folder_.string(), ".TMP", "").value();
  const std::string stem = probe.substr(0, probe.size() - std::string("0.TMP").size());
  std::filesystem::remove(probe);
  const std::string victim = Path("victim");
  WriteAll(victim, "keep");
  std::filesystem::create_symlink(victim, stem + "0.TMP");
  std::filesystem::create_symlink(Path("nowhere"), stem + "1.TMP");  // a dangling link
  std::filesystem::create_symlink(victim, stem + "3.bmp");

  EXPECT_EQ(WriteTempFile(folder_.string(), ".TMP", "new"), stem + "2.TMP");
  EXPECT_EQ(WriteTempFile(folder_.string(), ".bmp", "new"), stem + "4.bmp");  // 3.TMP is free but 3.bmp a link
  EXPECT_EQ(ReadAll(victim), "keep");
  EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));
}

TEST_F(PrintFilesTest, AFolderThatTakesNoFileGivesNothing) {
  EXPECT_FALSE(WriteTempFile(Path("no such folder"), ".TMP", "x"));
}

// A file that cannot be written in full (here the file-size limit, as a full disk would)
// gives nothing and leaves nothing behind.
TEST_F(PrintFilesTest, AFileThatCannotBeWrittenInFullGivesNothing) {
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 16;
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::optional<std::string> written = WriteTempFile(folder_.string(), ".TMP", std::string(4096, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(written);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

}  // namespace
}  // namespace qv4::testing
