#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "report/report.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "tests/files/files_fixture.h"
#include "values/internal_error.h"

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

TEST_F(ReportTest, BranchesByFluidMeterTypeAndFlags) {
  SizingState& s = Job();
  s.fluid = cFluid::GasAir;
  s.Hydro = s.Xray = s.HardTest = s.PWHT = s.NACE = s.Mcerts = false;
  s.Fcal = true;
  s.crn = CRN::ASMEb311;
  s.Notes = "first  line\r\nsecond";
  PointCalc();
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
  try {
    SaveReport(ReportMode::Text, "", Path("no folder/report.txt"));
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_EQ(e.text(), "SaveReport() error");
  }
  SaveReport(ReportMode::Csv, "x.bmp", Path("report.csv"));
  EXPECT_EQ(ReadAll(Path("report.csv")), Report(ReportMode::Csv, "x.bmp"));
}

}  // namespace
}  // namespace qv4::testing
