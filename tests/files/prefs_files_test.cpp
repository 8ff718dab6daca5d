#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>

#include <cstdlib>
#include <cstring>
#include <string>

#include "files/prefs_files.h"
#include "files_fixture.h"
#include "values/filenames.h"

namespace qv4::testing {
namespace {

using PrefsFilesTest = FilesTest;

std::string TextAt(const UPrefsBytes& b, std::size_t at, std::size_t width) {
  std::string text;
  for (std::size_t i = at; i < at + width && b[i] != 0; ++i) text += static_cast<char>(b[i]);
  return text;
}
std::uint32_t WordAt(const UPrefsBytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
double DoubleAt(const UPrefsBytes& b, std::size_t at) {
  std::uint64_t v = WordAt(b, at) | (std::uint64_t{WordAt(b, at + 4)} << 32);
  double x;
  std::memcpy(&x, &v, 8);
  return x;
}

TEST_F(PrefsFilesTest, DefaultRecordHasTheTabledBytes) {
  const UPrefsBytes b = EncodeUPrefs(UPrefsRecord{});
  EXPECT_EQ(b.size(), 920u);
  EXPECT_EQ(b[0], 'a');
  const struct {
    std::size_t at, width;
    const char* text;
  } texts[] = {{1, 31, "14.696"},  {32, 31, "101.325353"}, {63, 83, "psi"},     {146, 83, "kpa"},
               {236, 83, "F"},     {319, 83, "psi"},        {402, 83, "kg/ft3"}, {485, 83, "ft3/min"},
               {568, 83, "lbm/hr"}, {651, 83, "ft/sec"},     {734, 83, "inwc"},   {844, 64, "your name here"}};
  for (const auto& t : texts) EXPECT_EQ(TextAt(b, t.at, t.width), t.text) << t.at;
  EXPECT_EQ(WordAt(b, 232), 0u);
  EXPECT_EQ(DoubleAt(b, 820), 288.70555555555995);
  EXPECT_EQ(DoubleAt(b, 828), 101559.77492837001);
  EXPECT_EQ(DoubleAt(b, 836), 101325.0);
  EXPECT_EQ(b[908], 1);
  EXPECT_EQ(WordAt(b, 912), 0xFFFFFFFFu);
  EXPECT_EQ(WordAt(b, 916), 0x7Fu);
  for (std::size_t pad : {229u, 230u, 231u, 817u, 818u, 819u, 909u, 910u, 911u}) EXPECT_EQ(b[pad], 0) << pad;
}

TEST_F(PrefsFilesTest, EveryFieldSurvivesEncodeAndDecodeIncludingFullWidthTexts) {
  UPrefsRecord p;
  p.convValue1 = std::string(31, '1');  // fills its width: no NUL
  p.convValue2 = "2";
  p.convUnit1 = std::string(83, 'u');
  p.convUnit2 = "bar";
  p.unitSystem = 3;
  p.tempUnit = "C";
  p.pressureUnit = "kpa";
  p.densityUnit = "kg/m3";
  p.volumeFlowUnit = "m3/hr";
  p.massFlowUnit = "kg/hr";
  p.velocityUnit = "m/s";
  p.pressureLossUnit = "pa";
  p.baseTemperatureK = 288.15;
  p.basePressurePa = 101325.0;
  p.atmosphericPressurePa = 99000.0;
  p.UserName = std::string(64, 'n');
  p.RangeAlerts = false;
  p.IncludeMeters = 0x55AA00FF11ull;
  p.paper = PaperSize::Letter;
  const UPrefsBytes b = EncodeUPrefs(p);
  EXPECT_EQ(b[32], '2');  // the first text ends exactly where the second begins
  EXPECT_EQ(b[909], 2);   // the paper, in the byte after the range alerts
  const UPrefsRecord q = DecodeUPrefs(b);
  EXPECT_EQ(q.convValue1, p.convValue1);
  EXPECT_EQ(q.convValue2, p.convValue2);
  EXPECT_EQ(q.convUnit1, p.convUnit1);
  EXPECT_EQ(q.convUnit2, p.convUnit2);
  EXPECT_EQ(q.unitSystem, p.unitSystem);
  EXPECT_EQ(q.tempUnit, p.tempUnit);
  EXPECT_EQ(q.pressureUnit, p.pressureUnit);
  EXPECT_EQ(q.densityUnit, p.densityUnit);
  EXPECT_EQ(q.volumeFlowUnit, p.volumeFlowUnit);
  EXPECT_EQ(q.massFlowUnit, p.massFlowUnit);
  EXPECT_EQ(q.velocityUnit, p.velocityUnit);
  EXPECT_EQ(q.pressureLossUnit, p.pressureLossUnit);
  EXPECT_EQ(q.baseTemperatureK, p.baseTemperatureK);
  EXPECT_EQ(q.basePressurePa, p.basePressurePa);
  EXPECT_EQ(q.atmosphericPressurePa, p.atmosphericPressurePa);
  EXPECT_EQ(q.UserName, p.UserName);
  EXPECT_EQ(q.RangeAlerts, p.RangeAlerts);
  EXPECT_EQ(q.IncludeMeters, p.IncludeMeters);
  EXPECT_EQ(q.paper, p.paper);
}

// The paper lives in a byte that files written before it held as 0: they read as the
// locale's paper, and so does a value that names no paper.
TEST_F(PrefsFilesTest, ThePaperByteReadsAsTheLocalesPaperUnlessItNamesOne) {
  const std::pair<std::uint8_t, PaperSize> cases[] = {
      {0, PaperSize::FromLocale}, {1, PaperSize::A4}, {2, PaperSize::Letter}, {3, PaperSize::FromLocale}, {255, PaperSize::FromLocale}};
  for (const auto& [stored, paper] : cases) {
    UPrefsBytes b = EncodeUPrefs(UPrefsRecord{});
    b[909] = stored;
    EXPECT_EQ(DecodeUPrefs(b).paper, paper) << int(stored);
  }
}

TEST_F(PrefsFilesTest, SavedPreferencesLoadAndApplyToTheJob) {
  UPrefs().tempUnit = "C";
  UPrefs().pressureUnit = "kpa";
  UPrefs().volumeFlowUnit = "m3/hr";
  UPrefs().UserName = "A. Engineer";
  for (int m = 0; m < kMeterCount; ++m) ExcludeMeter(m);  // "All off" everywhere
  const std::string path = Path("UPref.QV4config");
  ASSERT_TRUE(SaveUserPrefsFile(path));
  EXPECT_EQ(ReadAll(path).size(), 920u);
  EXPECT_EQ(UPrefs().IncludeMeters, MeterBit(kNoMeter) | MeterBit(kNoSonic));

  SetDefaultPrefs();
  ASSERT_TRUE(LoadUserPrefsFile(Job(), path));
  EXPECT_EQ(UPrefs().UserName, "A. Engineer");
  EXPECT_EQ(UPrefs().IncludeMeters, MeterBit(kNoMeter) | MeterBit(kNoSonic));
  EXPECT_EQ(uDVgetUnits(Job().DV_Tf), "C");
  EXPECT_EQ(uDVgetUnits(Job().DV_Tbase), "C");
  EXPECT_EQ(uDVgetUnits(Job().DV_PgMax), "kpa");
  EXPECT_EQ(uDVgetUnits(Job().DV_Qbmax), "m3/hr");
  EXPECT_EQ(uDVgetUnits(Job().DV_Rhob), "kg/ft3");  // the default stands as it is
  EXPECT_NEAR(uDVgetMKS(Job().DV_Tbase), 288.70555555555995, 1e-9);
}

// With metric preferences every value of a group shows in the group's unit, the
// working pressure and the actual and mass flow limits included.
TEST_F(PrefsFilesTest, StoredUnitsReachEveryValueOfTheirGroup) {
  SizingState& s = Job();
  const std::string before[] = {uDVgetUnits(s.DV_Pwork), uDVgetUnits(s.DV_qvMin), uDVgetUnits(s.DV_qmMax)};
  const double workingPressure = uDVgetMKS(s.DV_Pwork);
  UPrefs().pressureUnit = "bar";
  UPrefs().volumeFlowUnit = "m3/hr";
  UPrefs().massFlowUnit = "kg/hr";
  const std::string path = Path("UPref.QV4config");
  ASSERT_TRUE(SaveUserPrefsFile(path));
  SetDefaultPrefs();
  ASSERT_TRUE(LoadUserPrefsFile(Job(), path));
  for (DVal pressure : {s.DV_Pwork, s.DV_PgMin, s.DV_Pbase, s.DV_Patm, s.DV_Pf})
    EXPECT_EQ(uDVgetUnits(pressure), "bar");
  for (DVal flow : {s.DV_qvMin, s.DV_qvMax, s.DV_Qbmax}) EXPECT_EQ(uDVgetUnits(flow), "m3/hr");
  for (DVal flow : {s.DV_qm, s.DV_qmMin, s.DV_qmMax}) EXPECT_EQ(uDVgetUnits(flow), "kg/hr");
  EXPECT_EQ(uDVgetMKS(s.DV_Pwork), workingPressure);
  // Later tests of this program expect the units of a new job.
  uDVsetUnits(before[0], s.DV_Pwork);
  for (DVal v : {s.DV_qvMin, s.DV_qvMax}) uDVsetUnits(before[1], v);
  for (DVal v : {s.DV_qmMin, s.DV_qmMax}) uDVsetUnits(before[2], v);
}

TEST_F(PrefsFilesTest, ALongNameIsCutAtTheStartOfACharacter) {
  const std::string e = "\xC3\xA9";  // e acute: two bytes in UTF-8
  std::string evenCut;
  for (int i = 0; i < 40; ++i) evenCut += e;
  const struct {
    std::string name;
    std::string stored;
  } cases[] = {
      {evenCut, evenCut.substr(0, 64)},            // 32 whole characters fill the field
      {"a" + evenCut, "a" + evenCut.substr(0, 62)},  // the 64th byte would split one: 63 bytes
      {std::string(70, 'n'), std::string(64, 'n')},
  };
  for (const auto& c : cases) {
    UPrefsRecord p;
    p.UserName = c.name;
    EXPECT_EQ(DecodeUPrefs(EncodeUPrefs(p)).UserName, c.stored);
  }
}

TEST_F(PrefsFilesTest, ForeignShortOrMissingFilesChangeNothing) {
  UPrefsBytes foreign = EncodeUPrefs(UPrefsRecord{});
  foreign[0] = 'b';
  std::memcpy(&foreign[844], "intruder", 9);
  const std::string b = Path("b.QV4config");
  WriteAll(b, std::string(foreign.begin(), foreign.end()));
  const std::string shortFile = Path("short.QV4config");
  WriteAll(shortFile, "a" + std::string(500, '\0'));
  // A pipe would block the reader until someone writes into it; a folder cannot be read.
  const std::string pipe = Path("pipe.QV4config");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  UPrefs().UserName = "kept";
  for (const std::string& path : {b, shortFile, Path("missing.QV4config"), pipe, folder_.string()}) {
    EXPECT_FALSE(LoadUserPrefsFile(Job(), path)) << path;
    EXPECT_EQ(UPrefs().UserName, "kept") << path;
  }
  WindowPrefs window;
  EXPECT_FALSE(LoadWindowFileAt(pipe, window));
}

TEST_F(PrefsFilesTest, RefusedStoredUnitStopsTheChain) {
  UPrefsRecord p;
  p.tempUnit = "C";            // step 4: applied
  p.pressureUnit = "kpa";      // step 5: applied
  p.densityUnit = "furlongs";  // step 6: refused
  p.pressureLossUnit = "pa";   // step 7: never reached
  p.velocityUnit = "m/s";      // step 8: never reached
  const UPrefsBytes bytes = EncodeUPrefs(p);
  const std::string oldDensity = uDVgetUnits(Job().DV_Rhof);
  const std::string oldLoss = uDVgetUnits(Job().DV_ppl);
  const std::string oldVelocity = uDVgetUnits(Job().DV_Vop);
  EXPECT_FALSE(LoadUserPrefsImage(Job(), bytes));
  EXPECT_EQ(uDVgetUnits(Job().DV_Tf), "C");
  EXPECT_EQ(uDVgetUnits(Job().DV_Pf), "kpa");
  EXPECT_EQ(uDVgetUnits(Job().DV_Rhof), oldDensity);
  EXPECT_EQ(uDVgetUnits(Job().DV_ppl), oldLoss);
  EXPECT_EQ(uDVgetUnits(Job().DV_Vop), oldVelocity);
}

// A record whose reference values are not numbers an entry of the same field accepts
// (NaN, infinite, zero) is refused by name and changes nothing.
TEST_F(PrefsFilesTest, ReferenceValuesThatAreNoPressuresAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double UPrefsRecord::*field;
    double value;
    const char* named;
  } cases[] = {
      {&UPrefsRecord::atmosphericPressurePa, nan, "atmospheric pressure"},
      {&UPrefsRecord::atmosphericPressurePa, 0.0, "atmospheric pressure"},
      {&UPrefsRecord::basePressurePa, inf, "base pressure"},
      {&UPrefsRecord::basePressurePa, 0.0, "base pressure"},
      {&UPrefsRecord::baseTemperatureK, -inf, "base temperature"},
  };
  for (const Case& c : cases) {
    UPrefsRecord p;
    p.UserName = "intruder";
    p.pressureUnit = "bar";
    p.*c.field = c.value;
    const UPrefsBytes bytes = EncodeUPrefs(p);
    UPrefs().UserName = "kept";
    const double patm = uDVgetMKS(Job().DV_Patm), pbase = uDVgetMKS(Job().DV_Pbase);
    const std::string units = uDVgetUnits(Job().DV_Pf);
    const LoadResult result = LoadUserPrefsImage(Job(), bytes, "UPref.QV4config");
    EXPECT_FALSE(result.ok) << c.named;
    EXPECT_EQ(result.message.rfind(std::string("\"UPref.QV4config\": ") + c.named, 0), 0u) << result.message;
    EXPECT_EQ(UPrefs().UserName, "kept");
    EXPECT_EQ(uDVgetMKS(Job().DV_Patm), patm);
    EXPECT_EQ(uDVgetMKS(Job().DV_Pbase), pbase);
    EXPECT_EQ(uDVgetUnits(Job().DV_Pf), units);
  }
}

TEST_F(PrefsFilesTest, WindowRecordLayoutRoundTripAndMissingFile) {
  WindowPrefs w;
  w.left = -20;
  w.top = 30;
  w.width = 800;
  w.height = 250;
  w.showState = 3;
  SetLastUsedFolder(w, "/home/user/jobs/site.QV4size");
  WindowPrefs withDrive = w;
  withDrive.drive = "C:";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&EncodeWindowPrefs(withDrive)[20])), "C:");
  const WindowBytes b = EncodeWindowPrefs(w);
  EXPECT_EQ(b.size(), 1056u);
  EXPECT_EQ(b[0], 0xEC);
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(b[12], 250);
  EXPECT_EQ(b[16], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[276])), "/home/user/jobs/");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[537])), "*");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[793])), ".*");

  const std::string path = Path("WPref.QV4config");
  ASSERT_TRUE(SaveWindowFileAt(path, w));
  WindowPrefs r;
  ASSERT_TRUE(LoadWindowFileAt(path, r));
  EXPECT_EQ(r.left, -20);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.width, 800);
  EXPECT_EQ(r.height, 250);
  EXPECT_EQ(r.showState, 3);
  EXPECT_EQ(LastUsedFolder(r), "/home/user/jobs/");

  EXPECT_FALSE(LoadWindowFileAt(Path("none.QV4config"), r));
  EXPECT_EQ(r.height, 0);
  std::string appData = MakeAppDataFspec("", "x");
  appData.resize(appData.rfind('/') + 1);
  EXPECT_EQ(LastUsedFolder(r), appData);
  EXPECT_EQ(r.name, "*");
  EXPECT_EQ(r.extension, ".*");
}

TEST_F(PrefsFilesTest, PreferenceFilesLiveInTheApplicationDataFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
  EXPECT_EQ(UserPrefsPath(), Path("config") + "/QV4/UPref.QV4config");
  EXPECT_EQ(UserPrefsPath(), MakeAppDataFspec("QV4config", "UPref"));
  EXPECT_EQ(WindowPrefsPath().substr(WindowPrefsPath().rfind('/') + 1), "WPref.QV4config");
  ASSERT_TRUE(SaveUserPrefs());  // creates the folder when needed
  EXPECT_TRUE(LoadUserPrefs(Job()));
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace qv4::testing
