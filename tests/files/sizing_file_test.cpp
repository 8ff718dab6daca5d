#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "files/atomic_write.h"
#include "files/prefs_files.h"
#include "files/sizing_file.h"
#include "files_fixture.h"
#include "gas/gas_records.h"
#include "gas/mix_engine.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/operating_point.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "values/entry.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/text.h"
#include "tests/sizing/meters.h"

namespace qv4::testing {
namespace {

// Equal texts, or the first line where they differ.
void ExpectSameText(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string la, le;
  for (int line = 1; std::getline(e, le); ++line) {
    if (!std::getline(a, la) || la != le) {
      ADD_FAILURE() << "line " << line << ": \"" << la << "\" instead of \"" << le << "\"";
      return;
    }
  }
  EXPECT_FALSE(std::getline(a, la)) << "extra line " << la;
}

class SizingFileTest : public FilesTest {
protected:
  // The whole job as the file writes it: equal texts mean equal stored fields.
  static std::string JobText() {
    std::ostringstream out;
    EXPECT_TRUE(WriteSizingFile(Job(), out));
    return out.str();
  }
  // A job in which every stored field differs from a new job's.
  static void ChangeEveryField() {
    SizingState& s = Job();
    s.strEndUsr = "Acme, Inc.";
    s.strlocatn = "Z";  // 43 characters in 85 bytes
    for (int i = 0; i < 41; ++i) s.strlocatn += "\xC3\xA9";
    s.strlocatn += "Z";
    s.strEPC = "EPC Ltd";
    s.strJobRef = "J-42";
    s.strTagNum = "FT-101";
    s.strQuote = "Q-9";
    s.strContact = "Pat, 555-0100";
    s.cPipeMaterialStr = "material text";
    s.cEndConnectionStr = "hub";
    s.Revision = 7;
    s.fluid = cFluid::GasTcPc;
    s.endConnection = cEndConnections::pipeThread;
    s.crn = CRN::ASMEb313;
    s.material = cPipeMaterial::SS316US;
    s.schedule = cPipeSchedule::Sch80;
    s.flange = FlangeRating::Ansi600;
    s.Hydro = false;
    s.Xray = s.HardTest = s.PWHT = s.NACE = s.Fcal = s.Mcerts = true;
    s.Notes = "line one\r\nline two, with a comma\r\n  indented";
    ExcludeMeter(MeterValue(meters::kT12));
    ExcludeMeter(MeterValue(meters::kUlmar36));
    ASSERT_TRUE(uDVsetValStrTempUnits("K", "310", s.DV_Tc));
    ASSERT_TRUE(uDVsetValStrTempUnits("kpa", "4500", s.DV_Pc));
    ASSERT_TRUE(RVsetValStr("0.15", s.RV_W));
    ASSERT_TRUE(uDVsetValStrTempUnits("psi", "150", s.DV_PgMin));
    ASSERT_TRUE(uDVsetUnits("C", s.DV_Tfmax));
    BaseUpdate(Job());
    GaugeToAbsolute(Job());
    SetMeterFamily(Job(), true);
    AutoSize(Job());
    SelectMeter(Job(), meters::kUlmar36);  // a value past the positional names
    PointCalc(Job());
  }
  // Loads text as "job.QV4size": refused with a message that starts with the file, the
  // line and the field, and the job as it was.
  static void ExpectRefused(const std::string& text, const std::string& where, const std::string& what = "") {
    const std::string before = JobText();
    const std::uint64_t include = UPrefs().IncludeMeters;
    std::istringstream in(text);
    const LoadResult result = LoadSizingStream(Job(), in, "job.QV4size");
    EXPECT_FALSE(result.ok) << where;
    EXPECT_TRUE(result.message.starts_with("\"job.QV4size\", " + where)) << result.message;
    EXPECT_NE(result.message.find(what), std::string::npos) << result.message;
    // Texts of the file are shown with their control bytes escaped: none reaches a terminal.
    EXPECT_TRUE(std::none_of(result.message.begin(), result.message.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        << result.message;
    ExpectSameText(JobText(), before);
    EXPECT_EQ(UPrefs().IncludeMeters, include);
  }
  // The 1-based number of the line of text where `at` lies.
  static int LineOf(const std::string& text, std::size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  }
  // Replaces field n of the first line that starts with start (searched from after).
  static std::string EditField(const std::string& text, const std::string& start, int n, const std::string& value,
                               const std::string& after = "") {
    const std::size_t from = text.find(after);
    const std::size_t line = text.find("\n" + start, from) + 1;
    EXPECT_NE(line, 0u) << start;
    std::size_t begin = line;
    for (int i = 0; i < n; ++i) begin = text.find(',', begin) + 1;
    const std::size_t end = text.find_first_of(",\r", begin);
    return text.substr(0, begin) + value + text.substr(end);
  }
  static std::string Line(const std::string& text, const std::string& start, const std::string& after = "") {
    return "line " + std::to_string(LineOf(text, text.find("\n" + start, text.find(after)) + 1));
  }
};

// The computed blocks of the gas records describe the job, not what was evaluated last:
// the same job saved after other evaluations of its gases gives the same bytes.
TEST_F(SizingFileTest, SameJobSavesTheSameBytesWhateverWasEvaluatedBefore) {
  for (const bool wet : {false, true}) {
    SCOPED_TRACE(wet ? "wet basis" : "dry basis");
    NewJob(Job());
    MixSetWet(wet, Job().GasMix);
    const std::string first = JobText();
    MixGetFlowing(PropTag::Z, 5e6, 320.0, Job().GasMix);
    GetGasFlowing(PropTag::Z, 3e6, 250.0, Job().GenGas);
    MixGetBase(PropTag::Z, Job().AirMix);
    ExpectSameText(JobText(), first);
  }
}

TEST_F(SizingFileTest, SavedJobLoadsBackWithEveryStoredFieldAndGasInput) {
  ChangeEveryField();
  const std::string before = JobText();
  const std::uint64_t include = UPrefs().IncludeMeters;
  const std::string path = Path("job.QV4size");
  ASSERT_TRUE(SaveSizingFile(Job(), path));
  EXPECT_EQ(Job().Revision, 8u);
  EXPECT_EQ(ReadAll(path), before);  // the file holds the revision before the increment

  NewJob(Job());
  SetDefaultPrefs();
  ASSERT_NE(JobText(), before);
  Job().GraphStale = false;  // the map of the job before
  ASSERT_TRUE(LoadQV4file(Job(), path));
  EXPECT_TRUE(Job().GraphStale);  // a loaded job's map is drawn afresh
  ExpectSameText(JobText(), before);
  EXPECT_EQ(Job().Revision, 7u);
  EXPECT_EQ(Job().strEndUsr, "Acme, Inc.");
  EXPECT_EQ(CharacterCount(Job().strlocatn), 43u);
  EXPECT_EQ(Job().Notes, "line one\r\nline two, with a comma\r\n  indented");
  EXPECT_EQ(static_cast<int>(Job().meter), 38);
  EXPECT_EQ(Job().endConnection, cEndConnections::pipeThread);
  EXPECT_EQ(UPrefs().IncludeMeters, include);
}

// The working pressure is not stored: a load gives the loaded meter its own, as a
// selection does, instead of the value the job had before.
TEST_F(SizingFileTest, ReloadedJobHasItsMetersWorkingPressure) {
  SizingState& s = Job();
  SetMeterFamily(Job(), true);
  SetFlange(Job(), FlangeRating::Ansi900);  // rated above the job's pressure, so that the spool sets it
  ASSERT_TRUE(uDVsetValStrTempUnits("psi", "1200", s.DV_PgMax));
  GaugeToAbsolute(Job());
  ASSERT_TRUE(AutoSize(Job()));
  const double sized = uDVgetMKS(s.DV_Pwork);
  ASSERT_TRUE(uDVgetRecord(s.DV_Pwork).valid);
  const std::string text = JobText();
  NewJob(Job());
  ASSERT_NE(uDVgetMKS(s.DV_Pwork), sized);
  std::istringstream in(text);
  ASSERT_TRUE(LoadSizingStream(Job(), in).ok);
  EXPECT_EQ(uDVgetMKS(s.DV_Pwork), sized);
  EXPECT_TRUE(uDVgetRecord(s.DV_Pwork).valid);
  std::string findings;
  InputRangesOkay(Job(), findings);
  EXPECT_EQ(findings.find("This pressure is above the meter's specification."), std::string::npos) << findings;
}

TEST_F(SizingFileTest, NewJobFileLayout) {
  Job().Mcerts = false;
  const std::string text = JobText();
  EXPECT_EQ(text.rfind("a\r\nSTRINGS\r\nstrEndUsr,name of company\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\nRevision,0\r\nClass,ANSI 300\r\nGAS\r\n\r\n4\r\nGMIX_START\r\n"), std::string::npos);
  EXPECT_NE(text.find("GMIX_END\r\n\r\n0\r\nGGAS_START\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nenum_val,GasMF,notSelected,MT14,EC_Weldneck,ASMEnone,CbSteel,Sch40,"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nMeters,NoTM,MT10,Ball12,"), std::string::npos);
  EXPECT_NE(text.find(",Ulmr30,Ulmr36\r\nUPrefs.IncludeMeters,YES,"), std::string::npos);
  EXPECT_NE(text.find(std::string("UPrefs.IncludeMeters,") + [] {
              std::string all;
              for (int i = 0; i < 39; ++i) all += "YES,";
              return all;
            }() + "\r\nBOOLEANS\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nTest_flags,YES,NO ,NO ,NO ,NO ,NO ,NO \r\nDVALS\r\nDV_Tbase,"), std::string::npos)
      << text.substr(text.find("Test_flags"), 60);
  EXPECT_NE(text.find("\r\nRVALS\r\nRV_Gr,"), std::string::npos);
  EXPECT_TRUE(text.ends_with(",\r\nNOTES\r\n\r\nVersion,4.0.4.3\r\nEND\r\n"));
  EXPECT_EQ(text.find("DV_Pwork"), std::string::npos);
  // The whole file, every start value to its last digit.
  ExpectGolden(text, "tests/files/data/new_job.QV4size");
}

TEST_F(SizingFileTest, EveryEnumerationValueHasANameOfItsOwn) {
  for (std::size_t i = 0; i < kMeterFileNames.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(kMeterFileNames[i], kMeterFileNames[j]) << i;
  for (std::size_t i = 0; i < kEndConnectionFileNames.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(kEndConnectionFileNames[i], kEndConnectionFileNames[j]);
  EXPECT_EQ(kMeterFileNames[36], "Ulmr36");
  for (int m : {0, 26, 36, 37, 38}) {
    Job().meter = static_cast<cMeter>(m);
    std::istringstream in(JobText());
    Job().meter = meters::kBall7_8;
    ASSERT_TRUE(LoadSizingStream(Job(), in)) << m;
    EXPECT_EQ(static_cast<int>(Job().meter), m);
  }
}

// A value outside its enumeration's list is written as an empty name, never as
// whatever lies beyond the list.
TEST_F(SizingFileTest, ValuesOutsideTheirListsAreWrittenEmpty) {
  Job().flange = static_cast<FlangeRating>(kFlangeRatingTexts.size());
  Job().crn = static_cast<CRN>(200);
  const std::string text = JobText();
  EXPECT_NE(text.find("\r\nClass,\r\n"), std::string::npos);
  const std::size_t values = text.find("\r\nenum_val,");
  ASSERT_NE(values, std::string::npos);
  const std::string line = text.substr(values + 2, text.find("\r\n", values + 2) - values - 2);
  EXPECT_TRUE(line.ends_with(",,")) << line;  // the flange class is the last field
  EXPECT_EQ(line.find("ASME"), std::string::npos) << line;
}

TEST_F(SizingFileTest, LineBreaksInNotesAndClientTexts) {
  Job().Notes = "one\r\ntwo\nthree";
  Job().strContact = "two\r\nlines";
  std::istringstream in(JobText());
  EXPECT_NE(in.str().find("\r\nNOTES\r\none\\ntwo\\nthree\r\n"), std::string::npos);
  Job().Notes.clear();
  ASSERT_TRUE(LoadSizingStream(Job(), in));
  EXPECT_EQ(Job().Notes, "one\r\ntwo\r\nthree");
  EXPECT_EQ(Job().strContact, "two  lines");
}

// Every hostile edit is refused with the line and field it lies in, and the job stays.
TEST_F(SizingFileTest, HostileFilesAreRefusedWithFileLineAndField) {
  ChangeEveryField();
  const std::string good = JobText();
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // The value line of name with its MKS value, display value and units replaced.
  auto value = [&good](const std::string& name, const std::string& mks, const std::string& val, const std::string& units) {
    return EditField(EditField(EditField(good, name + ",", 1, mks), name + ",", 2, val), name + ",", 21, units);
  };
  // Every raw mole fraction of the mixture 0: no gas at all.
  const std::string noGas = [&good] {
    std::string text = good;
    const std::size_t end = text.find("Gerg08 Species");
    for (std::size_t at = text.find("\n", text.find("Gas,Symbol,S[]")) + 1; at < end; at = text.find("\n", at) + 1) {
      const std::size_t from = text.find(',', text.find(',', at) + 1) + 1;
      text.replace(from, text.find(',', from) - from, "0");
    }
    return text;
  }();
  struct Case {
    std::string text;
    std::string where;
    std::string what;
  };
  const Case cases[] = {
      // Foreign, empty and truncated files.
      {"", "at its end, format letter", "ends"},
      {"\x7F" "ELF\x02\x01\x01", "line 1, format letter", "not a sizing file"},
      {"b" + good.substr(1), "line 1, format letter", "format letter \"b\""},
      {std::string("\x1B[31m\0red\r\n", 11) + good, "line 1, format letter", "first line is \"\\x1B[31m\\x00red\""},
      {good.substr(0, good.find("RVALS")), "at its end, RVALS", "ends before the RVALS section"},
      {good.substr(0, good.find("\r\nEND\r\n")), "at its end, END", "ends before the END section"},
      {good.substr(0, good.find("DV_Pfmin")), "at its end, DVALS", "the file ends here"},
      // Unit texts of the wrong dimension or unknown, on inputs and results.
      {EditField(good, "DV_Qbmax,", 21, "psi"), Line(good, "DV_Qbmax,") + ", DV_Qbmax", "\"psi\" is not a unit of"},
      {EditField(good, "DV_qv,", 21, "furlongs/fortnight"), Line(good, "DV_qv,") + ", DV_qv", "not a unit this program knows"},
      // Numbers an entry of the same field refuses, or that do not describe one value.
      {value("DV_Tfmin", "-5.0000000000000000E+002", "-1.3596700000000000E+003", "F"), Line(good, "DV_Tfmin,") + ", DV_Tfmin", "value must be"},
      {EditField(good, "DV_Tfmin,", 1, "3.0000000000000000E+002"), Line(good, "DV_Tfmin,") + ", DV_Tfmin", "does not match its MKS value"},
      {value("DV_Qbmin", "-1.0000000000000000E+000", "-2.1188800032000000E+003", "ft3/min"), Line(good, "DV_Qbmin,") + ", DV_Qbmin", "between 0 and"},
      {value("DV_Pc", "Infinite", "Infinite", "kpa"), Line(good, "DV_Pc,") + ", DV_Pc", "not a finite number"},
      {EditField(good, "DV_PgMax,", 1, "1E+999"), Line(good, "DV_PgMax,") + ", DV_PgMax", "field 1 \"1E+999\" is not a number"},
      {EditField(good, "DV_PgMax,", 2, "nan"), Line(good, "DV_PgMax,") + ", DV_PgMax", "field 2 \"nan\""},
      {EditField(good, "DV_Tc,", 8, "1"), Line(good, "DV_Tc,") + ", DV_Tc", "dimension exponents"},
      {EditField(good, "DV_Tc,", 17, "fOUT"), Line(good, "DV_Tc,") + ", DV_Tc", "direction"},
      {EditField(good, "DV_Tc,", 23, "255"), Line(good, "DV_Tc,") + ", DV_Tc", "display width or digits"},
      {EditField(good, "RV_pCO2,", 1, "-1.0000000000000000E-001"), Line(good, "RV_pCO2,") + ", RV_pCO2", "value must be"},
      {EditField(good, "RV_W,", 1, "5.0000000000000000E+000"), Line(good, "RV_W,") + ", RV_W", "value must be"},
      // Value lines matched by name: unknown and repeated names.
      {replaced("DV_Vop,", "DV_Bogus,"), Line(good, "DV_Vop,") + ", DVALS", "\"DV_Bogus\" is not a value"},
      {replaced("DV_Vop,", "DV_\x1B]0;x\x07\x1B[2JVop,"), Line(good, "DV_Vop,") + ", DVALS", "\"DV_\\x1B]0;x\\x07\\x1B[2JVop\""},
      {replaced("DV_PgMax,", "DV_PgMin,"), Line(good, "DV_PgMax,") + ", DV_PgMin", "appears twice"},
      {replaced("RV_Zf,", "RV_Gr,"), Line(good, "RV_Zf,") + ", RV_Gr", "appears twice"},
      // Keyed lines, texts and enumerations.
      {replaced("strEPC,", "strEPX,"), "line 5, STRINGS", "\"strEPX\" is not a line"},
      {replaced("Acme, Inc.", std::string("Acme\0Inc", 8)), "line 3, strEndUsr", "control characters"},
      {replaced("Revision,7", "Revision,seven"), Line(good, "Revision,") + ", Revision", "not a whole number"},
      {replaced("enum_val,GasTcPc,", "enum_val,GasMars,"), Line(good, "enum_val,") + ", cFluid", "\"GasMars\""},
      {replaced("enum_val,GasTcPc,", "enum_val,StmDry,"), Line(good, "enum_val,") + ", cFluid", "not a gas"},
      {replaced(",Sch80,", ",Sch81,"), Line(good, "enum_val,") + ", cPipeSchedule", "\"Sch81\""},
      {replaced("Test_flags,", "Tset_flags,"), Line(good, "Test_flags,") + ", Test_flags", "missing"},
      // The gas records.
      {replaced(",GergDetailed,", ",AGA8detailed,"), "line " + std::to_string(LineOf(good, good.find("Tbase,Pbase")) + 1) + ", GMIX Z method", "not an equation of state"},
      {EditField(good, "Methane,", 2, "-5.0000000000000000E-002"), Line(good, "Methane,") + ", GMIX mole fraction of Methane", "negative"},
      {EditField(good, "Ethane,", 2, "2.0000000000000000E+000"), Line(good, "Ethane,") + ", GMIX mole fraction of Ethane", "between 0 and 1"},
      {replaced("Propane,C3,", "Methane,C1,"), Line(good, "Propane,") + ", GMIX mole fraction of Methane", "twice"},
      {noGas, Line(good, "Methanol,") + ", GMIX slate", "the mixture: every mole fraction is 0"},
      // Bytes that are not text are shown escaped, as control bytes are.
      {replaced("enum_val,GasTcPc,", "enum_val,Gas\xFF\xC3(,"), Line(good, "enum_val,") + ", cFluid", "\"Gas\\xFF\\xC3(\""},
      {EditField(good, ",I[Tc],", 2, "0", "GGAS_START"), Line(good, ",I[Tc],", "GGAS_START") + ", GGAS I[Tc]", "above 0"},
      {EditField(good, ",I[Tc],", 2, "1.0000000000000000E+308", "GGAS_START"), Line(good, ",I[Tc],", "GGAS_START") + ", GGAS I[Tc]", "value must be"},
      {EditField(good, ",I[Mr],", 1, "I[Pc]", "GGAS_START"), Line(good, ",I[Mr],", "GGAS_START") + ", GGAS IDEAL", "twice"},
      {EditField(good, ",B[Pp],", 2, "5.0000000000000000E+004", "GGAS_START"), Line(good, ",B[Pp],", "GGAS_START") + ", GGAS B[Pp]", "value must be"},
      {replaced(",EqnOfState,Peng-Robinson", ",EqnOfState,Redlich-Kwong"), Line(good, ",EqnOfState,") + ", GGAS EqnOfState", "not an equation of state"},
      {replaced("GMIX_END", "GMIX_ENDE"), "at its end, GMIX GMIX_END", "ends before"},
      {replaced("SREF\r\n", "SERF\r\n"), Line(good, "GMIX_END") + ", GMIX SREF", "missing before GMIX_END"},
      {replaced("NOTES\r\nline one", std::string("NOTES\r\nline\x1B[2Jone")), Line(good, "line one") + ", NOTES", "control characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ExpectRefused(c.text, c.where, c.what);
  }
  // A file larger than any sizing file is not read at all.
  std::istringstream huge(std::string(kRecordTextMax + 1, 'a'));
  EXPECT_EQ(LoadSizingStream(Job(), huge, "huge").message, "\"huge\": the file is larger than any sizing file (over 16 MiB)");
  EXPECT_FALSE(LoadQV4file(Job(), Path("no such file.QV4size")).ok);
  EXPECT_NE(LoadQV4file(Job(), Path("no such file.QV4size")).message.find("No such file or directory"), std::string::npos);
  // Only regular files are read: a folder (whose read fails) and a device (which may
  // never end) are refused by name.
  EXPECT_EQ(LoadQV4file(Job(), folder_.string()).message, "\"" + folder_.string() + "\": is a folder, not a file");
  EXPECT_EQ(LoadQV4file(Job(), "/dev/zero").message, "\"/dev/zero\": is not a regular file");
  std::ifstream folder(folder_, std::ios::binary);
  EXPECT_EQ(LoadSizingStream(Job(), folder, "folder").message, "\"folder\": the file cannot be read");
}

// A file refused for what it holds says whether it names another version.
TEST_F(SizingFileTest, AnotherVersionIsNamedOnlyWhereTheFileSaysSo) {
  const std::string good = JobText();
  auto load = [](const std::string& text) {
    std::istringstream in(text);
    return LoadSizingStream(Job(), in);
  };
  const std::string damaged = EditField(good, "DV_Tc,", 1, "x");
  const std::string later = "Version,5.0.0.0";
  auto newer = [&later](std::string text) { return text.replace(text.find("Version,4.0.4.3"), 15, later); };
  EXPECT_FALSE(load(damaged).otherVersion);
  EXPECT_TRUE(load(newer(damaged)).otherVersion);
  EXPECT_TRUE(load("b\r\nSTRINGS\r\n").otherVersion);
  EXPECT_FALSE(load("PK\x03\x04 not a sizing file").otherVersion);
  EXPECT_TRUE(load(newer(good)).ok);  // a file that reads whole loads, whatever its version line
}

// Value lines are matched by name, so lines in another order load into their own
// values; a UTF-8 byte-order mark before the first line is skipped.
TEST_F(SizingFileTest, ValueLinesInAnyOrderAndAByteOrderMarkLoad) {
  ChangeEveryField();
  ASSERT_TRUE(uDVsetValStrTempUnits("psi", "200", Job().DV_PgMin));
  ASSERT_TRUE(uDVsetValStrTempUnits("psi", "900", Job().DV_PgMax));
  GaugeToAbsolute(Job());
  PointCalc(Job());
  const std::string good = JobText();
  const auto lineOf = [&good](const std::string& name) {
    const std::size_t at = good.find("\r\n" + name + ",") + 2;
    return good.substr(at, good.find("\r\n", at) + 2 - at);
  };
  std::string swapped = good;
  const std::string pgMin = lineOf("DV_PgMin"), pgMax = lineOf("DV_PgMax"), w = lineOf("RV_W");
  swapped.replace(swapped.find(pgMin), pgMin.size(), pgMax + pgMin);
  swapped.erase(swapped.rfind(pgMax), pgMax.size());
  swapped.erase(swapped.find(w), w.size());
  swapped.insert(swapped.find("RVALS\r\n") + 7, w);
  ASSERT_NE(swapped, good);
  NewJob(Job());
  std::istringstream in("\xEF\xBB\xBF" + swapped);
  const LoadResult result = LoadSizingStream(Job(), in);
  ASSERT_TRUE(result.ok) << result.message;
  ExpectSameText(JobText(), good);
  // A value line without a name is the one its position gives.
  std::string nameless = good;
  nameless.erase(nameless.find("\r\nDV_PgMax,") + 2, std::string("DV_PgMax").size());
  NewJob(Job());
  std::istringstream byPosition(nameless);
  const LoadResult positional = LoadSizingStream(Job(), byPosition);
  ASSERT_TRUE(positional.ok) << positional.message;
  ExpectSameText(JobText(), good);
}

TEST_F(SizingFileTest, FailedSaveKeepsRevisionAndThePreviousFile) {
  EXPECT_FALSE(SaveSizingFile(Job(), Path("missing folder/job.QV4size")));
  EXPECT_EQ(Job().Revision, 0u);

  const std::string path = Path("kept.txt");
  WriteAll(path, "previous");
  EXPECT_FALSE(WriteFileAtomically(path, [](std::ostream& out) {
    out << "half";
    return false;
  }));
  EXPECT_THROW(WriteFileAtomically(path,
                                   [](std::ostream& out) -> bool {
                                     out << "half";
                                     throw InternalError("stop");
                                   }),
               InternalError);
  EXPECT_EQ(ReadAll(path), "previous");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);  // no temporaries left
  ASSERT_TRUE(WriteFileAtomically(path, [](std::ostream& out) { return static_cast<bool>(out << "new"); }));
  EXPECT_EQ(ReadAll(path), "new");
}

TEST_F(SizingFileTest, HandEditedFileLoadsByName) {
  const std::string data = std::string(QV4_SOURCE_DIR) + "/tests/files/data/";
  const LoadResult loaded = LoadQV4file(Job(), data + "edited.QV4size");
  ASSERT_TRUE(loaded.ok) << loaded.message;
  const SizingState& s = Job();
  EXPECT_EQ(s.strEndUsr, "Acme, Inc.");
  EXPECT_EQ(s.fluid, cFluid::GasAir);
  EXPECT_EQ(static_cast<int>(s.meter), 9);
  EXPECT_FALSE(s.Hydro);
  EXPECT_TRUE(s.Xray);
  EXPECT_TRUE(s.Mcerts);
  EXPECT_FALSE(s.Fcal);
  // The DVALS lines are matched by name: the swapped lines keep their values.
  EXPECT_NEAR(uDVgetMKS(s.DV_PgMin), 9.6526602104357048e5, 1e-3);
  EXPECT_NEAR(uDVgetMKS(s.DV_PgMax), 2.3442174796772427e6, 1e-3);
  EXPECT_EQ(uDVgetMKS(s.DV_Qbmax), 0.2);
  EXPECT_EQ(uDVgetValStr(s.DV_Qbmax), "423.78");
  EXPECT_EQ(s.Notes, "first line\r\nsecond line");

  // A section moved behind a later one hides that one from the sequential search.
  NewJob(Job());
  const std::string before = JobText();
  const LoadResult moved = LoadQV4file(Job(), data + "moved.QV4size");
  EXPECT_FALSE(moved.ok);
  EXPECT_EQ(moved.message, "\"" + data + "moved.QV4size\", at its end, DVALS: the file ends before the DVALS section");
  ExpectSameText(JobText(), before);
}

TEST_F(SizingFileTest, ProposedFileNames) {
  struct Case {
    const char* endUser;
    const char* location;
    const char* quote;
    const char* tag;
    bool sonic;
    const char* name;
  } cases[] = {
      {"Acme", "Plant", "0-0-0", "0-0-0", false, "TM_Acme_Plant_"},
      {"A/B X.Y", "Plant", "0-0-0", "0-0-0", false, "TM_ABXY_Plant_"},
      {"Acme", "Plant", "Q 12", "T-1", true, "UFM_Acme_Plant_Q12_T-1_"},
      // Cuts count characters: 21 accented letters keep 20, none of them split.
      {"Z\xC3\xBCrich", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "0-0-0", "0-0-0", false, "TM_Z\xC3\xBCrich_\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9_"},
      {"abcdefghijklmnopqrstuvwxyz0123456789", "a:b;c<d>e?f\\g^h`i|j~k!l\"m#n$o&p*q,r",
       "0-0-0", "0-0-0", false, "TM_abcdefghijklmnopqrstuvwxyz012345_abcdefghijklmnopqr_"},
      // The quote and tag numbers keep 20 characters each.
      {"Acme", "Plant", "Q123456789012345678901234", "T123456789012345678901234", false,
       "TM_Acme_Plant_Q1234567890123456789_T1234567890123456789_"},
  };
  for (const Case& c : cases) {
    Job().strEndUsr = c.endUser;
    Job().strlocatn = c.location;
    Job().strQuote = c.quote;
    Job().strTagNum = c.tag;
    Job().meter = static_cast<cMeter>(c.sonic ? 30 : 8);
    std::string name;
    GenerateFileName(Job(), false, name);
    EXPECT_EQ(name, c.name);
  }
  // Control characters and NUL never reach a file name.
  Job().strEndUsr = std::string("A\x01" "c\0m\x1B" "e", 7);
  Job().strlocatn = "Pl\x7F" "ant";
  Job().strQuote = Job().strTagNum = "0-0-0";
  Job().meter = meters::kT13;
  std::string clean;
  GenerateFileName(Job(), false, clean);
  EXPECT_EQ(clean, "TM_Acme_Plant_");
  Job().strEndUsr = "abcdefghijklmnopqrstuvwxyz0123456789";
  Job().strlocatn = "a:b;c<d>e?f\\g^h`i|j~k!l\"m#n$o&p*q,r";
  std::string dated;
  GenerateFileName(Job(), true, dated);
  EXPECT_EQ(dated.rfind("TM_abcdefghijklmnopqrstuvwxyz012345_abcdefghijklmnopqr__", 0), 0u);
  EXPECT_GT(dated.size(), std::string("TM_abcdefghijklmnopqrstuvwxyz012345_abcdefghijklmnopqr__").size() + 6);
}

}  // namespace
}  // namespace qv4::testing

namespace qv4::testing {
namespace {

// Jobs drawn at random from the ranges of the inputs, entered as a user enters them
// (checked entries, the selection operations, the preference units), then settled as a
// load settles them: whatever such a job is, its file loads back to the same job.
class JobGenerator {
public:
  explicit JobGenerator(unsigned seed) : rng_(seed) {}

  void Make() {
    SizingState& s = Job();
    PickUnits();
    Enter(&SizingState::DV_Tbase, "K");
    Enter(&SizingState::DV_Pbase, "pa");
    Enter(&SizingState::DV_Patm, "pa");
    for (auto member : {&SizingState::DV_PgMin, &SizingState::DV_PgMax, &SizingState::DV_Pf})
      Enter(member, "pa");
    for (auto member : {&SizingState::DV_Tfmin, &SizingState::DV_Tfmax, &SizingState::DV_Tf, &SizingState::DV_Tc})
      Enter(member, "K");
    for (auto member : {&SizingState::DV_Qbmin, &SizingState::DV_Qbmax, &SizingState::DV_Qb,
                        &SizingState::DV_qvMin, &SizingState::DV_qvMax})
      Enter(member, "m3/s");
    Enter(&SizingState::DV_qmMin, "kg/s");
    Enter(&SizingState::DV_qmMax, "kg/s");
    Enter(&SizingState::DV_Pc, "pa");
    Enter(&SizingState::DV_Mr, "kg/kmole");
    for (auto member : {&SizingState::RV_Gr, &SizingState::RV_pCO2, &SizingState::RV_pN2, &SizingState::RV_W})
      EnterR(member);
    SetFluid(Job(), static_cast<cFluid>(Int(0, 3)));
    if (s.fluid == cFluid::GasGCN) UpdateGCN(Job(), true);
    if (s.fluid == cFluid::GasMF) MixSetSlate(RandomSlate(), s.GasMix);
    s.material = static_cast<cPipeMaterial>(Int(0, static_cast<int>(kPipeMaterialNames.size()) - 1));
    s.schedule = static_cast<cPipeSchedule>(Int(0, static_cast<int>(kPipeScheduleNames.size()) - 1));
    s.endConnection = static_cast<cEndConnections>(Int(1, 4));
    s.flange = static_cast<FlangeRating>(Int(0, 9));
    s.crn = static_cast<CRN>(Int(0, 3));
    for (bool* flag : {&s.Hydro, &s.Xray, &s.HardTest, &s.PWHT, &s.NACE, &s.Fcal, &s.Mcerts}) *flag = Int(0, 1) == 1;
    for (int m = 0; m < kMeterCount; ++m) Int(0, 4) == 0 ? ExcludeMeter(m) : IncludeMeter(m);
    for (std::string* text : {&s.strEndUsr, &s.strlocatn, &s.strEPC, &s.strJobRef, &s.strTagNum, &s.strQuote, &s.strContact})
      SetClientText(*text, Text(80));
    SetNotes(Job(), Text(Int(0, 1) ? 200 : 6000));
    s.Revision = static_cast<std::uint32_t>(Int(0, 1000));
    BaseUpdate(Job());
    GaugeToAbsolute(Job());
    SetMeterFamily(Job(), Int(0, 1) == 1);
    switch (Int(0, 2)) {
      case 0: AutoSize(Job()); break;
      case 1: SelectMeter(Job(), static_cast<cMeter>(Int(0, kMeterCount - 1))); break;
      default: BiggerSize(Job()); break;
    }
    // Settled as a load leaves it.
    BaseUpdate(Job());
    GaugeToAbsolute(Job());
    MeterFollowUp(Job());
    PointCalc(Job());
  }

private:
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  // An edge of the range, a point inside it, or one spread over its decades.
  double Pick(double low, double high) {
    switch (Int(0, 4)) {
      case 0: return low;
      case 1: return high;
      case 2: return std::uniform_real_distribution<double>(low, high)(rng_);
      default: {
        const double a = std::max(low, 1e-9), b = std::max(high, a);
        return std::clamp(std::exp(std::uniform_real_distribution<double>(std::log(a), std::log(b))(rng_)), low, high);
      }
    }
  }
  // A value of the member's range and limits, in MKS units, as a typed entry. A value
  // inside the range is accepted; an edge may be refused (a range open at that end),
  // and is then skipped as the page would skip it.
  void Enter(DVal SizingState::*member, const char* units) {
    const DVal dv = Job().*member;
    const DValRecord r = uDVgetRecord(dv);
    EntryRange range = EntryRangeOf(member);
    double low = r.hasMin ? std::max(range.low, r.minMKS) : range.low;
    double high = r.hasMax ? std::min(range.high, r.maxMKS) : range.high;
    if (!std::isfinite(low)) low = -1e6;
    if (!std::isfinite(high)) high = 1e6;
    const double x = Pick(low, high);
    const EntryCheck check = CheckDValEntry(FullForm(x, 17) + " " + units, dv, range);
    EXPECT_TRUE(check.ok || x == low || x == high) << check.problem;
    if (!check.ok) return;
    ASSERT_TRUE(uDVsetValStr(check.text, dv)) << check.text;
  }
  void EnterR(RVal SizingState::*member) {
    const RVal rv = Job().*member;
    const RValRecord r = RVgetRecord(rv);
    const EntryRange range = EntryRangeOf(member);
    const double low = r.hasMin ? std::max(range.low, r.min) : range.low;
    const double high = r.hasMax ? std::min(range.high, r.max) : range.high;
    const double scale = r.kind == RVKind::PCT ? 100.0 : 1.0;
    const double x = Pick(low, high);
    const EntryCheck check = CheckRValEntry(FullForm(x * scale, 17), rv, range);
    EXPECT_TRUE(check.ok || x == low || x == high) << check.problem;
    if (!check.ok) return;
    ASSERT_TRUE(RVsetValStr(check.text, rv)) << check.text;
  }
  Slate RandomSlate() {
    Slate slate{};
    for (double& x : slate)
      if (Int(0, 3) == 0) x = Pick(0.0, 1.0);
    return slate;
  }
  // Texts with commas, blanks, backslashes (and "\n" typed as two characters), tabs,
  // line breaks and bytes of UTF-8.
  std::string Text(int length) {
    static const std::string pieces[] = {"a", "Z", "7", ",", " ", "\\", "\\n", "\t", "\r\n", "\xC3\xA9", "%", "--"};
    std::string text;
    const int n = Int(0, length);
    while (static_cast<int>(text.size()) < n) text += pieces[Int(0, static_cast<int>(std::size(pieces)) - 1)];
    return text;
  }
  void PickUnits() {
    UPrefsRecord& p = UPrefs();
    const std::vector<std::string> temperatures = {"F", "C", "K", "R"};
    const std::vector<std::string> pressures = {"psi", "bar", "kpa", "pa", "mpa", "inwc"};
    const std::vector<std::string> flows = {"ft3/min", "m3/hr", "m3/s", "ft3/day"};
    const std::vector<std::string> densities = {"kg/ft3", "kg/m3", "lbm/ft3"};
    auto one = [this](const std::vector<std::string>& list) { return list[static_cast<std::size_t>(Int(0, static_cast<int>(list.size()) - 1))]; };
    p.tempUnit = one(temperatures);
    p.pressureUnit = one(pressures);
    p.volumeFlowUnit = one(flows);
    p.densityUnit = one(densities);
    ASSERT_TRUE(ApplyUPrefs(Job()));
  }

  std::mt19937 rng_;
};

TEST_F(SizingFileTest, EveryJobOfTheInputsRangesLoadsBackToTheSameJob) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SetDefaultPrefs();
    NewJob(Job());
    JobGenerator(seed).Make();
    const std::string saved = JobText();
    NewJob(Job());
    SetDefaultPrefs();
    std::istringstream in(saved);
    const LoadResult loaded = LoadSizingStream(Job(), in);
    ASSERT_TRUE(loaded.ok) << loaded.message;
    ExpectSameText(JobText(), saved);
  }
}

}  // namespace
}  // namespace qv4::testing
