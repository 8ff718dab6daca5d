#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "report/report.h"
#include "sizing/job_values.h"
#include "sizing/dispatch.h"
#include "sizing/catalogue.h"
#include "sizing/operating_point.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "sizing/unit_groups.h"
#include "tests/files/files_fixture.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "tests/sizing/meters.h"

namespace qv4::testing {
namespace {

class ReportTest : public FilesTest {
protected:
  static std::string Report(ReportMode mode, std::string_view picture = "") {
    std::ostringstream out;
    WriteReport(Job(), mode, picture, out);
    return out.str();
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
  AutoSize(Job());
  ASSERT_EQ(Job().choice, cChoice::autoSelected);
  const std::string text = Report(ReportMode::Text);
  ExpectGolden(text, "tests/report/data/default_job.txt");
  ExpectGolden(Report(ReportMode::Csv, "TM_job.bmp"), "tests/report/data/default_job.csv");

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
    GaugeToAbsolute(Job());
  };
  const GoldenJob jobs[] = {
      {"large_turbine_us", 0,
       [&](SizingState& s) {
         SetFluid(Job(), cFluid::GasGCN);
         ASSERT_TRUE(RVsetValStr("0.62", s.RV_Gr));
         ASSERT_TRUE(RVsetValStr("1.5", s.RV_pCO2));
         ASSERT_TRUE(RVsetValStr("0.8", s.RV_pN2));
         ASSERT_TRUE(UpdateGCN(Job(), false));
         UpdateGCN(Job(), true);
         const char* qb[] = {"30000", "150000"};
         const char* pg[] = {"300", "600"};
         const char* tf[] = {"30", "90"};
         ranges(s, qb, "ft3/min", pg, "psi", tf, "F");
         SetFlange(Job(), FlangeRating::Ansi600);
         s.strTagNum = "FT-101";
         ASSERT_TRUE(AutoSize(Job()));
       },
       "Korvel T23", true},
      {"ultrasonic_si", 1,
       [&](SizingState& s) {
         SetFluid(Job(), cFluid::GasMF);
         Slate slate{};
         slate[Index(Component::C1)] = 0.90;
         slate[Index(Component::C2)] = 0.05;
         slate[Index(Component::C3)] = 0.02;
         slate[Index(Component::CO2)] = 0.015;
         slate[Index(Component::N2)] = 0.015;
         MixSetSlate(slate, s.GasMix);
         SetMeterFamily(Job(), true);
         const char* qb[] = {"40000", "300000"};
         const char* pg[] = {"30", "50"};
         const char* tf[] = {"5", "40"};
         ranges(s, qb, "m3/hr", pg, "bar", tf, "C");
         SetFlange(Job(), FlangeRating::Ansi600);
         s.crn = CRN::ASMEb311;
         s.Xray = s.NACE = s.Fcal = true;
         SetNotes(Job(), "Spool to be supplied with\r\nupstream  flow conditioner");
         ASSERT_TRUE(AutoSize(Job()));
       },
       "Ulmar-14", true},
      {"air_wafer_common_metric", 2,
       [&](SizingState& s) {
         SetFluid(Job(), cFluid::GasAir);
         const char* qb[] = {"250", "900"};
         const char* pg[] = {"2", "6"};
         const char* tf[] = {"10", "30"};
         ranges(s, qb, "m3/hr", pg, "bar", tf, "C");
         SetFlange(Job(), FlangeRating::Ansi150);
         SelectMeter(Job(), cMeter{12});
         PointCalc(Job());
       },
       "Trevo wafer std", true},
      {"generic_gas_failing_mks", 3,
       [&](SizingState& s) {
         SetFluid(Job(), cFluid::GasTcPc);
         enter(s.DV_Tc, "304.13", "K");
         enter(s.DV_Pc, "73.77", "bar");
         ASSERT_TRUE(RVsetValStr("0.225", s.RV_W));
         enter(s.DV_Mr, "44.01", "kg/kmole");
         const char* qb[] = {"60", "400"};
         const char* pg[] = {"40", "70"};
         const char* tf[] = {"5", "30"};
         ranges(s, qb, "ft3/min", pg, "bar", tf, "C");
         SetEndConnection(Job(), cEndConnections::other, "grayloc hub");
         AutoSize(Job());
       },
       "Trevo ball bearing", false},
  };
  // Units are the preferences' and the values' own: put back what the test found.
  std::vector<std::string> units;
  for (const JobValueRow& row : kJobDValRows) units.push_back(uDVgetUnits(Job().*row.dval));
  for (const GoldenJob& job : jobs) {
    SCOPED_TRACE(job.name);
    SetUp();
    ASSERT_TRUE(ApplyUnitSystem(Job(), job.unitSystem));
    job.build(Job());
    EXPECT_EQ(GetMeterSpec(Job().meter).name, job.meter);
    EXPECT_EQ(JobVerdict(Job()).Passed(), job.passes) << JobVerdict(Job()).Summary();
    ExpectGolden(Report(ReportMode::Text), "tests/report/data/" + std::string(job.name) + ".txt");
    ExpectGolden(Report(ReportMode::Csv, std::string(job.name) + ".bmp"), "tests/report/data/" + std::string(job.name) + ".csv");
  }
  SetDefaultPrefs();
  for (std::size_t i = 0; i < units.size(); ++i) uDVsetUnits(units[i], Job().*kJobDValRows[i].dval);
}

// A meter that fails the range check says so in the report, with every finding: wrapped
// under the values on paper, one row each in the CSV.
TEST_F(ReportTest, FailedRangeCheckPrintsItsFindings) {
  SizingState& s = Job();
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "200", s.DV_Qbmin));
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "1200", s.DV_Qbmax));
  SelectMeter(Job(), meters::kT23);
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
            ",\"At minimum flow the flow is below the meter's minimum: the actual flow is 7.5134 ft3/min, below the "
            "minimum of 391.1 ft3/min at maximum pressure and minimum temperature. Choose the Korvel T15 1-1/2 inch: "
            "it covers the whole range of flows.\"");
}

