// Papyrant's command line: the marker arguments as QV4 passes them and as a shell splits
// them, and the options for scripts.
#include "printer/command_line.h"
#include "tests/printer/qstring_print.h"

#include <gtest/gtest.h>

namespace papyrant {
namespace {

struct MarkerCase {
  const char* name;
  QStringList arguments;
  std::optional<PrintRequest> expected;
};

TEST(PapyrantCommandLine, CutsTheMarkerArgumentsIntoFilesAndHeader) {
  const MarkerCase cases[] = {
      {"as QV4 passes them, header trimmed",
       {"/f-/tmp/~12-0.TMP", "/f-/tmp/~12-1.bmp", "/h-Sonic meter "},
       PrintRequest{"/tmp/~12-0.TMP", "/tmp/~12-1.bmp", "Sonic meter"}},
      {"paths with blanks split by a shell",
       {"/f-/tmp/my", "report.TMP", "/f-/tmp/the", "picture.bmp", "/h-", "Turbine", "meter", " "},
       PrintRequest{"/tmp/my report.TMP", "/tmp/the picture.bmp", "Turbine meter"}},
      {"one argument holding the whole line",
       {"/f- a b.txt  /f-c.bmp /h-  INVALID METER  "},
       PrintRequest{"a b.txt", "c.bmp", "INVALID METER"}},
      {"folders named like a marker",
       {"/f-/srv/f-tmp/h-x/~1-0.TMP", "/f-/srv/f-tmp/h-x/~1-1.bmp", "/h-Turbine meter "},
       PrintRequest{"/srv/f-tmp/h-x/~1-0.TMP", "/srv/f-tmp/h-x/~1-1.bmp", "Turbine meter"}},
      {"quotes and dollars are data",
       {"/f-/tmp/it's \"q\" $(x).TMP", "/f-/tmp/b.bmp", "/h-"},
       PrintRequest{"/tmp/it's \"q\" $(x).TMP", "/tmp/b.bmp", ""}},
      {"no header marker", {"/f-a.TMP", "/f-b.bmp"}, std::nullopt},
      {"one file marker only", {"/f-a.TMP", "b.bmp", "/h-x"}, std::nullopt},
      {"no markers at all", {"a.TMP", "b.bmp"}, std::nullopt},
      {"an empty file name", {"/f-", "/f-b.bmp", "/h-x"}, std::nullopt},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PrintRequest> got = ParseMarkers(c.arguments);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!c.expected) continue;
    EXPECT_EQ(got->textFile, c.expected->textFile);
    EXPECT_EQ(got->pictureFile, c.expected->pictureFile);
    EXPECT_EQ(got->header, c.expected->header);
  }
}

TEST(PapyrantCommandLine, ReadsTheOptionsBeforeTheMarkers) {
  Options o = ParseOptions({"--pdf", "out file.pdf", "/f-a", "/f-b", "/h-c"});
  EXPECT_EQ(o.pdf, "out file.pdf");
  EXPECT_EQ(o.markers, QStringList({"/f-a", "/f-b", "/h-c"}));
  EXPECT_TRUE(o.error.isEmpty());

  o = ParseOptions({"--pdf=x.pdf", "/f-a", "--pdf", "/h-c"});  // options end at the first marker
  EXPECT_EQ(o.pdf, "x.pdf");
  EXPECT_EQ(o.markers, QStringList({"/f-a", "--pdf", "/h-c"}));

  EXPECT_TRUE(ParseOptions({"--help"}).help);
  EXPECT_FALSE(ParseOptions({"--pdf"}).error.isEmpty());
  EXPECT_FALSE(ParseOptions({"--pdf="}).error.isEmpty());
  EXPECT_FALSE(ParseOptions({"--print", "/f-a"}).error.isEmpty());
}

}  // namespace
}  // namespace papyrant
