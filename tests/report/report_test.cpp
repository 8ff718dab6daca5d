#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "report/report.h"
#include "sizing/dispatch.h"
#include "sizing/catalogue.h"
#include "sizing/operating_point.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "sizing/unit_groups.h"
#include "tests/files/files_fixture.h"
#include "values/internal_error.h"
#include "values/numtext.h"

namespace qv4::testing {
namespace {

class ReportTest : public FilesTest {
protected:
  static std::string Report(ReportMode mode, std::string_view picture = "") {
    std::ostringstream out;
    WriteReport(mode, picture, out);
    return out.str();
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      lines.push_back(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
  }
  // Compares with a golden file line by line (QV4_UPDATE_GOLDEN=1 rewrites it).
  static void ExpectGolden(const std::string& text, const std::string& name) {
    const std::string path = std::string(QV4_SOURCE_DIR) + "/tests/report/data/" + name;
    if (std::getenv("QV4_UPDATE_GOLDEN")) WriteAll(path, text);
    const std::vector<std::string> expected = Lines(ReadAll(path));
    const std::vector<std::string> actual = Lines(text);
    ASSERT_FALSE(expected.empty()) << path;
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
      EXPECT_EQ(actual[i], expected[i]) << name << " line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size()) << name;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The 4 x 3 capacity cells of a text report (rows under "Range:", columns minimum,
  // maximum, extended); empty when the report has no capacity table.
  static std::vector<std::array<std::string, 3>> CapacityCellsOf(const std::vector<std::string>& lines) {
    const auto range = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Range:"); });
    if (lines.end() - range < 5) return {};
    std::vector<std::array<std::string, 3>> rows(4);
    for (int row = 0; row < 4; ++row) {
      std::istringstream cells(*(range + 1 + row));
      for (std::string& cell : rows[static_cast<std::size_t>(row)]) cells >> cell;
    }
    return rows;
  }
};

TEST_F(ReportTest, DefaultJobWithAutoSizedMeterMatchesTheGoldenReport) {
  AutoSize();
  ASSERT_EQ(Job().choice, cChoice::autoSelected);
  const std::string text = Report(ReportMode::Text);
  ExpectGolden(text, "default_job.txt");
  ExpectGolden(Report(ReportMode::Csv, "TM_job.bmp"), "default_job.csv");

  const std::vector<std::string> lines = Lines(text);
  EXPECT_EQ(lines.front(), std::string(100, '_'));
  EXPECT_TRUE(Has(lines, "             Tag number 0-0-0"));  // 13 blanks, label, one blank
  EXPECT_TRUE(Has(lines, "            Operating envelope - see next page "));
  EXPECT_TRUE(Has(lines, "\f"));
  EXPECT_EQ(lines.back(), "  Red       = overrange (meter damage)");
  const std::vector<std::string> csv = Lines(Report(ReportMode::Csv, "TM_job.bmp"));
  EXPECT_TRUE(Has(csv, ",Tag number,0-0-0"));
  EXPECT_TRUE(Has(csv, ",Operating envelope - see:,TM_job.bmp"));
  EXPECT_FALSE(Has(csv, std::string(100, '_')));
  EXPECT_FALSE(Has(csv, "\f"));
}

// Golden reports and CSVs of jobs spread over the catalogue, the fluid kinds and the unit
// systems: a large turbine chosen by gravity in US units, an ultrasonic spool for a
// composition in SI units, a wafer turbine for air in common metric units, and a
// generic gas that fails its check in MKS units. Any change to a printed figure, a
// caption, a cell width or a finding shows up as a line that differs.
TEST_F(ReportTest, JobsAcrossTheCatalogueAndUnitSystemsMatchTheirGoldenReports) {
  struct GoldenJob {
    const char* name;
    int unitSystem;
    std::function<void(SizingState&)> build;
    const char* meter;
    bool passes;
  };
  const auto enter = [](DVal dv, const char* text, const char* units) {
    ASSERT_TRUE(uDVsetValStrTempUnits(units, text, dv)) << text << " " << units;
  };
  const auto ranges = [&](SizingState& s, const char* qb[2], const char* qbUnits, const char* pg[2],
                          const char* pgUnits, const char* tf[2], const char* tfUnits) {
    enter(s.DV_Qbmin, qb[0], qbUnits);
    enter(s.DV_Qbmax, qb[1], qbUnits);
    enter(s.DV_PgMin, pg[0], pgUnits);
    enter(s.DV_PgMax, pg[1], pgUnits);
    enter(s.DV_Tfmin, tf[0], tfUnits);
    enter(s.DV_Tfmax, tf[1], tfUnits);
    GaugeToAbsolute();
  };
  const GoldenJob jobs[] = {
      {"large_turbine_us", 0,
       [&](SizingState& s) {
         SetFluid(cFluid::GasGCN);
         ASSERT_TRUE(RVsetValStr("0.62", s.RV_Gr));
         ASSERT_TRUE(RVsetValStr("1.5", s.RV_pCO2));
         ASSERT_TRUE(RVsetValStr("0.8", s.RV_pN2));
         ASSERT_TRUE(UpdateGCN(false));
         UpdateGCN(true);
         const char* qb[] = {"30000", "150000"};
         const char* pg[] = {"300", "600"};
         const char* tf[] = {"30", "90"};
         ranges(s, qb, "ft3/min", pg, "psi", tf, "F");
         SetFlange(FlangeRating::Ansi600);
         s.strTagNum = "FT-101";
         ASSERT_TRUE(AutoSize());
       },
       "Korvel T23", true},
      {"ultrasonic_si", 1,
       [&](SizingState& s) {
         SetFluid(cFluid::GasMF);
         Slate slate{};
         slate[Index(Component::C1)] = 0.90;
         slate[Index(Component::C2)] = 0.05;
         slate[Index(Component::C3)] = 0.02;
         slate[Index(Component::CO2)] = 0.015;
         slate[Index(Component::N2)] = 0.015;
         MixSetSlate(slate, s.GasMix);
         SetMeterFamily(true);
         const char* qb[] = {"40000", "300000"};
         const char* pg[] = {"30", "50"};
         const char* tf[] = {"5", "40"};
         ranges(s, qb, "m3/hr", pg, "bar", tf, "C");
         SetFlange(FlangeRating::Ansi600);
         s.crn = CRN::ASMEb311;
         s.Xray = s.NACE = s.Fcal = true;
         SetNotes("Spool to be supplied with\r\nupstream  flow conditioner");
         ASSERT_TRUE(AutoSize());
       },
       "Ulmar-14", true},
      {"air_wafer_common_metric", 2,
       [&](SizingState& s) {
         SetFluid(cFluid::GasAir);
         const char* qb[] = {"250", "900"};
         const char* pg[] = {"2", "6"};
         const char* tf[] = {"10", "30"};
         ranges(s, qb, "m3/hr", pg, "bar", tf, "C");
         SetFlange(FlangeRating::Ansi150);
         SelectMeter(cMeter{12});
         PointCalc();
       },
       "Trevo wafer std", true},
      {"generic_gas_failing_mks", 3,
       [&](SizingState& s) {
         SetFluid(cFluid::GasTcPc);
         enter(s.DV_Tc, "304.13", "K");
         enter(s.DV_Pc, "73.77", "bar");
         ASSERT_TRUE(RVsetValStr("0.225", s.RV_W));
         enter(s.DV_Mr, "44.01", "kg/kmole");
         const char* qb[] = {"60", "400"};
         const char* pg[] = {"40", "70"};
         const char* tf[] = {"5", "30"};
         ranges(s, qb, "ft3/min", pg, "bar", tf, "C");
         SetEndConnection(cEndConnections::other, "grayloc hub");
         AutoSize();
       },
       "Trevo ball bearing", false},
  };
  // Units are the preferences' and the values' own: put back what the test found.
  std::vector<std::string> units;
  for (const NamedDVal& v : JobDVals()) units.push_back(uDVgetUnits(Job().*v.value));
  for (const GoldenJob& job : jobs) {
    SCOPED_TRACE(job.name);
    SetUp();
    ASSERT_TRUE(ApplyUnitSystem(job.unitSystem));
    job.build(Job());
    EXPECT_EQ(GetMeterSpec(Job().meter).name, job.meter);
    EXPECT_EQ(JobVerdict().Passed(), job.passes) << JobVerdict().Summary();
    ExpectGolden(Report(ReportMode::Text), std::string(job.name) + ".txt");
    ExpectGolden(Report(ReportMode::Csv, std::string(job.name) + ".bmp"), std::string(job.name) + ".csv");
  }
  SetDefaultPrefs();
  for (std::size_t i = 0; i < units.size(); ++i) uDVsetUnits(units[i], Job().*JobDVals()[i].value);
}

// A meter that fails the range check says so in the report, with every finding: wrapped
// under the values on paper, one row each in the CSV.
TEST_F(ReportTest, FailedRangeCheckPrintsItsFindings) {
  SizingState& s = Job();
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "200", s.DV_Qbmin));
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "1200", s.DV_Qbmax));
  SelectMeter(cMeter{25});
  const std::vector<std::string> text = Lines(Report(ReportMode::Text));
  const auto at = std::find(text.begin(), text.end(), "            Range check failed: too slow");
  ASSERT_NE(at, text.end());
  const std::vector<std::string> findings(at + 1, at + 5);
  EXPECT_EQ(findings, (std::vector<std::string>{
                          "                         - At minimum flow the flow is below the meter's minimum: the actual flow",
                          "                           is 7.5134 ft3/min, below the minimum of 391.1 ft3/min at maximum",
                          "                           pressure and minimum temperature. Choose the Korvel T15 1-1/2 inch: it",
                          "                           covers the whole range of flows.",
                      }));
  EXPECT_EQ(*(at + 5), "                Testing  hydrostatic        ");
  const std::vector<std::string> csv = Lines(Report(ReportMode::Csv));
  const auto row = std::find(csv.begin(), csv.end(), ",Range check,failed: too slow");
  ASSERT_NE(row, csv.end());
  EXPECT_EQ(*(row + 1),
            ",At minimum flow the flow is below the meter's minimum: the actual flow is 7.5134 ft3/min, below the "
            "minimum of 391.1 ft3/min at maximum pressure and minimum temperature. Choose the Korvel T15 1-1/2 inch: "
            "it covers the whole range of flows.");
}

