// The data sheet's paper: Letter for the locales of the territories that print on it,
// A4 for every other locale and for none; the environment read as the C library reads
// it; the names --paper takes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sheet/paper.h"

namespace qv4::sheet {
namespace {

TEST(Paper, ByTheLocalesTerritory) {
  const std::pair<const char*, QPageSize::PageSizeId> cases[] = {
      {"en_US.UTF-8", QPageSize::Letter}, {"en_CA", QPageSize::Letter},      {"fr_CA.UTF-8", QPageSize::Letter},
      {"es_MX.UTF-8", QPageSize::Letter}, {"en_PH.UTF-8", QPageSize::Letter}, {"es_CL", QPageSize::Letter},
      {"de_DE.UTF-8", QPageSize::A4},     {"en_GB.UTF-8", QPageSize::A4},     {"de_DE@euro", QPageSize::A4},
      {"ja_JP.eucJP", QPageSize::A4},     {"pt_BR.UTF-8", QPageSize::A4},     {"C", QPageSize::A4},
      {"C.UTF-8", QPageSize::A4},         {"POSIX", QPageSize::A4},           {"", QPageSize::A4},
  };
  for (const auto& [name, paper] : cases) EXPECT_EQ(LocalePaper(QString::fromUtf8(name)), paper) << name;
}

TEST(Paper, TheEnvironmentAsTheCLibraryReadsIt) {
  struct Case {
    const char *all, *paper, *lang;
    QPageSize::PageSizeId expected;
  };
  const Case cases[] = {
      {nullptr, "en_US.UTF-8", "de_DE.UTF-8", QPageSize::Letter},  // LC_PAPER before LANG
      {"C", "en_US.UTF-8", nullptr, QPageSize::A4},                // LC_ALL before both
      {"", "", "en_CA.UTF-8", QPageSize::Letter},                  // empty variables are unset
      {nullptr, nullptr, nullptr, QPageSize::A4},
  };
  for (const Case& c : cases) {
    for (const auto& [variable, value] : {std::pair{"LC_ALL", c.all}, {"LC_PAPER", c.paper}, {"LANG", c.lang}}) {
      if (value)
        setenv(variable, value, 1);
      else
        unsetenv(variable);
    }
    EXPECT_EQ(LocalePaper(), c.expected) << (c.paper ? c.paper : "-");
  }
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) unsetenv(variable);
}

TEST(Paper, NamesAndChoices) {
  EXPECT_EQ(ReadPaperName("a4"), PaperSize::A4);
  EXPECT_EQ(ReadPaperName("Letter"), PaperSize::Letter);
  EXPECT_EQ(ReadPaperName("LETTER"), PaperSize::Letter);
  EXPECT_EQ(ReadPaperName("a3"), std::nullopt);
  EXPECT_EQ(ReadPaperName(""), std::nullopt);
  EXPECT_EQ(PaperOf(PaperSize::Letter).id(), QPageSize::Letter);
  EXPECT_EQ(PaperOf(PaperSize::A4).id(), QPageSize::A4);
}

}  // namespace
}  // namespace qv4::sheet
