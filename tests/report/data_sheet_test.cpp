// The data sheet's content: the verdict as the range check gives it, the results at the
// least, normal and greatest flow, standard flows with their base conditions, pressures
// marked gauge or absolute, the composition's components, the notes' paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gas/mix_engine.h"
#include "report/data_sheet.h"
#include "sizing/job_values.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "tests/files/files_fixture.h"
#include "values/numtext.h"

namespace qv4::testing {
namespace {

class DataSheetContentTest : public FilesTest {
protected:
  static const SheetSection& Section(const DataSheet& sheet, const std::string& heading) {
    const auto at = std::find_if(sheet.sections.begin(), sheet.sections.end(),
                                 [&](const SheetSection& s) { return s.heading == heading; });
    EXPECT_NE(at, sheet.sections.end()) << heading;
    return *at;
  }
  // The value of a field of the section's lists.
  static std::string Field(const DataSheet& sheet, const std::string& heading, const std::string& label) {
    for (const SheetBlock& block : Section(sheet, heading).blocks)
      for (const SheetField& field : block.fields)
        if (field.label == label) return field.value;
    ADD_FAILURE() << heading << ": no " << label;
    return {};
  }
  static const SheetTable& Table(const DataSheet& sheet, const std::string& heading, std::size_t k = 0) {
    for (const SheetBlock& block : Section(sheet, heading).blocks)
      if (block.kind == SheetBlock::Kind::Table && k-- == 0) return block.table;
    static const SheetTable none;
    ADD_FAILURE() << heading << ": no table";
    return none;
  }
};

TEST_F(DataSheetContentTest, TheVerdictIsTheRangeChecksWithEveryFinding) {
  AutoSize(Job());
  DataSheet sheet = JobDataSheet(Job(), "job.QV4size", "2025-03-14");
  EXPECT_EQ(sheet.verdict.line, "Korvel T13 1 inch passes the range check.");
  EXPECT_TRUE(sheet.verdict.passed);
  EXPECT_TRUE(sheet.verdict.findings.empty());

  SizingState& s = Job();
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "200", s.DV_Qbmin));
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "1200", s.DV_Qbmax));
  SelectMeter(Job(), cMeter{25});
  const RangeVerdict check = JobVerdict(Job(), UnitMarks::Marked);
  sheet = JobDataSheet(Job(), "job.QV4size", "2025-03-14");
  EXPECT_EQ(sheet.verdict.line, "Korvel T23 12 inch does not pass the range check: " + check.Words(true) + ".");
  ASSERT_EQ(sheet.verdict.findings.size(), check.findings.size());
  for (std::size_t k = 0; k < check.findings.size(); ++k) {
    EXPECT_EQ(sheet.verdict.findings[k].text, FindingProse(check.findings[k].text));
    EXPECT_EQ(sheet.verdict.findings[k].fails, check.findings[k].fails);
  }
  EXPECT_EQ(FindingProse(" This gas mixture may liquify. \r\n Mixed  phase  "), "This gas mixture may liquify. Mixed phase");

  SetMeterFamily(Job(), true);
  EXPECT_EQ(JobDataSheet(Job(), "job.QV4size").verdict.line, "No meter is chosen: the job does not pass the range check.");
}

// The operating point's row is the Details page's; the minimum flow is taken where the
// gas is densest, the maximum where it is thinnest.
TEST_F(DataSheetContentTest, ResultsAtTheLeastNormalAndGreatestFlow) {
  AutoSize(Job());
  const SizingState& s = Job();
  const DataSheet sheet = JobDataSheet(Job(), "job.QV4size");
  const SheetTable& table = Table(sheet, "Results at minimum, normal and maximum flow");
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.header[1], "Standard flow\nstd ft3/min\nat 60.0 °F, 14.696 psia");
  EXPECT_EQ(table.header[2], "Pressure\npsia");
  const std::vector<std::string> normal = {"Operating point", uDVgetValStr(s.DV_Qb), uDVgetValStr(s.DV_Pf),
                                           uDVgetValStr(s.DV_Tf), uDVgetValStr(s.DV_qv), uDVgetValStr(s.DV_Vop),
                                           uDVgetValStr(s.DV_ppl)};
  EXPECT_EQ(std::vector<std::string>(table.rows[1].begin(), table.rows[1].begin() + 7), normal);
  EXPECT_EQ(table.rows[0][2], uDVgetValStr(s.DV_Pfmax));
  EXPECT_EQ(table.rows[0][3], uDVgetValStr(s.DV_Tfmin));
  EXPECT_EQ(table.rows[2][2], uDVgetValStr(s.DV_Pfmin));
  EXPECT_EQ(table.rows[2][3], uDVgetValStr(s.DV_Tfmax));
  for (const auto& row : table.rows) EXPECT_EQ(row.size(), table.header.size());

  // A turbine the catalogue gives no pressure-loss coefficient: its loss is not known, not 0.
  SelectMeter(Job(), cMeter{10});
  ASSERT_EQ(GetMeterSpec(cMeter{10}).Kp, 0.0);
  const DataSheet unknown = JobDataSheet(Job(), "job.QV4size");
  const SheetTable& lossless = Table(unknown, "Results at minimum, normal and maximum flow");
  for (const auto& row : lossless.rows) EXPECT_EQ(row[6], "n/a") << row[0];
  EXPECT_NE(lossless.note.find("no pressure loss for this meter"), std::string::npos);
  EXPECT_NE(lossless.rows[1][7], "n/a");  // its frequency is known
}

