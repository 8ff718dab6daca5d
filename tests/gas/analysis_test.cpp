#include "gas/analysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace qv4 {
namespace {

// One analysis (mol %: C1 90, N2 2, CO2 1.5, C2 4, C3 1.5, iC4 0.3, nC4 0.4, neoC5 0.05,
// iC5 0.1, nC5 0.1, H2S 0.05) written in the forms laboratories and spreadsheets use.
Slate ExpectedSlate() {
  Slate s{};
  s[Index(Component::C1)] = 0.90;
  s[Index(Component::N2)] = 0.02;
  s[Index(Component::CO2)] = 0.015;
  s[Index(Component::C2)] = 0.04;
  s[Index(Component::C3)] = 0.015;
  s[Index(Component::iC4)] = 0.003;
  s[Index(Component::nC4)] = 0.004;
  s[Index(Component::neoC5)] = 0.0005;
  s[Index(Component::iC5)] = 0.001;
  s[Index(Component::nC5)] = 0.001;
  s[Index(Component::H2S)] = 0.0005;
  return s;
}

struct StyleCase {
  const char* style;
  const char* text;
};

const StyleCase kStyles[] = {
    {"symbols, commas, no unit (sum about 100)",
     "C1,90\nN2,2\nCO2,1.5\nC2,4\nC3,1.5\niC4,0.3\nnC4,0.4\nneoC5,0.05\niC5,0.1\nnC5,0.1\nH2S,0.05\n"},
    {"formulas and lower-case symbols, semicolons, decimal commas",
     "ch4;90\nN2;2\nco2;1,5\nC2H6;4\nC3H8;1,5\nIC4;0,3\nNC4;0,4\nNEOC5;0,05\nic5;0,1\nnc5;0,1\nh2s;0,05\n"},
    {"names with formulas in parentheses, CSV with a header and a total",
     "Component,Mol %\nMethane (CH4),90\nNitrogen (N2),2\nCarbon Dioxide (CO2),1.5\nEthane (C2H6),4\n"
     "Propane (C3H8),1.5\nIsobutane (C4H10),0.3\nn-Butane (C4H10),0.4\nNeopentane (C5H12),0.05\n"
     "i-Pentane (C5H12),0.1\nn-Pentane (C5H12),0.1\nHydrogen Sulfide (H2S),0.05\nTotal,100.00\n"},
    {"systematic names, TSV pasted from a spreadsheet (CR LF, trailing empty cells)",
     "Component\tmol%\t\r\nmethane\t90\t\r\nnitrogen\t2\r\ncarbon dioxide\t1.5\r\nethane\t4\r\npropane\t1.5\r\n"
     "2-methylpropane\t0.3\r\nnormal butane\t0.4\r\n2,2-dimethylpropane\t0.05\r\n2-methylbutane\t0.1\r\n"
     "n-pentane\t0.1\r\nhydrogen sulphide\t0.05\r\n"},
    {"text in columns from a PDF, name and formula side by side, units after the amounts",
     "# laboratory report 17\n  Methane CH4        90.000 mol%\n  Nitrogen N2         2.000 mol%\n"
     "  Carbon dioxide CO2  1.500 mol%\n  Ethane C2H6         4.000 mol%\n  Propane C3H8        1.500 mol%\n"
     "  i-Butane            0.300 mol%\n  n-Butane            0.400 mol%\n  neo-Pentane         0.050 mol%\n"
     "  isopentane          0.100 mol%\n  n-Pentane           0.100 mol%\n  H2S                 500 ppm\n"},
    {"row numbers before the names, a title and a header",
     "Gas analysis\nNo.\tComponent\tMol %\n1\tMethane\t90\n2\tNitrogen\t2\n3\tCarbon dioxide\t1.5\n"
     "4\tEthane\t4\n5\tPropane\t1.5\n6\tiC4\t0.3\n7\tnC4\t0.4\n8\tneoC5\t0.05\n9\tiC5\t0.1\n"
     "10\tnC5\t0.1\n11\tH2S\t0.05\n"},
    {"mole fractions by sum, quoted CSV",
     "\"Methane\",\"0.9\"\n\"N2\",0.02\nCO2,0.015\nC2,0.04\nC3,0.015\niC4,0.003\nnC4,0.004\n"
     "\"2,2-Dimethylpropane\",0.0005\niC5,0.001\nnC5,0.001\nH2S,0.0005\n"},
    {"symbols before names of two words",
     "C1 Methane,90\nN2 Nitrogen,2\nCO2 Carbon dioxide,1.5\nC2 Ethane,4\nC3 Propane,1.5\niC4 Iso butane,0.3\n"
     "nC4 Normal butane,0.4\nneoC5 Neo pentane,0.05\niC5 Iso pentane,0.1\nnC5 Normal pentane,0.1\n"
     "H2S Hydrogen sulfide,0.05\n"},
    {"ppm by the header",
     "Name;Amount [ppm]\nC1;900000\nN2;20000\nCO2;15000\nC2;40000\nC3;15000\niC4;3000\nnC4;4000\n"
     "neoC5;500\niC5;1000\nnC5;1000\nH2S;500\n"},
};

TEST(GasAnalysis, EveryNamingStyleGivesTheSameSlate) {
  const Slate expected = ExpectedSlate();
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(c.style);
    const AnalysisRead read = ReadAnalysis(c.text, "analysis.txt");
    ASSERT_TRUE(read.ok) << read.problem;
    for (int k = 0; k < kComponentCount; ++k) EXPECT_NEAR(read.slate[k], expected[k], 1e-12) << ComponentSymbol(Component(k));
    EXPECT_NEAR(read.sumPercent, 100.0, 1e-9);
  }
}

