// Plain text as printed pages: line breaks, form feeds, tabs, long lines and full pages.
#include "printer/print_page.h"
#include "tests/printer/qstring_print.h"

#include <gtest/gtest.h>

namespace qv4::print {
namespace {

struct PageCase {
  const char* name;
  QString text;
  int columns, rows;
  QList<QStringList> pages;
};

TEST(PageText, LaysOutLinesOnPages) {
  const PageCase cases[] = {
      {"line breaks of every kind; the last break ends the text", "a\r\nb\nc\rd\r\n", 10, 10, {{"a", "b", "c", "d"}}},
      {"blank lines stay", "a\r\n\r\n\r\nb", 10, 10, {{"a", "", "", "b"}}},
      {"a form feed line ends the page and leaves no line", "a\r\n\f\r\nb\r\n", 10, 10, {{"a"}, {"b"}}},
      {"text around a form feed goes either side of the break", "a\fb\r\nc", 10, 10, {{"a"}, {"b", "c"}}},
      {"two form feeds leave a blank page", "a\f\fb", 10, 10, {{"a"}, {}, {"b"}}},
      {"a final form feed adds no page", "a\r\n\f\r\n", 10, 10, {{"a"}}},
      {"a full page continues on the next", "1\n2\n3\n4\n5", 10, 2, {{"1", "2"}, {"3", "4"}, {"5"}}},
      {"a long line is cut into further lines", "abcdefghij\nxy", 4, 10, {{"abcd", "efgh", "ij", "xy"}}},
      {"tabs to the next stop of 4", "\tx\tyz\t|", 40, 10, {{"    x   yz  |"}}},
      {"an empty text is one blank page", "", 10, 10, {{}}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PaginateText(c.text, c.columns, c.rows), c.pages);
  }
}

// A text of more pages than the caller allows is laid out only one page past the limit:
// a file of endless form feeds or lines costs no more than that.
TEST(PageText, StopsOnePagePastTheLimit) {
  EXPECT_EQ(PaginateText(QString(3, u'\f') + "x", 10, 10, kTabWidth, 4).size(), 4);  // at the limit: whole
  EXPECT_EQ(PaginateText(QString(100000, u'\f'), 10, 10, kTabWidth, 4).size(), 5);
  EXPECT_EQ(PaginateText(QString(100000, u'x'), 1, 1, kTabWidth, 4).size(), 5);    // one endless line
  EXPECT_EQ(PaginateText(QString("a\n").repeated(50000), 10, 2, kTabWidth, 4).size(), 5);
  const QList<QStringList> last = PaginateText("a\fb\fc", 10, 10, kTabWidth, 2);
  EXPECT_EQ(last.size(), 3);
  EXPECT_EQ(last.value(0), QStringList({"a"}));
}

TEST(PageText, DecodesUtf8AndFallsBackToSingleBytes) {
  EXPECT_EQ(DecodeText("Z\xC3\xBCrich"), QString::fromUtf8("Zürich"));
  EXPECT_EQ(DecodeText("Z\xFCrich 40\xB0"), QString::fromUtf8("Zürich 40°"));
}

}  // namespace
}  // namespace qv4::print