TEST_F(ReportTest, BranchesByFluidMeterTypeAndFlags) {
  SizingState& s = Job();
  s.fluid = cFluid::GasAir;
  s.Hydro = s.Xray = s.HardTest = s.PWHT = s.NACE = s.Mcerts = false;
  s.Fcal = true;
  s.crn = CRN::ASMEb311;
  s.Notes = " first  line\r\nsecond";
  PointCalc();
  std::vector<std::string> lines = Lines(Report(ReportMode::Text, "pic.bmp"));
  auto molar = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("             Molar mass"); });
  ASSERT_NE(molar, lines.end());
  EXPECT_TRUE((molar + 1)->starts_with("         Base density "));
  EXPECT_TRUE(Has(lines, "                Testing          "));
  EXPECT_TRUE(Has(lines, "                          flow lab calibration  "));
  EXPECT_TRUE(Has(lines, "           Construction ASME B31.1"));
  EXPECT_TRUE(Has(lines, " first line"));
  EXPECT_TRUE(Has(lines, "second"));
  EXPECT_TRUE(Has(lines, "            Operating envelope - see: pic.bmp"));
  const std::vector<std::string> csv = Lines(Report(ReportMode::Csv));
  EXPECT_TRUE(Has(csv, "first,line"));
  EXPECT_TRUE(Has(csv, ",Operating envelope - see:,"));

  s.fluid = cFluid::GasGCN;
  lines = Lines(Report(ReportMode::Text));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("              Carbon dioxide% ");
  }));

  SetMeterFamily(true);
  s.fluid = cFluid::GasMF;
  AutoSize();
  lines = Lines(Report(ReportMode::Text));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("          Pipe schedule "); }));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("       Minimum velocity "); }));
  EXPECT_EQ(lines.back(), "  Red       = overrange");

  s.endConnection = cEndConnections::other;
  EXPECT_TRUE(Has(Lines(Report(ReportMode::Text)), "                  Class n/a"));
}

