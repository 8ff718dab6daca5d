// The data sheet and the envelope picture as qv4cli writes them without a display, read
// back with poppler's tools: the verdict with every finding on the first page, every
// client text whole, no US unit under metric preferences, the envelope at 300 dots per
// inch, the paper from --paper, the preferences and the locale, embedded fonts, no page
// that starts or ends with a lone line of a paragraph or ends with a heading.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "files/prefs_files.h"
#include "files/sizing_file.h"
#include "sizing/dispatch.h"
#include "sizing/prefs.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "tests/cli/run_cli.h"

namespace qv4::testing {
namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command) { return CommandOutput(command); }

// The text of each page as laid out (pdftotext -layout).
std::vector<std::string> Pages(const std::string& pdf) {
  const std::string text = Output("pdftotext -layout " + ShellQuote(pdf) + " -");
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
    pages.push_back(text.substr(start, end - start));
  return pages;
}

// A text with every run of white space made one blank: how a wrapped text reads.
std::string Prose(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::vector<std::string> LinesOf(const std::string& page) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; start <= page.size(); start = end + 1) {
    end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    std::string line = page.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The page size pdfinfo names for page n (1-based): "595 x 842 pts (A4)".
std::string PageSize(const std::string& pdf, int n) {
  const std::string info =
      Output("pdfinfo -f " + std::to_string(n) + " -l " + std::to_string(n) + " " + ShellQuote(pdf));
  std::smatch match;
  const std::regex line("Page +" + std::to_string(n) + " size: +([^\\n]*)");
  return std::regex_search(info, match, line) ? match[1].str() : std::string();
}

int PageCount(const std::string& pdf) {
  std::smatch match;
  const std::string info = Output("pdfinfo " + ShellQuote(pdf));
  return std::regex_search(info, match, std::regex("Pages: +(\\d+)")) ? std::stoi(match[1].str()) : 0;
}

class DataSheetTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitSizing();
    SetDefaultPrefs();
    NewJob(Job());
    folder_ = fs::path(QV4_BINARY_DIR) / "sheet-test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
      if (const char* value = std::getenv(variable)) saved_.emplace_back(variable, value);
      unsetenv(variable);
    }
  }
  void TearDown() override {
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) unsetenv(variable);
    for (const auto& [variable, value] : saved_) setenv(variable.c_str(), value.c_str(), 1);
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // The current job saved as a sizing file, with the client and preparer named.
  std::string SaveJob(const std::string& name) {
    const std::string path = Path(name);
    EXPECT_TRUE(SaveSizingFile(Job(), path).ok);
    return path;
  }

  // A preferences file of common metric units with base conditions of 15 °C and
  // 1.01325 bar; the program's own preferences stay as they were.
  std::string MetricPrefs() {
    const UPrefsRecord before = UPrefs();
    UPrefsRecord& p = UPrefs();
    p.unitSystem = 2;
    p.pressureUnit = "bar";
    p.tempUnit = "C";
    p.densityUnit = "kg/m3";
    p.volumeFlowUnit = "m3/hr";
    p.massFlowUnit = "kg/hr";
    p.velocityUnit = "m/sec";
    p.pressureLossUnit = "mbar";
    p.baseTemperatureK = 288.15;
    p.basePressurePa = 101325.0;
    const std::string path = Path("metric.QV4config");
    EXPECT_TRUE(SaveUserPrefsFile(path).ok);
    UPrefs() = before;
    return path;
  }

  fs::path folder_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

// qv4cli size options for a metric job with the family given and flows up to `most`.
std::vector<std::string> MetricJob(const std::string& prefs, const std::string& family, const std::string& most) {
  return {"size", "--prefs", prefs, "--family", family, "--set", "Qbmin=100 m3/hr", "--set", "Qbmax=" + most,
          "--set", "PgMin=10 bar", "--set", "PgMax=20 bar", "--set", "Tfmin=5 C", "--set", "Tfmax=40 C", "--auto"};
}

