#include "values/fmt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace qv4 {
namespace {

TEST(FmtExpand, ConversionsOfTheProgramsFormats) {
  const std::int32_t revision = 13;
  const std::uint16_t omens = 0x2C;
  EXPECT_EQ(FmtText("%r", 14.696), "1.4696000000000000E+001");
  EXPECT_EQ(FmtText("%r", 14.696f), "1.4696000099182129E+001");  // widened from 4 bytes
  EXPECT_EQ(FmtText("%b|%b", false, true), "NO |YES");
  EXPECT_EQ(FmtText("Revision,%u\\n", 13u), "Revision,13\r\n");
  EXPECT_EQ(FmtText("%u", revision), "13");
  EXPECT_EQ(FmtText("%-5s|", "methane"), "metha|");
  EXPECT_EQ(FmtText("%5s|", "ab"), "   ab|");
  EXPECT_EQ(FmtText("%-5s|", "ab"), "ab   |");
  EXPECT_EQ(FmtText("\\n%c\\nGMIX_START\\n", '4'), "\r\n4\r\nGMIX_START\r\n");
  EXPECT_EQ(FmtText(",Omens,%n", omens), ",Omens,101100");
  EXPECT_EQ(FmtText("%h", 255), "FF");
  EXPECT_EQ(FmtText("%i", -42), "-42");
  EXPECT_EQ(FmtText("%I %U %H %N", 1, 2u, 26, 5), "1 2 1A 101");  // letters are case-insensitive
  EXPECT_EQ(FmtText("T=%-10.4r|", 123456789.123), "T=123.457E+6|");
  EXPECT_EQ(FmtText("T=%-10.4r|", 14.696), "T=14.696    |");
  EXPECT_EQ(FmtText("%10.2r|", -0.5), "      -0.5|");
  EXPECT_EQ(FmtText("%8.3r %s", 8.009231686980048, std::string("kg/m3")), "   8.009 kg/m3");
  EXPECT_EQ(FmtText("Test_flags,%b,%b,%b,%b,%b,", true, false, true, false, true),
            "Test_flags,YES,NO ,YES,NO ,YES,");
}

TEST(FmtExpand, EscapesAndLiteralPercent) {
  EXPECT_EQ(FmtText("Carbon dioxide\\%  %s", "1.2"), "Carbon dioxide%  1.2");
  EXPECT_EQ(FmtText("a\\tb\\\\c\\e\\f\\b"), "a\tb\\c\x1b\f\b");
  EXPECT_EQ(FmtText("\\N\\T"), "\r\n\t");
  EXPECT_EQ(FmtText("\\65\\066\\0671"), "AB\x43" "1");  // up to three digits
  EXPECT_EQ(FmtText("\\999x"), "#x");                     // no such character
  EXPECT_EQ(FmtText("\\q"), "q");
  EXPECT_EQ(FmtText("end\\"), "end\\");
  EXPECT_EQ(FmtText("100%"), "100%");
}

TEST(FmtExpand, ArgumentsRunningOut) {
  EXPECT_EQ(FmtText("a=%u b=%u c=%s.", 1u), "a=1 b= c=.");
  EXPECT_EQ(FmtText("%%", 0), "%");  // an unknown letter uses up an argument
  EXPECT_EQ(FmtText("%% %u", 0, 7u), "% 7");
  EXPECT_EQ(FmtText("%%"), "");       // with no argument left even "%%" writes nothing
  EXPECT_EQ(FmtText("%5", 1), "");     // a conversion cut off by the end of the format
  EXPECT_EQ(FmtText("%5%|", 1), "%|");  // an unknown letter is not justified
}

TEST(FmtExpand, ZeroFillAndWidthLimits) {
  const std::uint8_t byte = 7;
  const std::int8_t sbyte = -100;
  const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(FmtText("%03u", byte), "007");
  EXPECT_EQ(FmtText("%04u", byte), "####");  // 1-byte unsigned texts hold at most 3
  EXPECT_EQ(FmtText("%05i", -5), "-0005");    // zeros after the sign
  EXPECT_EQ(FmtText("%4i", sbyte), "-100");
  EXPECT_EQ(FmtText("%6i", sbyte), "  -100");
  EXPECT_EQ(FmtText("%08n", byte), "00000111");
  EXPECT_EQ(FmtText("%09n", byte), "#########");
  EXPECT_EQ(FmtText("%u", big), "18446744073709551615");   // no width, no limit
  EXPECT_EQ(FmtText("%2u", big), "##");                     // 20 digits > 19
  EXPECT_EQ(FmtText("%h", sbyte), "9C");                    // the bits of its size
  EXPECT_EQ(FmtText("%u", -1), "4294967295");
  EXPECT_EQ(FmtText("%i", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(FmtText("%-6u|", 42u), "42    |");
  EXPECT_EQ(FmtText("%3u", 123456u), "123456");  // longer than the width: not cut
  // With a width, a text longer than any value of the argument's size is refused:
  // 5 digits for a 16-bit unsigned, 6 characters signed; 10 and 11 for 32 bits.
  EXPECT_EQ(FmtText("%05u", std::uint16_t{7}), "00007");
  EXPECT_EQ(FmtText("%06u", std::uint16_t{7}), "######");
  EXPECT_EQ(FmtText("%06i", std::int16_t{-5}), "-00005");
  EXPECT_EQ(FmtText("%07i", std::int16_t{-5}), "#######");
  EXPECT_EQ(FmtText("%010u", std::uint32_t{7}), "0000000007");
  EXPECT_EQ(FmtText("%011u", std::uint32_t{7}), "###########");
  EXPECT_EQ(FmtText("%011i", std::int32_t{-5}), "-0000000005");
  EXPECT_EQ(FmtText("%012i", std::int32_t{-5}), "############");
}

TEST(FmtExpand, WrongKindsShowAsHashes) {
  EXPECT_EQ(FmtText("%u", 1.5), "#");
  EXPECT_EQ(FmtText("%5i", "text"), "#####");
  EXPECT_EQ(FmtText("%r", 3), "#");
  EXPECT_EQ(FmtText("%c", 65), "#");       // 4 bytes
  EXPECT_EQ(FmtText("%c", std::uint8_t{65}), "A");
  EXPECT_EQ(FmtText("%b", std::int64_t{1}), "#");
  EXPECT_EQ(FmtText("%b", 256), "YES");    // the whole value is tested
  EXPECT_EQ(FmtText("%3s|", 2.0), "###|");
  EXPECT_EQ(FmtText("%s", 'x'), "x");
}

TEST(FmtExpand, TextsAreReadWithinTheirSize) {
  const char field[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};  // no terminator
  char name[16] = "CO2";
  EXPECT_EQ(FmtText("[%s]", field), "[abcdefgh]");
  EXPECT_EQ(FmtText("[%s]", name), "[CO2]");
  EXPECT_EQ(FmtText("[%s]", std::string_view("xyz", 2)), "[xy]");
}

TEST(FmtExpand, OutputIsCutAtItsCapacity) {
  const std::string xs(50, 'x');
  const std::array<FmtArg, 1> args{MakeFmtArg(xs)};
  std::string out = "old";
  FmtExpand(args, "ab%s", out, 10);
  EXPECT_EQ(out, "abxxxxxxxx");
  FmtExpand(args, "\\n\\n\\n\\n\\n\\n", out, 5);
  EXPECT_EQ(out, "\r\n\r\n\r");

  char small[6];
  FmtToStr(small, "%s-%s", "abc", "def");
  EXPECT_STREQ(small, "abc-d");
}

TEST(FmtToFile, WritesTheWorkAreaWithoutTerminator) {
  std::ostringstream file;
  EXPECT_TRUE(FmtToFile(file, "Version,%s\\n", "4.0.4.3"));
  EXPECT_TRUE(FmtToFile(file, ""));
  EXPECT_TRUE(FmtToFile(file, "%s", std::string(700, 'z')));
  EXPECT_EQ(file.str(), "Version,4.0.4.3\r\n" + std::string(600, 'z'));
  file.setstate(std::ios::badbit);
  EXPECT_FALSE(FmtToFile(file, "x"));
}

TEST(FmtToTerm, WritesToStandardOutput) {
  testing::internal::CaptureStdout();
  FmtToTerm("r=%-6.2r|%u\\n", 1.5, 3u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "r=1.5   |3\r\n");
}

// A type of another module made printable through the extension point.
struct Gauge {
  double value;
};
bool WriteGauge(const void* object, const FmtSpec& spec, std::string& text) {
  if (spec.conversion != 's') return false;
  text = "g" + FmtText("%r", static_cast<const Gauge*>(object)->value).substr(0, 3);
  return true;
}
FmtArg MakeFmtArg(const Gauge& g) { return FmtCustomArg(WriteGauge, &g); }

TEST(FmtExpand, CustomArgumentsPlugIn) {
  const Gauge g{2.5};
  EXPECT_EQ(FmtText("[%6s][%-6s][%r]", g, g, g), "[  g2.5][g2.5  ][#]");
}

}  // namespace
}  // namespace qv4
