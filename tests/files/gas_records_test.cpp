#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "files_fixture.h"
#include "gas/gas_records.h"
#include "gas/mix_engine.h"
#include "values/fmt.h"
#include "values/internal_error.h"

namespace qv4::testing {
namespace {

class GasRecordsTest : public FilesTest {
protected:
  void SetUp() override {
    FilesTest::SetUp();
    gas_ = NewMix(ZMethod::GergDetailed, 0, "natural gas");
    MixSetSlate(kDefaultNaturalGasSlate, gas_);
    MixUpdate(gas_);
    other_ = NewMix(ZMethod::PengR, 1, "other");
  }
  void TearDown() override {
    KillMix(gas_);
    KillMix(other_);
  }

  static std::string MixText(Mix mix) {
    std::ostringstream out;
    EXPECT_TRUE(WriteMixCSV(mix, out));
    return out.str();
  }
  // Replaces the first occurrence of from in text.
  static std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
  Mix gas_{};
  Mix other_{};
};

TEST_F(GasRecordsTest, MixtureRecordRoundTripRestoresEveryInput) {
  const Mix mix = gas_;
  MixSetName("Gulf, coast", mix);
  MixSetTbase(288.15, mix);
  MixSetPbase(101325.0, mix);
  MixSetZrounding(true, mix);
  MixSetDataSource(GasDataSource::ISO_6976, mix);
  MixSetSgergRefTP(SgergRefTP::EUrefTP, mix);
  MixOverrideHTc(298.15, mix);  // the one flag set, so that each flag is read from its own field
  MixUpdate(mix);
  MixGetFlowing(PropTag::Z, 2.0e6, 300.0, mix);

  std::istringstream in(MixText(mix));
  ASSERT_TRUE(ReadMixCSV(other_, in));
  const MixRecord& a = *MixData(mix);
  const MixRecord& b = *MixData(other_);
  EXPECT_EQ(MixGetName(other_), "Gulf, coast");
  EXPECT_EQ(At(b.base, PropTag::Tt), 288.15);
  EXPECT_EQ(At(b.base, PropTag::Pp), 101325.0);
  EXPECT_EQ(b.z_method, ZMethod::GergDetailed);
  EXPECT_EQ(b.h_method, a.h_method);
  EXPECT_EQ(b.data_source, GasDataSource::ISO_6976);
  EXPECT_EQ(b.reference_code, SgergRefTP::EUrefTP);
  EXPECT_FALSE(b.wet_basis);
  EXPECT_TRUE(b.z_rounding);
  EXPECT_TRUE(b.htc_override);
  EXPECT_EQ(b.thermo_enable, a.thermo_enable);
  EXPECT_NE(b.thermo_enable, b.htc_override);
  // The overridden temperature lives in the heating section: without it the record is refused.
  std::istringstream cut(Edited(MixText(mix), "\r\nHEAT\r\n", "\r\nHAET\r\n"));
  const ReadOutcome noHeat = ReadMixCSV(other_, cut);
  EXPECT_FALSE(noHeat.ok);
  EXPECT_EQ(noHeat.problem.what, "the HEAT line is missing before GMIX_END");
  EXPECT_EQ(b.raw, a.raw);
  EXPECT_EQ(b.gross, a.gross);
  EXPECT_EQ(b.reference, a.reference);
  EXPECT_EQ(At(b.flowing, PropTag::Tt), 300.0);
  EXPECT_EQ(At(b.flowing, PropTag::Pp), 2.0e6);
  EXPECT_EQ(At(b.flowing, PropTag::Z), At(a.flowing, PropTag::Z));
  EXPECT_EQ(MixText(other_), MixText(mix));
}

TEST_F(GasRecordsTest, MixtureRecordLinesFollowTheFormat) {
  const std::string text = MixText(gas_);
  EXPECT_EQ(text.rfind("\r\n4\r\nGMIX_START\r\nTbase,Pbase,Z method,", 0), 0u);
  EXPECT_NE(text.find(",GergDetailed,"), std::string::npos);
  // Neopentane has no GERG species of its own.
  EXPECT_NE(text.find("\r\nNeopentane,neoC5,"), std::string::npos);
  const auto neo = text.find("\r\nNeopentane,neoC5,");
  const std::string line = text.substr(neo + 2, text.find("\r\n", neo + 2) - neo - 2);
  EXPECT_EQ(line.substr(line.size() - 7), ",0.0,NO");
  EXPECT_NE(text.find("\r\nGerg08 Species gX[]\r\n,xC1,"), std::string::npos);
  EXPECT_NE(text.find("\r\nEOS_INTERNAL\r\n,gTau,"), std::string::npos);
  EXPECT_NE(text.find(",pPc,"), std::string::npos);
  EXPECT_NE(text.find(",Omens,"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 10), "GMIX_END\r\n");
  for (const char* section : {"OVRRD", "GROSS", "IDEAL", "AIR", "BASE", "NORMAL", "FLOWING", "SREF",
                              "HEAT", "THERMO"})
    EXPECT_NE(text.find(std::string("\r\n") + section + "\r\n"), std::string::npos) << section;
}

TEST_F(GasRecordsTest, UsValuesUseTheRecordsUnitPairs) {
  struct Case {
    PropTag tag;
    double mks, us;
  } cases[] = {
      {PropTag::Hv, 3.7e7, 3.7e7 * 2.6839191993183404e-05},
      {PropTag::Tt, 288.15, 288.15 * 1.8 - 459.67},
      {PropTag::Pp, 101325.0, 101325.0 * 0.00014503773773020924},
      {PropTag::Mut, 1.1e-5, 1.1e-2},
      {PropTag::RHO, 0.8, 0.8 * 0.06242796057614},
      {PropTag::Z, 0.99, 0.99},
      {PropTag::TUjt, 1e-5, 1e-5 * 12410.563127702999},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PropertyToUS(c.tag, c.mks), c.us) << PropTagIdentifier(c.tag);
  const Mix mix = gas_;
  const double hv = At(MixData(mix)->heat, PropTag::Hv);
  std::string us;
  FmtToStr(us, ",H[Hv],%r,j/m3,%r,btu/ft3", hv, hv * 2.6839191993183404e-05);
  EXPECT_NE(MixText(mix).find(us), std::string::npos) << us;
}

TEST_F(GasRecordsTest, OlderGergIdentifierLoadsAndUninstalledMethodsAreRefused) {
  const std::string text = MixText(gas_);
  std::istringstream older(Edited(text, ",GergDetailed,", ",Gerg04detailed,"));
  ASSERT_TRUE(ReadMixCSV(other_, older));
  EXPECT_EQ(MixData(other_)->z_method, ZMethod::GergDetailed);

  const std::string before = MixText(other_);
  for (const char* method : {"AGA8detailed", "Nonsense", "AGA8turbo"}) {
    std::istringstream in(Edited(text, ",GergDetailed,", std::string(",") + method + ","));
    const ReadOutcome read = ReadMixCSV(other_, in);
    EXPECT_FALSE(read.ok) << method;
    EXPECT_EQ(read.problem.line, 5) << method;  // the values line
    EXPECT_EQ(read.problem.field, "GMIX Z method");
    EXPECT_EQ(read.problem.what, "\"" + std::string(method) + "\" is not an equation of state this program evaluates");
    EXPECT_EQ(MixText(other_), before) << method;
  }
}

// A record is refused whole: the field that is wrong is named and the mixture keeps
// every input it had.
TEST_F(GasRecordsTest, RefusedRecordsNameTheFieldAndChangeNothing) {
  const std::string text = MixText(gas_);
  const std::string before = MixText(other_);
  const std::pair<std::string, std::string> edits[] = {
      {",AGA5method,", ",AGA6method,"},
      {",GPAcurrentUS,", ",GPAfuture,"},
      {",GPAcurrentUS,", ",GasDataTest,"},
      {"NO ,NO ,NO ,NO ,", "NO ,MAYBE,NO ,NO ,"},
      {"NO ,NO ,NO ,NO ,USrefTP", "NO ,NO ,NO ,NO ,XXrefTP"},
      {"Name,", "Nmae,"},
      {"Methane,C1,9.6", "Methane,C1,-9.6"},
      {"Ethane,", "Ethene,"},
      {",G[gr],", ",G[zz],"},
      {",F[Tt],", ",F[Pp],"},
      {"\r\nSREF\r\n", "\r\nSERF\r\n"},
  };
  for (const auto& [from, to] : edits) {
    std::istringstream in(Edited(text, from, to));
    const ReadOutcome read = ReadMixCSV(other_, in);
    EXPECT_FALSE(read.ok) << to;
    EXPECT_TRUE(read.problem.field.starts_with("GMIX ")) << to;
    EXPECT_FALSE(read.problem.what.empty()) << to;
    EXPECT_EQ(MixText(other_), before) << to;
  }
  // A property another section holds, or none does, is named as such.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{",G[gr],", ",G[zz],"}, {",F[Tt],", ",F[gr],"},
                                 {",G[gr],", ",G[gr,"}, {",G[gr],", ",Ggr],"}}) {
    std::istringstream in(Edited(text, from, to));
    const ReadOutcome read = ReadMixCSV(other_, in);
    EXPECT_EQ(read.problem.what, "\"" + to.substr(1, to.size() - 2) + "\" is not a property of this section") << to;
  }
  // A property line that names no property is the one its position gives.
  std::istringstream unnamed(Edited(text, ",G[gr],", ",,"));
  ASSERT_TRUE(ReadMixCSV(other_, unnamed));
  EXPECT_EQ(MixData(other_)->gross, MixData(gas_)->gross);
  // A value the file's number form reads as infinite is refused as such.
  std::istringstream infinite(Edited(text, "Methane,C1,9.6522200000000002E-001", "Methane,C1,Infinite"));
  const ReadOutcome endless = ReadMixCSV(other_, infinite);
  EXPECT_FALSE(endless.ok);
  EXPECT_EQ(endless.problem.what, "the value is not a finite number");
  // The flag text as written ("NO " with its blank) and without the blank both read.
  std::istringstream plain(Edited(text, "NO ,NO ,NO ,NO ,", "NO,YES,NO,NO,"));
  ASSERT_TRUE(ReadMixCSV(other_, plain));
  EXPECT_TRUE(MixData(other_)->wet_basis);
}

