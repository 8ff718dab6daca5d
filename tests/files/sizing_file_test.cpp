#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "files/atomic_write.h"
#include "files/sizing_file.h"
#include "files_fixture.h"
#include "gas/gas_records.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "values/internal_error.h"
#include "values/text.h"

namespace qv4::testing {
namespace {

// Equal texts, or the first line where they differ.
void ExpectSameText(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string la, le;
  // The equation of state's scratch values of its last evaluation are not job data.
  auto scratch = [](const std::string& line) {
    return line.starts_with(",gTau,") || line.starts_with(",gDelta,");
  };
  for (int line = 1; std::getline(e, le); ++line) {
    if (!std::getline(a, la) || (la != le && !(scratch(la) && scratch(le)))) {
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
    GasUpdate(Job().GenGas);  // the record's computed blocks are up to date, not lazily stale
    std::ostringstream out;
    EXPECT_TRUE(WriteSizingFile(out));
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
    ExcludeMeter(5);
    ExcludeMeter(38);
    ASSERT_TRUE(uDVsetValStrTempUnits("K", "310", s.DV_Tc));
    ASSERT_TRUE(uDVsetValStrTempUnits("kpa", "4500", s.DV_Pc));
    ASSERT_TRUE(RVsetValStr("0.15", s.RV_W));
    ASSERT_TRUE(uDVsetValStrTempUnits("psi", "150", s.DV_PgMin));
    ASSERT_TRUE(uDVsetUnits("C", s.DV_Tfmax));
    BaseUpdate();
    GaugeToAbsolute();
    SetMeterFamily(true);
    AutoSize();
    s.choice = cChoice::manualSelected;
    s.meter = static_cast<cMeter>(38);  // a value past the positional names
    PointCalc();
  }
  static void ExpectLoadFailsAndKeepsJob(const std::string& text, bool raises) {
    const std::string before = JobText();
    std::istringstream in(text);
    if (raises) {
      EXPECT_THROW(LoadSizingStream(in), InternalError);
    } else {
      EXPECT_FALSE(LoadSizingStream(in));
    }
    ExpectSameText(JobText(), before);
  }
};

TEST_F(SizingFileTest, SavedJobLoadsBackWithEveryStoredFieldAndGasInput) {
  ChangeEveryField();
  const std::string before = JobText();
  const std::uint64_t include = UPrefs().IncludeMeters;
  const std::string path = Path("job.QV4size");
  ASSERT_TRUE(SaveSizingFile(path));
  EXPECT_EQ(Job().Revision, 8u);
  EXPECT_EQ(ReadAll(path), before);  // the file holds the revision before the increment

  NewJob();
  SetDefaultPrefs();
  ASSERT_NE(JobText(), before);
  ASSERT_TRUE(LoadQV4file(path));
  ExpectSameText(JobText(), before);
  EXPECT_EQ(Job().Revision, 7u);
  EXPECT_EQ(Job().strEndUsr, "Acme, Inc.");
  EXPECT_EQ(CharacterCount(Job().strlocatn), 43u);
  EXPECT_EQ(Job().Notes, "line one\r\nline two, with a comma\r\n  indented");
  EXPECT_EQ(static_cast<int>(Job().meter), 38);
  EXPECT_EQ(Job().endConnection, cEndConnections::pipeThread);
  EXPECT_EQ(UPrefs().IncludeMeters, include);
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
    Job().meter = static_cast<cMeter>(1);
    ASSERT_TRUE(LoadSizingStream(in)) << m;
    EXPECT_EQ(static_cast<int>(Job().meter), m);
  }
}

TEST_F(SizingFileTest, LineBreaksInNotesAndClientTexts) {
  Job().Notes = "one\r\ntwo\nthree";
  Job().strContact = "two\r\nlines";
  std::istringstream in(JobText());
  EXPECT_NE(in.str().find("\r\nNOTES\r\none\\ntwo\\nthree\r\n"), std::string::npos);
  Job().Notes.clear();
  ASSERT_TRUE(LoadSizingStream(in));
  EXPECT_EQ(Job().Notes, "one\r\ntwo\r\nthree");
  EXPECT_EQ(Job().strContact, "two  lines");
}

TEST_F(SizingFileTest, RefusedAndBrokenFilesLeaveTheJobAsItWas) {
  ChangeEveryField();
  const std::string good = JobText();
  auto edited = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  ExpectLoadFailsAndKeepsJob("b" + good.substr(1), false);
  ExpectLoadFailsAndKeepsJob("", false);
  ExpectLoadFailsAndKeepsJob(edited("enum_val,GasTcPc,", "enum_val,GasMars,"), false);
  ExpectLoadFailsAndKeepsJob(edited(",Sch80,", ",Sch81,"), false);
  ExpectLoadFailsAndKeepsJob(good.substr(0, good.find("RVALS")), true);
  ExpectLoadFailsAndKeepsJob(edited("DV_Tbase,", "DV_Tbase,x"), true);
  ExpectLoadFailsAndKeepsJob(edited(",GergDetailed,", ",AGA8detailed,"), true);

  std::istringstream missing(good.substr(0, good.find("\r\nEND\r\n")));
  try {
    LoadSizingStream(missing);
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_EQ(e.text(), "QV4.LoadQV4file.ScanFor() file error -- missing END");
  }
  EXPECT_FALSE(LoadQV4file(Path("no such file.QV4size")));
}

TEST_F(SizingFileTest, FailedSaveKeepsRevisionAndThePreviousFile) {
  EXPECT_FALSE(SaveSizingFile(Path("missing folder/job.QV4size")));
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

TEST_F(SizingFileTest, HandEditedFileLoadsPositionally) {
  const std::string data = std::string(QV4_SOURCE_DIR) + "/tests/files/data/";
  ASSERT_TRUE(LoadQV4file(data + "edited.QV4size"));
  const SizingState& s = Job();
  EXPECT_EQ(s.strEndUsr, "Acme, Inc.");
  EXPECT_EQ(s.fluid, cFluid::GasAir);
  EXPECT_EQ(static_cast<int>(s.meter), 9);
  EXPECT_FALSE(s.Hydro);
  EXPECT_TRUE(s.Xray);
  EXPECT_TRUE(s.Mcerts);
  EXPECT_FALSE(s.Fcal);
  // The DVALS lines are read by position: the swapped lines swap the values.
  EXPECT_NEAR(uDVgetMKS(s.DV_PgMin), 2.3442174796772427e6, 1e-3);
  EXPECT_NEAR(uDVgetMKS(s.DV_PgMax), 9.6526602104357048e5, 1e-3);
  EXPECT_EQ(uDVgetMKS(s.DV_Qbmax), 0.2);
  EXPECT_EQ(s.Notes, "first line\r\nsecond line");

  // A section moved behind a later one hides that one from the sequential search.
  NewJob();
  const std::string before = JobText();
  try {
    LoadQV4file(data + "moved.QV4size");
    FAIL();
  } catch (const InternalError& e) {
    EXPECT_EQ(e.text(), "QV4.LoadQV4file.ScanFor() file error -- missing DVALS");
  }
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
  };
  for (const Case& c : cases) {
    Job().strEndUsr = c.endUser;
    Job().strlocatn = c.location;
    Job().strQuote = c.quote;
    Job().strTagNum = c.tag;
    Job().meter = static_cast<cMeter>(c.sonic ? 30 : 8);
    std::string name;
    GenerateFileName(false, name);
    EXPECT_EQ(name, c.name);
  }
  std::string dated;
  GenerateFileName(true, dated);
  EXPECT_EQ(dated.rfind("TM_abcdefghijklmnopqrstuvwxyz012345_abcdefghijklmnopqr__", 0), 0u);
  EXPECT_GT(dated.size(), std::string("TM_abcdefghijklmnopqrstuvwxyz012345_abcdefghijklmnopqr__").size() + 6);
}

}  // namespace
}  // namespace qv4::testing
