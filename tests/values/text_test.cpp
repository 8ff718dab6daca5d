#include "values/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace qv4 {
namespace {

TEST(NthField, SplitsAtAnySeparator) {
  struct Case {
    const char* source;
    const char* separators;
    std::size_t n;
    const char* field;
    bool last;
  };
  const Case cases[] = {
      {"a,,b", ",", 0, "a", false}, {"a,,b", ",", 1, "", false}, {"a,,b", ",", 2, "b", true},
      {"a,,b", ",", 5, "", true},   {"a,b,", ",", 2, "", true},  {"", ",", 0, "", true},
      {"x;y,z", ",;", 1, "y", false}, {"DV_Tf,1.0E+002,", ",", 1, "1.0E+002", false},
  };
  for (const auto& c : cases) {
    std::string field = "stale";
    EXPECT_EQ(NthField(c.n, c.separators, c.source, field), c.last) << c.source << " n=" << c.n;
    EXPECT_EQ(field, c.field) << c.source << " n=" << c.n;
  }
  EXPECT_EQ(NthField(1, "|", "Peng-Robinson|Redlich-Kwong"), "Redlich-Kwong");
}

TEST(FieldIndexOf, CountsOnlyFieldsFollowedByASeparator) {
  const char* eos =
      "Ideal gas law|Peng-Robinson|Redlich-Kwong|Redlich-Kwong, Wichert-Aziz|Standing-Katz|"
      "Standing-Katz, Wichert-Aziz|Other EOS|||";
  int index = -1;
  EXPECT_TRUE(FieldIndexOf(index, "|", "Peng-Robinson", eos));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(FieldIndexOf(index, "|", "Other EOS", eos));
  EXPECT_EQ(index, 6);
  index = 42;
  EXPECT_FALSE(FieldIndexOf(index, "|", "Redlich", eos));  // whole fields only
  EXPECT_FALSE(FieldIndexOf(index, "|", "", eos));         // empty fields are no keys
  EXPECT_FALSE(FieldIndexOf(index, ",", "c", "a,b,c"));    // last field, no separator
  EXPECT_EQ(index, 42);
}

TEST(CutText, KeepsAtMostTheCapacity) {
  EXPECT_EQ(CutText("1234.5 kPa", 6), "1234.5");
  EXPECT_EQ(CutText("kPa", 3), "kPa");
  EXPECT_EQ(CutText("kPa", 32), "kPa");
  EXPECT_EQ(CutText("kPa", 0), "");
}

TEST(CutText, CountsCharactersNotBytes) {
  const std::string e = "\xC3\xA9";           // é, two bytes
  const std::string clef = "\xF0\x9D\x84\x9E";  // a four-byte character
  std::string zez = "Z";
  for (int i = 0; i < 41; ++i) zez += e;
  zez += "Z";  // 43 characters in 85 bytes
  struct Case {
    std::string text;
    std::size_t capacity;
    std::string kept;
  };
  const Case cases[] = {
      {zez, 63, zez},
      {zez, 3, "Z" + e + e},
      {"a" + clef + "b", 2, "a" + clef},
      {std::string(70, 'x'), 63, std::string(63, 'x')},
      // Stray continuation bytes (a damaged file): a character holds at most four bytes.
      {"a" + std::string(6, '\x80') + "b", 1, "a" + std::string(3, '\x80')},
  };
  for (const Case& c : cases) EXPECT_EQ(CutText(c.text, c.capacity), c.kept) << c.text;
  EXPECT_EQ(CharacterCount(zez), 43u);
  EXPECT_EQ(CharacterCount(""), 0u);
}

TEST(QuotedText, EscapesEveryByteThatIsNotPrintableText) {
  const struct {
    std::string text;
    const char* quoted;
  } cases[] = {
      {"plain text, 1.5 bar", "\"plain text, 1.5 bar\""},
      {"Z\xC3\xBCrich 40\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x94\xA5", "\"Z\xC3\xBCrich 40\xC2\xB0 \xE2\x82\xAC \xF0\x9F\x94\xA5\""},
      {std::string("\x1B[2J\a\0\x7F", 7), "\"\\x1B[2J\\x07\\x00\\x7F\""},
      {"line\r\nbreak\ttab", "\"line\\x0D\\x0Abreak\\x09tab\""},
      {"Z\xFCrich", "\"Z\\xFCrich\""},                             // Latin-1, not UTF-8
      {"\xFF\xFE", "\"\\xFF\\xFE\""},                                // never in UTF-8
      {"a\x80" "b", "\"a\\x80b\""},                                  // a stray continuation byte
      {"\xC0\xAF", "\"\\xC0\\xAF\""},                                // an overlong "/"
      {"\xE0\x80\xAF", "\"\\xE0\\x80\\xAF\""},                       // an overlong three-byte form
      {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},                       // a surrogate
      {"\xF4\x90\x80\x80", "\"\\xF4\\x90\\x80\\x80\""},              // past U+10FFFF
      {"cut \xE2\x82", "\"cut \\xE2\\x82\""},                        // a character cut short
      {"\xE2\x82" "A", "\"\\xE2\\x82A\""},                          // a third byte that continues nothing
      {"\xF0\x9F\x94" "A", "\"\\xF0\\x9F\\x94A\""},                 // a fourth byte that continues nothing
      {"\xC2\x9B" "31m", "\"\\xC2\\x9B31m\""},                       // the C1 control CSI
      {"\xC2\xA0nbsp", "\"\xC2\xA0nbsp\""},                          // U+00A0 is text
      // The first and last characters of each length, and the lead bytes just outside.
      {"\xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBD \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF",
       "\"\xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBD \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF\""},
      {"\xC1\xBF \xF5\x80\x80\x80", "\"\\xC1\\xBF \\xF5\\x80\\x80\\x80\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuotedText(c.text, kWholeText), c.quoted);
    EXPECT_EQ("\"" + EscapedText(c.text) + "\"", c.quoted);
  }
  // Only the first characters are quoted, and the cut never splits a character.
  EXPECT_EQ(QuotedText(std::string(100, 'x')), "\"" + std::string(60, 'x') + "\"");
  EXPECT_EQ(QuotedText("\xC3\xBC\xC3\xBC\xC3\xBC", 2), "\"\xC3\xBC\xC3\xBC\"");
}

TEST(FittingBytes, EndsBetweenCharactersWithinTheBytes) {
  const std::string e = "\xC3\xA9";
  EXPECT_EQ(FittingBytes("abc", 32), 3u);
  EXPECT_EQ(FittingBytes("a" + e + e, 4), 3u);  // the second é would be split
  EXPECT_EQ(FittingBytes("a" + e + e, 5), 5u);
  EXPECT_EQ(FittingBytes(e, 1), 0u);
}

TEST(CharacterFilters, RemoveKeepReplace) {
  std::string s = "1,234.5 kPa";
  RemoveChars(", ", s);
  EXPECT_EQ(s, "1234.5kPa");
  KeepChars("0123456789.", s);
  EXPECT_EQ(s, "1234.5");
  ReplaceChar(',', '.', s);
  EXPECT_EQ(s, "1234,5");
}

TEST(EscapeNewlines, RoundTripsMultiLineNotes) {
  std::string note = "line one\r\nline two\r\n";
  EscapeNewlines(note, true);
  EXPECT_EQ(note, "line one\\nline two\\n");
  EscapeNewlines(note, false);
  EXPECT_EQ(note, "line one\r\nline two\r\n");
  std::string lone = "a\nb\rc";  // bare LF or CR are not pairs
  EscapeNewlines(lone, true);
  EXPECT_EQ(lone, "a\nb\rc");
  std::string one = "\\";
  EscapeNewlines(one, false);
  EXPECT_EQ(one, "\\");
}

TEST(WrapWords, BreaksAtBlanksWithinTheWidth) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(WrapWords("one two three four", 9), (Lines{"one two", "three", "four"}));
  EXPECT_EQ(WrapWords("one two three", 13), (Lines{"one two three"}));
  EXPECT_EQ(WrapWords("abcdefghijk xy", 5), (Lines{"abcdefghijk", "xy"}));  // a long word stands alone
  EXPECT_EQ(WrapWords("first. \r\n second  part ", 40), (Lines{"first.", "second part"}));
  EXPECT_EQ(WrapWords("a\r\nb c\r\n\r\nd", 40), (Lines{"a", "b c", "d"}));
  EXPECT_EQ(WrapWords("\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9", 5), (Lines{"\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9"}));  // characters, not bytes
  EXPECT_TRUE(WrapWords("", 10).empty());
}

TEST(ReportBlanks, CsvRecordsAndThinning) {
  // Runs of blanks part the cells; a cell with a comma, a quote or a line break is quoted.
  const std::pair<const char*, const char*> records[] = {
      {"  Base temperature  15.0  degC", ",Base temperature,15.0,degC"},
      {"a b ", "a b"}, {"a b  ", "a b,"}, {"   ", ","}, {"", ""}, {" x", "x"},
      {"  End user  ACME Gas, Inc.", ",End user,\"ACME Gas, Inc.\""},
      {"\"q\"  x", "\"\"\"q\"\"\",x"}, {"\"", "\"\"\"\""},
      {"one\r\ntwo  three", "\"one\r\ntwo\",three"}, {"lf\nonly", "\"lf\nonly\""},
      {"caf\xc3\xa9  \xe6\x9d\xb1", "caf\xc3\xa9,\xe6\x9d\xb1"},
  };
  for (auto [in, out] : records) EXPECT_EQ(CsvRecord(BlankRunCells(in)), out) << '"' << in << '"';
  const std::pair<const char*, const char*> thinned[] = {
      {"a b", "a b"}, {"a  b", "a b"}, {"a     b  ", "a    b "}, {"  x", " x"},
  };
  for (auto [in, out] : thinned) {
    std::string s = in;
    ThinBlankRuns(s);
    EXPECT_EQ(s, out) << '"' << in << '"';
  }
}

TEST(Dates, DateTimeStringsAndStamp) {
  std::string date, time;
  DateTimeStrings(date, time, DateTime{2014, 11, 5, 9, 5, 7});
  EXPECT_EQ(date, "5-Nov-14");
  EXPECT_EQ(time, "9:05");
  DateTimeStrings(date, time, DateTime{2007, 13, 21, 23, 59, 0});
  EXPECT_EQ(date, "21-??" "?-07");  // split: no trigraph
  EXPECT_EQ(time, "23:59");
  EXPECT_EQ(NowStamp(DateTime{2014, 11, 13, 9, 5, 7}), "13Nov14_957");
  DateTime now;
  ASSERT_TRUE(LocalDateTime(now));
  EXPECT_EQ(NowStamp().find('_') != std::string::npos, true);
  // The local date as the C library writes it (a second may pass midnight between).
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ASSERT_NE(localtime_r(&t, &local), nullptr);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  char mine[16];
  std::snprintf(mine, sizeof mine, "%04d-%02d-%02d", now.year, now.month, now.day);
  if (local.tm_hour != 0 || local.tm_min != 0) {
    EXPECT_STREQ(mine, day);
  }
}

}  // namespace
}  // namespace qv4