TEST_F(GasRecordsTest, MissingSectionOrNumberIsRefusedWithItsLine) {
  const std::string text = MixText(gas_);
  std::istringstream in(text.substr(0, text.find("SREF")));
  ReadOutcome read = ReadMixCSV(other_, in);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.problem.line, 0);
  EXPECT_EQ(read.problem.field, "GMIX SREF");
  EXPECT_EQ(read.problem.what, "the file ends before the SREF line");
  std::istringstream empty("");
  EXPECT_FALSE(GasReadCSV(Job().GenGas, empty).ok);

  const double oldTbase = At(MixData(other_)->base, PropTag::Tt);
  const auto line = text.find("GMIX_START\r\n") + 12;
  const auto values = text.find("\r\n", line) + 2;
  std::string edited = text;
  edited.replace(values, text.find(',', values) - values, "sixty");
  std::istringstream sixty(edited);
  read = ReadMixCSV(other_, sixty);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.problem.line, 5);
  EXPECT_EQ(read.problem.what, "\"sixty\" is not a number");
  EXPECT_EQ(At(MixData(other_)->base, PropTag::Tt), oldTbase);
}

TEST_F(GasRecordsTest, OverlongLinesAreCutNotOverrun) {
  std::string text = MixText(gas_);
  const auto name = text.find("Name,");
  text.insert(name + 5, std::string(200000, 'x'));
  std::istringstream in(text);
  ASSERT_TRUE(ReadMixCSV(other_, in));
  EXPECT_EQ(MixGetName(other_), std::string(kMixNameLength, 'x'));

  std::istringstream lineText("short\r\n" + std::string(5000, 'y') + "\nlast");
  RecordLines lines(lineText);
  ASSERT_TRUE(lines.Next());
  EXPECT_EQ(lines.Line(), "short");
  ASSERT_TRUE(lines.Next());
  EXPECT_EQ(lines.Line().size(), kRecordLineMax);
  ASSERT_TRUE(lines.Next());
  EXPECT_EQ(lines.Line(), "last");
  EXPECT_FALSE(lines.Next());
}