TEST_F(ReportTest, BranchesByFluidMeterTypeAndFlags) {
  SizingState& s = Job();
  s.fluid = cFluid::GasAir;
  s.Hydro = s.Xray = s.HardTest = s.PWHT = s.NACE = s.Mcerts = false;
  s.Fcal = true;
  s.crn = CRN::ASMEb311;
  s.Notes = "first  line\r\nsecond";
  PointCalc(Job());
  std::vector<std::string> lines = Lines(Report(ReportMode::Text, "pic.bmp"));
  auto molar = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("             Molar mass"); });
  ASSERT_NE(molar, lines.end());
  EXPECT_TRUE((molar + 1)->starts_with("         Base density "));
  EXPECT_TRUE(Has(lines, "                Testing          "));
  EXPECT_TRUE(Has(lines, "                          flow lab calibration  "));
  EXPECT_TRUE(Has(lines, "           Construction ASME B31.1"));
  EXPECT_TRUE(Has(lines, "first line"));
  EXPECT_TRUE(Has(lines, "second"));
  EXPECT_TRUE(Has(lines, "            Operating envelope - see: pic.bmp"));
  // The notes are one record; the line break stays within its cell, double blanks part cells.
  const std::string csvText = Report(ReportMode::Csv);
  EXPECT_NE(csvText.find("\r\nfirst,\"line\r\nsecond\"\r\n"), std::string::npos);
  EXPECT_TRUE(Has(Lines(csvText), ",Operating envelope - see:,"));

  s.fluid = cFluid::GasGCN;
  lines = Lines(Report(ReportMode::Text));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with("              Carbon dioxide% ");
  }));

  SetMeterFamily(Job(), true);
  s.fluid = cFluid::GasMF;
  AutoSize(Job());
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
  const WriteResult missing = SaveReport(Job(), ReportMode::Text, "", Path("no folder/report.txt"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.reason, "No such file or directory");
  EXPECT_FALSE(SaveReport(Job(), ReportMode::Text, "", "").ok);
  ASSERT_TRUE(SaveReport(Job(), ReportMode::Csv, "x.bmp", Path("report.csv")).ok);
  EXPECT_EQ(ReadAll(Path("report.csv")), Report(ReportMode::Csv, "x.bmp"));
}

// Numbers set into the report's fixed-width fields are rounded to what fits, never cut.
TEST_F(ReportTest, NumbersInFixedWidthsAreRoundedNotCut) {
  SizingState& s = Job();
  MixSetComponent(0.001007, Component::nC4, s.GasMix);  // 0.1007 %
  // A large ultrasonic meter at high pressure: capacities of seven digits.
  SetMeterFamily(Job(), true);
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "1000000", s.DV_Qbmax));
  ASSERT_TRUE(uDVsetValStrTempUnits("psi", "3000", s.DV_PgMax));
  ASSERT_TRUE(uDVsetValStrTempUnits("psi", "1000", s.DV_PgMin));
  BaseUpdate(Job());
  GaugeToAbsolute(Job());
  ASSERT_TRUE(AutoSize(Job()));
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
      const double limit = (row < 3 ? FlowLimit(Job(), kinds[c], row + 1) : FlowLimit(Job(), kinds[c] + 3, 0)).value();
      EXPECT_LE(cell.size(), 8u) << cell;
      EXPECT_NEAR(x, limit, 0.5) << cell;
    }
  }
}