// Every standard flow names its base conditions, every pressure is marked gauge or
// absolute, in the user's units.
// Every table marks as numeric (set right-aligned) exactly its columns of figures: those
// whose every cell is a number, "--" or empty (the composition's last group runs short).
TEST_F(DataSheetContentTest, ColumnsOfFiguresAndOnlyThoseAreNumeric) {
  AutoSize(Job());
  const DataSheet sheet = JobDataSheet(Job(), "job.QV4size");
  const auto figure = [](const std::string& cell) {
    if (cell == "--" || cell.empty()) return true;
    char* end = nullptr;
    std::strtod(cell.c_str(), &end);
    return end == cell.c_str() + cell.size();
  };
  int tables = 0;
  for (const SheetSection& section : sheet.sections)
    for (const SheetBlock& block : section.blocks) {
      if (block.kind != SheetBlock::Kind::Table || block.table.rows.empty()) continue;
      ++tables;
      const SheetTable& table = block.table;
      ASSERT_EQ(table.numeric.size(), table.header.size()) << section.heading;
      for (std::size_t j = 0; j < table.header.size(); ++j) {
        bool all = true;
        for (const auto& row : table.rows) all = all && figure(row[j]);
        EXPECT_EQ(table.numeric[j], all) << section.heading << " column " << j;
      }
    }
  EXPECT_GE(tables, 2);
}

TEST_F(DataSheetContentTest, UnitsNameTheirBaseConditionsAndTheirZero) {
  AutoSize(Job());
  DataSheet sheet = JobDataSheet(Job(), "job.QV4size");
  const std::pair<const char*, const char*> us[] = {
      {"Standard flow", "60.0 to 400.0 std ft3/min at 60.0 °F, 14.696 psia"},
      {"Gauge pressure", "140.0 to 340.0 psig"},
      {"Absolute pressure", "154.7 to 354.7 psia"},
      {"Temperature", "40.0 to 100.0 °F"},
  };
  for (const auto& [label, value] : us) EXPECT_EQ(Field(sheet, "Operating conditions", label), value);
  EXPECT_EQ(Field(sheet, "Meter", "Working pressure"), "720.0 psig");
  EXPECT_EQ(Field(sheet, "Meter", "K factor"), "3350.0 pulses/ft3");
  EXPECT_EQ(Field(sheet, "Reference conditions", "Base pressure"), "14.696 psia");
  EXPECT_EQ(Table(sheet, "Meter").rows[0][0], "std ft3/min at 340.0 psig");
  // The last row is the catalogue's actual flows: the Korvel T13's 50 and 55 ft3/min.
  const std::vector<std::string> actual = {"actual ft3/min", Table(sheet, "Meter").rows[3][1], "50.0", "55.0"};
  EXPECT_EQ(Table(sheet, "Meter").rows[3], actual);

  // The units as the Units page sets them; the job's values keep them after the test,
  // so they go back at its end.
  SizingState& s = Job();
  std::vector<std::pair<DVal, std::string>> units;
  for (const JobValueRow& row : kJobDValRows) units.emplace_back(s.*row.dval, uDVgetUnits(s.*row.dval));
  struct Restore {
    std::vector<std::pair<DVal, std::string>>& units;
    ~Restore() {
      for (const auto& [dv, text] : units) uDVsetUnits(text, dv);
    }
  } restore{units};
  for (DVal dv : {s.DV_PgMin, s.DV_PgMax, s.DV_Pfmin, s.DV_Pfmax, s.DV_Pbase, s.DV_Patm, s.DV_Pf, s.DV_Pwork})
    ASSERT_TRUE(uDVsetUnits("bar", dv));
  for (DVal dv : {s.DV_Tbase, s.DV_Tfmin, s.DV_Tfmax, s.DV_Tf}) ASSERT_TRUE(uDVsetUnits("C", dv));
  for (DVal dv : {s.DV_Qbmin, s.DV_Qbmax, s.DV_Qb, s.DV_qv}) ASSERT_TRUE(uDVsetUnits("m3/hr", dv));
  ASSERT_TRUE(uDVsetUnits("m/sec", s.DV_Vop));
  sheet = JobDataSheet(Job(), "job.QV4size");
  EXPECT_EQ(Field(sheet, "Operating conditions", "Standard flow"),
            uDVgetValStr(s.DV_Qbmin) + " to " + uDVgetValStr(s.DV_Qbmax) + " std m3/hr at " + uDVgetValStr(s.DV_Tbase) +
                " °C, " + uDVgetValStr(s.DV_Pbase) + " bar a");
  EXPECT_TRUE(Field(sheet, "Operating conditions", "Gauge pressure").ends_with(" bar g"));
  EXPECT_TRUE(Field(sheet, "Meter", "Working pressure").ends_with(" bar g"));
  EXPECT_TRUE(Field(sheet, "Meter", "Inside diameter").ends_with(" mm"));
  EXPECT_TRUE(Field(sheet, "Meter", "K factor").ends_with(" pulses/m3"));
  EXPECT_EQ(Field(sheet, "Gas", "Molar mass"), "16.7989 kg/kmole");
}