TEST(GasAnalysis, HexanesPlusIsSplitOverHexaneHeptaneAndOctane) {
  struct Case {
    const char* name;
    PlusSplit split;
    double c6, c7, c8;
  };
  const Case cases[] = {
      {"C6+", kHexanesPlusSplit, 0.47466, 0.35340, 0.17194},
      {"Hexanes plus", kHexanesPlusSplit, 0.47466, 0.35340, 0.17194},
      {"C6 plus", {0.5, 0.25, 0.25}, 0.5, 0.25, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AnalysisRead read = ReadAnalysis(std::string("C1,98\n") + c.name + ",2\n", "a.csv", c.split);
    ASSERT_TRUE(read.ok) << read.problem;
    EXPECT_NEAR(read.slate[Index(Component::nC6)], 0.02 * c.c6, 1e-15);
    EXPECT_NEAR(read.slate[Index(Component::nC7)], 0.02 * c.c7, 1e-15);
    EXPECT_NEAR(read.slate[Index(Component::nC8)], 0.02 * c.c8, 1e-15);
    EXPECT_NEAR(read.sumPercent, 100.0, 1e-9);
  }
}

TEST(GasAnalysis, SumOffHundredIsKeptAsRead) {
  const AnalysisRead read = ReadAnalysis("Methane 97.2\nEthane 2.1\n", "a.txt");
  ASSERT_TRUE(read.ok) << read.problem;
  EXPECT_NEAR(read.sumPercent, 99.3, 1e-9);
  EXPECT_DOUBLE_EQ(read.slate[Index(Component::C1)], 0.972);
}

// Every spelling of each unit an amount may carry.
TEST(GasAnalysis, EveryUnitWordIsRead) {
  const std::pair<const char*, const char*> words[] = {
      {"90", "%"}, {"90", "mol%"}, {"90", "mole%"}, {"90", "%mol"}, {"90", "molpercent"}, {"90", "percent"},
      {"900000", "ppm"}, {"900000", "ppmv"}, {"900000", "ppmmol"}, {"900000", "molppm"},
      {"0.9", "fraction"}, {"0.9", "molefraction"}, {"0.9", "molfraction"}, {"0.9", "frac"}, {"0.9", "molfrac"}};
  for (const auto& [methane, word] : words) {
    const std::string rest = std::string(methane) == "90" ? "10" : std::string(methane) == "0.9" ? "0.1" : "100000";
    const AnalysisRead read = ReadAnalysis("C1," + std::string(methane) + " " + word + "\nC2," + rest + " " + word + "\n",
                                           "lab.csv");
    ASSERT_TRUE(read.ok) << word << ": " << read.problem;
    EXPECT_DOUBLE_EQ(read.slate[Index(Component::C1)], 0.9) << word;
  }
}

TEST(GasAnalysis, RefusalsNameTheLineAndWhy) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"Component,Mol %\nC1,90\nMethan,10\n", 3, "\"Methan\" is not a component name"},
      {"C1,90\nC2,5\nmethane (CH4),5\n", 3, "C1 is given again (first on line 1)"},
      {"C1,90\nn-hexane,5\nC6+,5\n", 3, "C6+ includes nC6, given already (first on line 2)"},
      {"C1,90\nC2,abc\n", 2, "\"abc\" is not an amount"},
      {"C1,90\nC2,1.2.3\n", 2, "\"1.2.3\" is not an amount"},
      {"C1,90\nC2,5-3\n", 2, "\"5-3\" is not an amount"},
      {"C1,90\nC2,1e999\n", 2, "\"1e999\" is not an amount"},
      {"C1;90\nC2; %\n", 2, "\"%\" is not an amount"},
      {"C1,90\nC2\n", 2, "a component name and its amount are needed"},
      {"C1,101 %\n", 1, "the amount of C1, 101, is not 0 to 100 mol %"},
      {"C1,90\nC2,-1\nC3,11\n", 2, "the amount of C2, -1, is not 0 to 100 mol %"},
      {"Component,Mass %\nC1,90\n", 1, "amounts by mass are not mole amounts: give mol %, mole fractions or ppm"},
      {"C1,20\nC2,10\n", 0, "the amounts sum to 30, neither about 100 (mol %) nor about 1 (mole fractions): name the unit in a header line (mol %, fraction or ppm)"},
      {"Component,Mol %\n", 0, "no component with an amount was found"},
      {"C1,0 %\nC2,0 mol%\n", 0, "every mole fraction is 0: a gas needs at least one component above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const AnalysisRead read = ReadAnalysis(c.text, "lab.csv");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.line, c.line);
    EXPECT_EQ(read.reason, c.reason);
    const std::string where = c.line ? "lab.csv, line " + std::to_string(c.line) + ": " : "lab.csv: ";
    EXPECT_EQ(read.problem, where + c.reason);
    EXPECT_EQ(read.slate, Slate{}) << "a refused analysis gives no composition";
  }
}

