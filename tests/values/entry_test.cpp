// Typed entries: which texts are numbers (with or without a unit), what a refusal
// says, and the range checks against a value's limits.
#include <gtest/gtest.h>

#include <string>

#include "values/entry.h"

namespace qv4 {
namespace {

struct FormCase {
  const char* text;
  bool unitAllowed;
  bool ok;
  double number;
  const char* units;
};

TEST(EntryText, OnlyWellFormedNumbersAreRead) {
  const FormCase cases[] = {
      {"1.5", false, true, 1.5, ""},
      {"  -2.5e3 ", false, true, -2500, ""},
      {"+.5", false, true, 0.5, ""},
      {"5.", false, true, 5, ""},
      {"1,000", false, true, 1000, ""},
      {"12,500.5", false, true, 12500.5, ""},
      {"1,234,567", false, true, 1234567, ""},
      {"50 bar", true, true, 50, "bar"},
      {"50bar", true, true, 50, "bar"},
      {"1e5 pa", true, true, 1e5, "pa"},
      {"2 ft3/min", true, true, 2, "ft3/min"},
      // Refused: each of these once turned silently into another number.
      {"2*3", false, false, 0, ""},
      {"1,5", false, false, 0, ""},
      {"305,3", true, false, 0, ""},
      {"48,8 bar", true, false, 0, ""},
      {"1,0000", false, false, 0, ""},
      {"1234,567", false, false, 0, ""},
      {"1,23,456", false, false, 0, ""},
      {"1,234,", false, false, 0, ""},
      {"1,23 bar", true, false, 0, ""},
      {"2.5.1", true, false, 0, ""},
      {"4abc", false, false, 0, ""},
      {"abc4", true, false, 0, ""},
      {"abc", false, false, 0, ""},
      {"", false, false, 0, ""},
      {"   ", true, false, 0, ""},
      {"-", false, false, 0, ""},
      {".", false, false, 0, ""},
      {"50 bar", false, false, 0, ""},
      {"1e400", false, false, 0, ""},
      {"inf", false, false, 0, ""},
      {"nan", true, false, 0, ""},
  };
  for (const FormCase& c : cases) {
    std::string problem;
    const auto entry = ReadEntryText(c.text, c.unitAllowed, &problem);
    EXPECT_EQ(entry.has_value(), c.ok) << '"' << c.text << '"';
    if (entry) {
      EXPECT_DOUBLE_EQ(entry->number, c.number) << c.text;
      EXPECT_EQ(entry->units, c.units) << c.text;
    } else {
      EXPECT_FALSE(problem.empty()) << c.text;
    }
  }
}

// A text is read to its end and no further, whatever lies beyond it in memory (a field
// cut from a longer line).
TEST(EntryText, ReadsToTheEndOfItsTextOnly) {
  const std::string_view line = "12.57e34 1,0005";
  const std::pair<std::string_view, double> cases[] = {
      {line.substr(0, 1), 1}, {line.substr(0, 4), 12.5}, {line.substr(0, 7), 12.57e3}, {line.substr(9, 5), 1000}};
  for (const auto& [text, number] : cases) {
    const auto entry = ReadEntryText(text, false);
    ASSERT_TRUE(entry) << text;
    EXPECT_EQ(entry->number, number) << text;
  }
}

TEST(EntryText, RefusalSaysWhatIsExpected) {
  std::string problem;
  ReadEntryText("1,5", false, &problem);
  EXPECT_EQ(problem, "\"1,5\" is not a number. Enter a number such as 1.5; a comma is not a decimal mark"
                     " (use it only to group thousands, as in 12,500).");
  ReadEntryText("abc", true, &problem);
  EXPECT_EQ(problem, "\"abc\" is not a number. Enter a number such as 1.5 or 2.5e3, optionally followed by a unit.");
  ReadEntryText("", false, &problem);
  EXPECT_EQ(problem, "the field is empty. Enter a number such as 1.5.");
}

class DValEntry : public ::testing::Test {
protected:
  void SetUp() override {
    temperature = uDVinit("K", 300.0, IOMode::fIN);
    uDVsetMinLimit("K", 4.215, temperature);
  }
  void TearDown() override { uDVkill(temperature); }
  DVal temperature{};
};

TEST_F(DValEntry, UnitsMustBeKnownAndOfTheValuesDimension) {
  EXPECT_TRUE(CheckDValEntry("305.3", temperature).ok);
  const EntryCheck celsius = CheckDValEntry("1,000 C", temperature);
  EXPECT_TRUE(celsius.ok);
  EXPECT_EQ(celsius.text, "1000 C");
  EXPECT_EQ(CheckDValEntry("300 psi", temperature).problem,
            "\"psi\" is not a unit of temperature. Enter a number, optionally followed by a unit of temperature such as K.");
  EXPECT_EQ(CheckDValEntry("300 furlongs", temperature).problem,
            "\"furlongs\" is not a unit this program knows. Enter a number, optionally followed by a unit of temperature such as K.");
}

// A number a unit cannot take (a wire gauge beyond its table), or one that leaves the
// doubles once converted, is refused for the unit's sake.
TEST(DValEntryUnits, NumbersOutsideTheUnitsRangeAreRefused) {
  DVal length = uDVinit("m", 1.0, IOMode::fIN);
  EXPECT_TRUE(CheckDValEntry("36 awg", length).ok);
  EXPECT_EQ(CheckDValEntry("60 awg", length).problem, "\"60 awg\" lies outside the range of the unit awg.");
  EXPECT_EQ(CheckDValEntry("1e308 km", length).problem, "\"1e308 km\" lies outside the range of the unit km.");
  uDVkill(length);
}

TEST_F(DValEntry, RangeCombinesTheFieldsRangeWithTheValuesLimits) {
  const EntryRange range{0.0, 5000.0, true};
  EXPECT_EQ(CheckDValEntry("-50", temperature, range).problem, "the value must be between 4.215 and 5000 K.");
  EXPECT_EQ(CheckDValEntry("1e9", temperature, range).problem, "the value must be between 4.215 and 5000 K.");
  EXPECT_TRUE(CheckDValEntry("5000", temperature, range).ok);  // the ends belong to the range
  const EntryRange positive{0.0, 1000.0, true};
  DVal mass = uDVinit("kg/kmole", 16.0, IOMode::fIN);
  EXPECT_EQ(CheckDValEntry("0", mass, positive).problem, "the value must be above 0 and at most 1000 kg/kmole.");
  EXPECT_EQ(CheckDValEntry("-4", mass, positive).problem, "the value must be above 0 and at most 1000 kg/kmole.");
  uDVkill(mass);
}

TEST(RValEntry, PercentagesAreCheckedInTheirShownScale) {
  RVal co2 = RVinit(0.0, IOMode::fINOUT);
  RVsetToPercent(co2);
  RVsetMinLimit(0.0, co2);
  RVsetMaxLimit(0.3, co2);
  EXPECT_TRUE(CheckRValEntry("2.5", co2).ok);
  EXPECT_EQ(CheckRValEntry("-5", co2).problem, "the value must be between 0 and 30 %.");
  EXPECT_EQ(CheckRValEntry("2 bar", co2).problem,
            "\"2 bar\" is not a number. Enter a number such as 1.5 or 2.5e3.");
  RVkill(co2);
}

TEST(PercentEntry, FractionsAreCheckedInPercent) {
  const EntryRange fraction{0.0, 1.0};
  EXPECT_FALSE(CheckPercentEntry("1,5", fraction).ok);  // a comma that groups no thousands
  const EntryCheck methane = CheckPercentEntry(" 87.5 ", fraction);
  EXPECT_TRUE(methane.ok);
  EXPECT_EQ(methane.text, "87.5");
  for (const char* text : {"-5", "1e6", "100.001"})
    EXPECT_EQ(CheckPercentEntry(text, fraction).problem, "the value must be between 0 and 100 %.") << text;
  EXPECT_TRUE(CheckPercentEntry("100", fraction).ok);
  EXPECT_EQ(CheckPercentEntry("", fraction).problem, "the field is empty. Enter a number such as 1.5.");
}

}  // namespace
}  // namespace qv4