TEST_F(DataSheetContentTest, TheCompositionListsEveryComponentPresent) {
  SizingState& s = Job();
  Slate slate{};
  slate[Index(Component::C1)] = 0.9;
  slate[Index(Component::CO2)] = 0.07;
  slate[Index(Component::He)] = 0.03;
  MixSetSlate(slate, s.GasMix);
  AutoSize(Job());
  const DataSheet sheet = JobDataSheet(Job(), "job.QV4size");
  const SheetTable& table = Table(sheet, "Gas");
  std::vector<std::string> cells;
  for (const auto& row : table.rows) cells.insert(cells.end(), row.begin(), row.end());
  cells.erase(std::remove(cells.begin(), cells.end(), ""), cells.end());
  std::sort(cells.begin(), cells.end());
  std::vector<std::string> expected = {"Carbon dioxide", "7.0", "Helium", "3.0", "Methane", "90.0", "Total", "100.0"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(cells, expected);
}

// A gas given by its critical point has no composition; its relative density is the
// ideal-gas ratio of molar masses, to the program's air.
TEST_F(DataSheetContentTest, AGenericGasShowsItsIdealRelativeDensity) {
  SizingState& s = Job();
  SetFluid(Job(), cFluid::GasTcPc);
  ASSERT_TRUE(uDVsetValStr("44.0095", s.DV_Mr));
  AutoSize(Job());
  const DataSheet sheet = JobDataSheet(Job(), "job.QV4size");
  const double ratio = 44.0095 / MixGetIdeal(PropTag::Mr, s.AirMix).value;
  EXPECT_NEAR(std::stod(Field(sheet, "Gas", "Relative density (ideal gas)")), ratio, 1e-4);
  for (const SheetBlock& block : Section(sheet, "Gas").blocks) {
    EXPECT_NE(block.kind, SheetBlock::Kind::Table);
    for (const SheetField& field : block.fields) EXPECT_NE(field.label, "Relative density");
  }
}

TEST_F(DataSheetContentTest, NotesKeepTheirParagraphsAndNoneGiveNoSection) {
  AutoSize(Job());
  const DataSheet plain = JobDataSheet(Job(), "job.QV4size");
  EXPECT_TRUE(std::none_of(plain.sections.begin(), plain.sections.end(),
                           [](const SheetSection& s) { return s.heading == "Notes"; }));
  Job().Notes = "  First paragraph.\r\nSecond, with \"quotes\".\r\n";
  const DataSheet sheet = JobDataSheet(Job(), "job.QV4size");
  EXPECT_EQ(sheet.sections.back().heading, "Notes");
  EXPECT_EQ(sheet.sections.back().blocks.front().text, "First paragraph.\nSecond, with \"quotes\".");
  EXPECT_EQ(sheet.documentName, "job.QV4size");
  EXPECT_EQ(sheet.revision, "Revision 0");
  // A bare line feed or carriage return breaks a line too.
  Job().Notes = "One\nTwo\rThree\r\nFour\r";
  EXPECT_EQ(JobDataSheet(Job(), "job.QV4size").sections.back().blocks.front().text, "One\nTwo\nThree\nFour");
}

}  // namespace
}  // namespace qv4::testing