TEST_F(GasRecordsTest, GenericGasRecordRoundTripKeepsIdentityAndInputs) {
  const GGas gas = Job().GenGas;
  GGasRecord& g = *GasData(gas);
  GasSetName("Refrigerant, blend", gas);
  const std::string synonyms = "methylpropane, 2-methylpropane";
  std::copy(synonyms.begin(), synonyms.end(), g.synonyms.begin());
  GasSetIdeal(300.0, PropTag::Tc, gas);
  GasSetIdeal(4.0e6, PropTag::Pc, gas);
  GasSetIdeal(0.1, PropTag::cW, gas);
  GasSetIdeal(30.0, PropTag::Mr, gas);
  GetGasFlowing(PropTag::Z, 2.0e6, 320.0, gas);

  std::ostringstream out;
  ASSERT_TRUE(WriteGasCSV(gas, out));
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("\r\n0\r\nGGAS_START\r\nIDENT\r\n,GasSymbol,", 0), 0u);
  EXPECT_NE(text.find("\r\n,EqnOfState,Peng-Robinson\r\n,Thermo, \r\nIDEAL\r\n"), std::string::npos);

  const GGas copy = GasNew(GasZMethod::ZPengR, 1, "copy");
  std::istringstream in(text);
  ASSERT_TRUE(GasReadCSV(copy, in));
  const GGasRecord& c = *GasData(copy);
  EXPECT_EQ(GasGetName(copy), "Refrigerant, blend");
  EXPECT_EQ(GasGetIdentifier(6, copy), synonyms);
  EXPECT_EQ(c.ideal, g.ideal);
  EXPECT_EQ(c.base, g.base);
  EXPECT_EQ(c.flowing, g.flowing);
  EXPECT_EQ(GasGetZmethod(copy), GasZMethod::ZPengR);
  GasKill(copy);

  // Equations this program does not evaluate for a generic gas, and values no gas has,
  // are refused before the gas changes.
  const GGasRecord kept = *GasData(gas);
  const std::pair<std::string, std::string> edits[] = {
      {",EqnOfState,Peng-Robinson", ",EqnOfState,Van der Waals"},
      {",EqnOfState,Peng-Robinson", ",EqnOfState,Standing-Katz"},
      {",I[Tc],3.0", ",I[Tc],-3.0"},
      {",I[Mr],3.0", ",I[Mr],0.0"},
      {",GasName,", ",GasName,\x07"},
      {",B[Tt],", ",B[Pp],"},
  };
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    std::istringstream in(text.substr(0, at) + to + text.substr(at + from.size()));
    const ReadOutcome read = GasReadCSV(gas, in);
    EXPECT_FALSE(read.ok) << to;
    EXPECT_TRUE(read.problem.field.starts_with("GGAS ")) << to;
    EXPECT_EQ(GasData(gas)->ideal, kept.ideal) << to;
    EXPECT_EQ(GasGetName(gas), "Refrigerant, blend") << to;
  }
}

}  // namespace
}  // namespace qv4::testing