// A crosshair without a physical density leaves the capacities that depend on it
// uncomputed: they read "--", never "Infinite" or a negative flow.
TEST_F(ReportTest, CapacitiesWithoutAPhysicalDensityAreShownAsNotComputed) {
  SizingState& s = Job();
  SelectMeter(Job(), meters::kT13);
  ASSERT_TRUE(uDVsetValStrTempUnits("K", "80", s.DV_Tf));
  ASSERT_TRUE(uDVsetValStrTempUnits("pa", "100000", s.DV_Pf));
  PointCalc(Job());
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

// The records of a CSV text as RFC 4180 reads them: fields parted by commas, records
// ended by CR LF; a field in double quotes holds commas, line breaks and doubled quotes.
// Nothing for a text that breaks the rules (a quote inside a bare field, text after a
// closing quote, a quote left open, a record not ended by CR LF).
std::optional<std::vector<std::vector<std::string>>> ReadCsv(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::size_t i = 0;
  while (i < text.size()) {
    std::string field;
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] != '"') {
          field += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
        if (text[i] == '"') return std::nullopt;
        field += text[i++];
      }
    }
    record.push_back(std::move(field));
    if (i < text.size() && text[i] == ',') {
      ++i;
    } else if (text.substr(i, 2) == "\r\n") {
      i += 2;
      records.push_back(std::move(record));
      record.clear();
    } else {
      return std::nullopt;
    }
  }
  if (!record.empty()) return std::nullopt;
  return records;
}

using Record = std::vector<std::string>;

// Client texts with the characters CSV must guard (commas, quotes, line breaks) and
// UTF-8 come back from the CSV cell for cell, each in the cell after its label; the
// notes come back as their record.
TEST_F(ReportTest, CsvReadsBackEveryTextWhole) {
  const std::string texts[] = {
      "ACME Gas, Inc.", "\"Quoted\" name", "\"", "line one\r\nline two", "Z\xc3\xbcrich \xe2\x80\x93 \xe6\x9d\xb1\xe4\xba\xac",
      "a,b\r\n\"c\",", "3\" pipe, 2\" bore",
  };
  SizingState& s = Job();
  std::string* const fields[] = {&s.strTagNum, &s.strEndUsr, &s.strlocatn, &s.strEPC, &s.strJobRef, &s.strQuote, &s.strContact};
  const char* const labels[] = {"Tag number", "End user", "Location", "Engineering Contractor", "Job reference number",
                                "Quote number", "Contact"};
  for (std::size_t rotation = 0; rotation < std::size(texts); ++rotation) {
    for (std::size_t k = 0; k < std::size(fields); ++k) *fields[k] = texts[(k + rotation) % std::size(texts)];
    s.Notes = texts[rotation] + std::string(" and, \"more\"");
    const std::optional<std::vector<Record>> csv = ReadCsv(Report(ReportMode::Csv, "job, 1.bmp"));
    ASSERT_TRUE(csv.has_value()) << "rotation " << rotation;
    for (std::size_t k = 0; k < std::size(fields); ++k)
      EXPECT_NE(std::find(csv->begin(), csv->end(), Record{"", labels[k], *fields[k]}), csv->end()) << labels[k];
    const auto notes = std::find(csv->begin(), csv->end(), Record{"Notes:"});
    ASSERT_NE(notes, csv->end());
    EXPECT_EQ(*(notes + 1), Record{s.Notes});
    EXPECT_NE(std::find(csv->begin(), csv->end(), Record{"", "Operating envelope - see:", "job, 1.bmp"}), csv->end());
  }
}

// Each number of the CSV has a cell of its own under its caption: the capacity table's
// captions over their columns, the units in cells beside the numbers.
TEST_F(ReportTest, CsvNumbersStandInTheirOwnCellsUnderTheirCaptions) {
  AutoSize(Job());
  const std::optional<std::vector<Record>> csv = ReadCsv(Report(ReportMode::Csv));
  ASSERT_TRUE(csv.has_value());
  const auto header = std::find_if(csv->begin(), csv->end(), [](const Record& r) { return r.front() == "Range:"; });
  ASSERT_GE(std::distance(header, csv->end()), 5);
  EXPECT_EQ(*header, (Record{"Range:", "Minimum", "Maximum", "Extended", ""}));
  for (int row = 1; row <= 4; ++row) {
    const Record& cells = *(header + row);
    ASSERT_EQ(cells.size(), header->size()) << row;
    for (std::size_t c = 1; c <= 3; ++c) {
      double x = 0;
      EXPECT_TRUE(StrToReal(cells[c], x)) << row << ": " << cells[c];
    }
  }
  const std::pair<const char*, Record> rows[] = {
      {"Nominal flow range", {"", "Nominal flow range", "3.62", "to", "50.0", "ft3/min (actual)"}},
      {"Nominal K factor", {"", "Nominal K factor", "3350.0", "pulses/ft3"}},
      {"Speed", {"", "Speed", "at", "50.0", "actual ft3/min", "2791.7", "Hz", "27916.7", "R.P.M."}},
  };
  for (const auto& [label, expected] : rows) {
    const auto at = std::find_if(csv->begin(), csv->end(), [&](const Record& r) { return r.size() > 1 && r[1] == label; });
    ASSERT_NE(at, csv->end()) << label;
    EXPECT_EQ(*at, expected);
  }
}

}  // namespace
}  // namespace qv4::testing