// Makes a job fail: a 12 inch turbine for a small flow with a flange below its pressure.
void FailingJob() {
  SizingState& s = Job();
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "200", s.DV_Qbmin));
  ASSERT_TRUE(uDVsetValStrTempUnits("ft3/min", "1200", s.DV_Qbmax));
  SetFlange(Job(), FlangeRating::Ansi150);
  SelectMeter(Job(), cMeter{25});
}

// A turbine too big for the least flow on flanges below its pressure; an ultrasonic meter
// in metric units whose least flow is too slow where the gas is too thin. The findings'
// units are marked as everywhere on the sheet.
TEST_F(DataSheetTest, AFailingJobSaysSoOnItsFirstPageWithEveryFinding) {
  FailingJob();
  const std::vector<std::vector<std::string>> jobs = {
      {"size", "--load", SaveJob("failing.QV4size")},
      MetricJob(MetricPrefs(), "ultrasonic", "30000 m3/hr"),
  };
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    const std::string pdf = Path("failing" + std::to_string(k) + ".pdf");
    std::vector<std::string> args = jobs[k];
    args.insert(args.end(), {"--json", "--pdf", pdf});
    std::string line;
    for (const std::string& a : args) line += " " + ShellQuote(a);
    const CliRun run = RunCliLine(line);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json result = nlohmann::json::parse(run.out);
    ASSERT_FALSE(result["range_ok"].get<bool>());
    ASSERT_GE(result["findings"].size(), 2u);
    const std::vector<std::string> pages = Pages(pdf);
    ASSERT_GE(pages.size(), 2u);
    const std::string first = Prose(pages[0]);
    const std::string model = result["meter_name"].get<std::string>() + result["meter_size"].get<std::string>();
    EXPECT_NE(first.find(model + " does not pass the range check: " + result["findings"][0]["check"].get<std::string>()),
              std::string::npos)
        << first;
    // The terminal writes the units as the window does ("psi", "F"); the sheet marks
    // pressures gauge or absolute and gives temperatures their degree sign, and writes
    // no unit unmarked.
    EXPECT_FALSE(std::regex_search(first, std::regex("\\d psi\\b|\\d F\\b"))) << first;
    const std::string unmarked = std::regex_replace(first, std::regex("\\b(psi)[ga]\\b|°(F)"), "$1$2");
    for (const auto& finding : result["findings"]) {
      const std::string text = Prose(" " + finding["text"].get<std::string>() + " ");
      EXPECT_NE(unmarked.find(text.substr(1, text.size() - 2)), std::string::npos) << finding["text"];
    }
  }
  // The flanges' limit is a gauge pressure at the greatest temperature.
  EXPECT_NE(Prose(Pages(Path("failing0.pdf"))[0]).find("flanges limit the working pressure to 275.0 psig at 100.0 °F"),
            std::string::npos);
}