TEST_F(ReportTest, InternalErrors) {
  Job().fluid = cFluid::StmDry;
  try {
    Report(ReportMode::Text);
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_EQ(e.text(), "QVreport.SaveReport() invalid fluid");
  }
  Job().fluid = cFluid::GasMF;
}

// A report that cannot be written is a result with the reason, not an internal error.
TEST_F(ReportTest, WriteFailuresSayWhy) {
  const WriteResult missing = SaveReport(ReportMode::Text, "", Path("no folder/report.txt"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.reason, "No such file or directory");
  EXPECT_FALSE(SaveReport(ReportMode::Text, "", "").ok);
  ASSERT_TRUE(SaveReport(ReportMode::Csv, "x.bmp", Path("report.csv")).ok);
  EXPECT_EQ(ReadAll(Path("report.csv")), Report(ReportMode::Csv, "x.bmp"));
}

// Numbers set into the report's fixed-width fields are rounded to what fits, never cut.
TEST_F(ReportTest, NumbersInFixedWidthsAreRoundedNotCut) {
  SizingState& s = Job();
  MixSetComponent(0.001007, Component::nC4, s.GasMix);  // 0.1007 %
  // A large ultrasonic meter at high pressure: capacities of seven digits.
  SetMeterFamily(true);
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "1000000", s.DV_Qbmax));
  ASSERT_TRUE(uDVsetValStrTempUnits("psi", "3000", s.DV_PgMax));
  ASSERT_TRUE(uDVsetValStrTempUnits("psi", "1000", s.DV_PgMin));
  BaseUpdate();
  GaugeToAbsolute();
  ASSERT_TRUE(AutoSize());
  const std::vector<std::string> lines = Lines(Report(ReportMode::Text));
  const auto butane = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("(nC4)") != std::string::npos; });
  ASSERT_NE(butane, lines.end());
  EXPECT_NE(butane->find("(nC4) 0.101 "), std::string::npos) << *butane;
  // Each capacity cell reads back as its limit, rounded to the digits it shows.
  const auto cells = CapacityCellsOf(lines);
  ASSERT_EQ(cells.size(), 4u);
  const int kinds[3] = {1, 0, 2};
  for (int row = 0; row < 4; ++row) {
    for (int c = 0; c < 3; ++c) {
      const std::string& cell = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
      double x = 0.0;
      ASSERT_TRUE(StrToReal(cell, x)) << cell;
      const double limit = (row < 3 ? FlowLimit(kinds[c], row + 1) : FlowLimit(kinds[c] + 3, 0)).value();
      EXPECT_LE(cell.size(), 8u) << cell;
      EXPECT_NEAR(x, limit, 0.5) << cell;
    }
  }
}

// A crosshair without a physical density leaves the capacities that depend on it
// uncomputed: they read "--", never "Infinite" or a negative flow.
TEST_F(ReportTest, CapacitiesWithoutAPhysicalDensityAreShownAsNotComputed) {
  SizingState& s = Job();
  SelectMeter(static_cast<cMeter>(8));
  ASSERT_TRUE(uDVsetValStrTempUnits("K", "80", s.DV_Tf));
  ASSERT_TRUE(uDVsetValStrTempUnits("pa", "100000", s.DV_Pf));
  PointCalc();
  const auto cells = CapacityCellsOf(Lines(Report(ReportMode::Text)));
  ASSERT_EQ(cells.size(), 4u);
  // The actual maximum and extended flows need no density; every other cell does.
  for (int row = 0; row < 4; ++row) {
    for (int c = 0; c < 3; ++c) {
      const std::string& cell = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
      double x = 0.0;
      if (row < 3 || c == 0) EXPECT_EQ(cell, "--") << row << "," << c;
      else EXPECT_TRUE(StrToReal(cell, x) && x > 0.0) << cell;
    }
  }
}

}  // namespace
}  // namespace qv4::testing