TEST(GasAnalysis, FileIsReadOrRefusedByName) {
  const std::string path = std::string(QV4_BINARY_DIR) + "/analysis_test.csv";
  std::ofstream(path) << "C1,99\nHe,1\n";
  const AnalysisRead read = ReadAnalysisFile(path);
  ASSERT_TRUE(read.ok) << read.problem;
  EXPECT_DOUBLE_EQ(read.slate[Index(Component::He)], 0.01);
  std::remove(path.c_str());
  const AnalysisRead missing = ReadAnalysisFile(path);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.problem, path + ": the file cannot be read");
}

TEST(GasAnalysis, SplitTextIsReadAsSharesOrRefused) {
  const std::optional<PlusSplit> percent = ReadPlusSplit("50, 30, 20", nullptr);
  ASSERT_TRUE(percent);
  EXPECT_DOUBLE_EQ(percent->c7, 0.3);
  const std::optional<PlusSplit> fraction = ReadPlusSplit("0.6,0.4,0", nullptr);
  ASSERT_TRUE(fraction);
  EXPECT_DOUBLE_EQ(fraction->c6, 0.6);
  for (const char* bad : {"0.5,0.5", "0.5,0.3,0.3", "a,b,c", "0.5,0.5,0,0", "-0.1,0.6,0.5"}) {
    std::string problem;
    EXPECT_FALSE(ReadPlusSplit(bad, &problem)) << bad;
    EXPECT_FALSE(problem.empty()) << bad;
  }
}

}  // namespace
}  // namespace qv4