TEST_F(DataSheetTest, EveryClientTextReadsWhole) {
  SizingState& s = Job();
  s.strTagNum = "FT-101, \"north\" run";
  s.strEndUsr = "ACME Gas, Inc. \xe2\x80\x93 Z\xc3\xbcrich";
  s.strlocatn = "\xce\xa9mega plant, \xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 \"Yard 3\"";
  s.strEPC = "Engineering & Sons; contractor whose name fills sixty-three ch";  // the most a client text holds
  s.strJobRef = "RFQ #2024/17";
  s.strQuote = "Q-77";
  s.strContact = "Jo\xc3\xabl O'Brien, +1 555 0100";
  UPrefs().UserName = "P\xc3\xa9ter Szab\xc3\xb3";
  const std::string job = SaveJob("client.QV4size");
  const std::string pdf = Path("client.pdf");
  // The preparer comes from the preferences.
  const std::string prefs = Path("prefs.QV4config");
  ASSERT_TRUE(SaveUserPrefsFile(prefs).ok);
  const CliRun run = RunCli({"size", "--prefs", prefs, "--load", job, "--pdf", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> pages = Pages(pdf);
  ASSERT_FALSE(pages.empty());
  const std::string first = Prose(pages[0]);
  for (const std::string* text : {&s.strTagNum, &s.strEndUsr, &s.strlocatn, &s.strEPC, &s.strJobRef, &s.strQuote,
                                  &s.strContact, &UPrefs().UserName})
    EXPECT_NE(first.find(*text), std::string::npos) << *text;
}

// Metric preferences: every quantity of every page in metric units, the base conditions
// beside the standard flows; for a turbine and an ultrasonic meter. (The catalogue names
// its models by their nominal size in inches: "Korvel T16 2 inch" is a name.)
TEST_F(DataSheetTest, MetricPreferencesGiveNoUsUnitAnywhere) {
  const std::string prefs = MetricPrefs();
  const std::regex us("psi|ft3|ft/s|\\bfps\\b|lbm|inwc|\\bmph\\b|mcf|°F|°R|\\d\\s*in\\b");
  const std::pair<const char*, const char*> families[] = {{"turbine", "700 m3/hr"}, {"ultrasonic", "30000 m3/hr"}};
  for (const auto& [family, most] : families) {
    const std::string pdf = Path(std::string(family) + ".pdf");
    std::string line;
    for (const std::string& a : MetricJob(prefs, family, most)) line += " " + ShellQuote(a);
    const CliRun run = RunCliLine(line + " --pdf " + ShellQuote(pdf));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> pages = Pages(pdf);
    ASSERT_GE(pages.size(), 2u) << family;
    for (std::size_t n = 0; n < pages.size(); ++n) {
      for (const std::string& line : LinesOf(pages[n])) {
        std::smatch hit;
        if (std::regex_search(line, hit, us)) ADD_FAILURE() << family << " page " << n + 1 << ": " << hit.str() << " in " << line;
      }
    }
    const std::string all = Prose(pages[0] + pages[1]);
    EXPECT_NE(all.find("std m3/hr at 15.0 °C, 1.01325 bar a"), std::string::npos) << family;
    EXPECT_NE(all.find("bar g"), std::string::npos) << family;
    EXPECT_NE(all.find(" mm"), std::string::npos) << family;
  }
}

// The envelope stands alone on the last page, landscape, a map of 300 dots per inch at
// its printed size; every font is embedded.
TEST_F(DataSheetTest, TheEnvelopeIsPrintedAt300DotsPerInchAndTheFontsAreEmbedded) {
  const std::string pdf = Path("sheet.pdf");
  const CliRun run = RunCli({"size", "--auto", "--pdf", pdf, "--paper", "a4"});
  ASSERT_EQ(run.status, 0) << run.err;
  const int pages = PageCount(pdf);
  ASSERT_GE(pages, 2);
  // The map is drawn as shapes at its 300 dots per inch: no picture, and the envelope page
  // renders at that resolution with the map's colours over most of its width.
  EXPECT_EQ(Output("pdfimages -list " + ShellQuote(pdf)).find(" image "), std::string::npos);
  const std::string png = Path("envelope");
  Output("pdftoppm -r 300 -png -singlefile -f " + std::to_string(pages) + " -l " + std::to_string(pages) + " " +
         ShellQuote(pdf) + " " + ShellQuote(png));
  const std::string size = Output("file " + ShellQuote(png + ".png"));
  EXPECT_TRUE(std::regex_search(size, std::regex("350[89] x 2480"))) << size;  // A4 landscape at 300 dpi
  EXPECT_NE(PageSize(pdf, pages).find("842 x 595"), std::string::npos) << PageSize(pdf, pages);

  const std::vector<std::string> fonts = LinesOf(Output("pdffonts " + ShellQuote(pdf)));
  int listed = 0;
  for (std::size_t k = 2; k < fonts.size(); ++k) {
    std::smatch m;
    if (!std::regex_search(fonts[k], m, std::regex(" (yes|no) +(yes|no) +(yes|no) +\\d+ +\\d+$"))) continue;
    ++listed;
    EXPECT_EQ(m[1].str(), "yes") << fonts[k];
  }
  EXPECT_GE(listed, 2);
}

// The paper: --paper first, else the preferences' choice, else the locale's
// (LC_ALL, LC_PAPER, LANG, the first that is set); a paper that is neither is refused
// before anything is written.
TEST_F(DataSheetTest, PaperComesFromTheOptionThePreferencesOrTheLocale) {
  const std::string letterPrefs = Path("letter.QV4config");
  UPrefs().paper = PaperSize::Letter;
  ASSERT_TRUE(SaveUserPrefsFile(letterPrefs).ok);
  struct Case {
    std::vector<std::pair<const char*, const char*>> environment;
    std::vector<std::string> options;
    const char* paper;
  };
  const Case cases[] = {
      {{{"LC_PAPER", "en_US.UTF-8"}}, {}, "(letter)"},
      {{{"LC_PAPER", "de_DE.UTF-8"}}, {}, "(A4)"},
      {{{"LANG", "en_CA.UTF-8"}}, {}, "(letter)"},
      {{{"LANG", "fr_FR.UTF-8"}}, {}, "(A4)"},
      {{{"LC_ALL", "C"}, {"LC_PAPER", "en_US.UTF-8"}}, {}, "(A4)"},
      {{}, {}, "(A4)"},
      {{{"LC_PAPER", "en_US.UTF-8"}}, {"--paper", "a4"}, "(A4)"},
      {{{"LC_PAPER", "de_DE.UTF-8"}}, {"--paper", "LETTER"}, "(letter)"},
      {{{"LC_PAPER", "de_DE.UTF-8"}}, {"--prefs", letterPrefs}, "(letter)"},
      {{{"LC_PAPER", "de_DE.UTF-8"}}, {"--prefs", letterPrefs, "--paper", "a4"}, "(A4)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) unsetenv(variable);
    for (const auto& [variable, value] : c.environment) setenv(variable, value, 1);
    const std::string pdf = Path("paper" + std::to_string(++n) + ".pdf");
    std::vector<std::string> args = {"size", "--pdf", pdf};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string line;
    for (const std::string& a : args) line += " " + ShellQuote(a);
    const CliRun run = RunCliLine(line);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(PageSize(pdf, 1).find(c.paper), std::string::npos) << "case " << n << ": " << PageSize(pdf, 1);
  }
  const std::string refused = Path("a3.pdf");
  const CliRun run = RunCli({"size", "--pdf", refused, "--paper", "a3", "--csv", Path("a3.csv")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "--paper: \"a3\" is not a4 or letter\n");
  EXPECT_FALSE(fs::exists(refused));
  EXPECT_FALSE(fs::exists(Path("a3.csv")));
}

// Long notes of numbered paragraphs ("p3w7" is word 7 of paragraph 3), started at many
// places of a page: no page starts or ends with one line of a paragraph that goes on
// across the break, and no page ends with a heading.
TEST_F(DataSheetTest, NoPageStartsOrEndsWithALoneLine) {
  const std::set<std::string> headings = {"Results at minimum, normal and maximum flow", "Operating conditions", "Gas",
                                          "Meter", "Reference conditions", "Notes"};
  const std::regex word("p(\\d+)w\\d+");
  int splits = 0;  // paragraphs that went on across a break: the case the rule is for
  for (int lead = 0; lead < 10; ++lead) {
    std::string notes;
    // A few lines of short paragraphs first move the long ones along the page.
    for (int p = 0; p < lead; ++p) notes += "p" + std::to_string(100 + p) + "w1 p" + std::to_string(100 + p) + "w2\r\n";
    for (int p = 0; p < 14; ++p) {
      const int words = 40 + 23 * (p % 4);  // three to six lines each
      for (int w = 0; w < words; ++w) notes += "p" + std::to_string(p) + "w" + std::to_string(w) + (w + 1 < words ? " " : "");
      notes += "\r\n";
    }
    Job().Notes = notes.substr(0, kNotesLen);
    const std::string job = SaveJob("notes" + std::to_string(lead) + ".QV4size");
    const std::string pdf = Path("notes" + std::to_string(lead) + ".pdf");
    const CliRun run = RunCli({"size", "--load", job, "--pdf", pdf, "--paper", "a4"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> pages = Pages(pdf);
    ASSERT_GE(pages.size(), 3u);
    // Each page's body lines (the footer and blank lines left out), with the paragraph
    // a line of the notes belongs to (-1 for other lines).
    std::vector<std::vector<std::pair<std::string, int>>> bodies;
    for (const std::string& page : pages) {
      std::vector<std::pair<std::string, int>> body;
      for (const std::string& line : LinesOf(page)) {
        if (line.find_first_not_of(' ') == std::string::npos || line.find("Page ") != std::string::npos) continue;
        std::smatch m;
        body.emplace_back(line.substr(line.find_first_not_of(' ')),
                          std::regex_search(line, m, word) ? std::stoi(m[1].str()) : -1);
      }
      bodies.push_back(std::move(body));
    }
    for (std::size_t n = 0; n + 1 < bodies.size(); ++n) {
      ASSERT_FALSE(bodies[n].empty());
      EXPECT_EQ(headings.count(bodies[n].back().first), 0u) << "lead " << lead << ", page " << n + 1 << " ends with a heading";
      if (bodies[n + 1].empty()) continue;
      const int paragraph = bodies[n].back().second;
      if (paragraph < 0 || bodies[n + 1].front().second != paragraph) continue;
      // The paragraph goes on across the break: two of its lines on either side.
      ++splits;
      ASSERT_GE(bodies[n].size(), 2u);
      ASSERT_GE(bodies[n + 1].size(), 2u);
      EXPECT_EQ(bodies[n][bodies[n].size() - 2].second, paragraph) << "lead " << lead << ", end of page " << n + 1;
      EXPECT_EQ(bodies[n + 1][1].second, paragraph) << "lead " << lead << ", start of page " << n + 2;
    }
  }
  EXPECT_GE(splits, 5);
}

// The envelope picture alone: 1600 pixels wide unless --width says otherwise, two thirds
// as high; a width out of range and a job without a meter are refused, the CSV names the
// picture written.
TEST_F(DataSheetTest, ThePictureAloneHasItsWidthAndTheCsvNamesIt) {
  const auto size = [](const std::string& png) {
    std::ifstream in(png, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto word = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    return std::pair<int, int>{word(16), word(20)};
  };
  const std::string wide = Path("wide.png"), narrow = Path("narrow.png");
  ASSERT_EQ(RunCli({"size", "--auto", "--picture", wide, "--csv", Path("job.csv")}).status, 0);
  EXPECT_EQ(size(wide), (std::pair<int, int>{1600, 1067}));
  ASSERT_EQ(RunCli({"size", "--auto", "--picture", narrow, "--width", "800"}).status, 0);
  EXPECT_EQ(size(narrow), (std::pair<int, int>{800, 533}));
  std::ifstream csv(Path("job.csv"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(csv)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\r\n,Operating envelope - see:,wide.png\r\n"), std::string::npos);
  // A picture in another folder is named by its whole path.
  fs::create_directories(Path("pictures"));
  ASSERT_EQ(RunCli({"size", "--auto", "--picture", Path("pictures/env.png"), "--csv", Path("other.csv")}).status, 0);
  std::ifstream other(Path("other.csv"), std::ios::binary);
  const std::string otherText((std::istreambuf_iterator<char>(other)), std::istreambuf_iterator<char>());
  EXPECT_NE(otherText.find("\r\n,Operating envelope - see:," + Path("pictures/env.png") + "\r\n"),
            std::string::npos)
      << otherText;

  CliRun run = RunCli({"size", "--auto", "--picture", Path("tiny.png"), "--width", "50"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("--width"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(Path("tiny.png")));
  run = RunCli({"size", "--family", "ultrasonic", "--picture", Path("none.png"), "--csv", Path("none.csv")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no meter is chosen"), std::string::npos) << run.err;
  std::ifstream none(Path("none.csv"), std::ios::binary);
  const std::string noneText((std::istreambuf_iterator<char>(none)), std::istreambuf_iterator<char>());
  EXPECT_NE(noneText.find("\r\n,Operating envelope - see:,\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qv4::testing
