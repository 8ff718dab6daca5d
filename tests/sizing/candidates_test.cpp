// The candidate table: every included meter of the family, each with the verdict the
// range check gives after choosing it (and the capacity rule of automatic selection),
// computed without touching the job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sizing/candidates.h"
#include "sizing/catalogue.h"
#include "sizing/operating_point.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "sizing_fixture.h"
#include "tests/sizing/meters.h"

namespace qv4::testing {
namespace {

class CandidatesTest : public SizingTest {
protected:
  // The findings the Meter page's check gives after choosing meter m by hand.
  static std::vector<std::string> CheckAfterChoosing(cMeter m) {
    SelectMeter(Job(), m);
    std::vector<std::string> findings;
    for (const RangeFinding& f : JobVerdict(Job()).findings) findings.push_back(f.text);
    return findings;
  }
};

TEST_F(CandidatesTest, EachVerdictIsTheCheckAfterChoosingThatMeter) {
  struct Case {
    const char* name;
    bool ultrasonic;
    const char* pgMax;  // psi
    CRN crn;
    int flange;
  };
  const Case cases[] = {
      {"default job", false, nullptr, CRN::ASMEnone, 2},
      {"above every body rating", false, "2500", CRN::ASMEnone, 2},
      {"pressure-code flanges", false, nullptr, CRN::ASMEb313, 7},
      {"ultrasonic", true, nullptr, CRN::ASMEnone, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.pgMax) {
      Enter(job().DV_PgMax, c.pgMax, "psi");
      GaugeToAbsolute(Job());
    }
    job().crn = c.crn;
    SetFlange(Job(), static_cast<FlangeRating>(c.flange));
    if (c.ultrasonic) SetMeterFamily(Job(), true);
    UpdateFluidProperties(Job());
    const CandidateTable table = EvaluateCandidates(job(), UPrefs());
    ASSERT_EQ(table.rows.size(), c.ultrasonic ? 12u : 25u);
    EXPECT_DOUBLE_EQ(table.worstFlow, WorstCaseActualFlow(Job()));
    int smallest = -1;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      const CandidateRow& row = table.rows[i];
      SCOPED_TRACE(static_cast<int>(row.meter));
      const std::vector<std::string> expected = CheckAfterChoosing(row.meter);
      std::vector<std::string> texts;
      for (const RangeFinding& f : row.check.findings) texts.push_back(f.text);
      EXPECT_EQ(texts, expected);
      // Too small for the worst case fails, and only then is the velocity too high.
      EXPECT_EQ(row.extFlow < table.worstFlow, row.Verdict().find("too much velocity") != std::string::npos);
      EXPECT_EQ(row.workingPressure, uDVgetMKS(job().DV_Pwork));
      EXPECT_EQ(row.workingPressureValid, uDVgetRecord(job().DV_Pwork).valid);
      if (smallest < 0 && JobVerdict(Job()).Passed()) smallest = static_cast<int>(i);
    }
    EXPECT_EQ(table.smallestPassing, smallest);
  }
}

TEST_F(CandidatesTest, TooSmallMetersFailAndTheSmallestPassingIsTheAutomaticChoice) {
  UpdateFluidProperties(Job());
  const CandidateTable table = EvaluateCandidates(job(), UPrefs());
  ASSERT_GE(table.smallestPassing, 1);
  const CandidateRow& tooSmall = table.rows.front();
  ASSERT_LT(tooSmall.extFlow, table.worstFlow);
  EXPECT_FALSE(tooSmall.Passes());
  EXPECT_EQ(tooSmall.Verdict(), "too much velocity");
  EXPECT_GT(tooSmall.share, 1.0);
  ASSERT_TRUE(AutoSize(Job()));
  EXPECT_EQ(table.rows[static_cast<std::size_t>(table.smallestPassing)].meter, job().meter);
}

TEST_F(CandidatesTest, RowsAreTheMeterAtTheJobsWorstCase) {
  SetWorstCaseActual(40 * kAcfm);
  UpdateFluidProperties(Job());
  const CandidateTable table = EvaluateCandidates(job(), UPrefs());
  ASSERT_NEAR(table.worstFlow, 40 * kAcfm, 1e-12);
  SelectMeter(Job(), meters::kT13);
  uDVsetMKS(uDVgetMKS(job().DV_Qbmax), job().DV_Qb);
  uDVsetMKS(uDVgetMKS(job().DV_Pfmin), job().DV_Pf);
  uDVsetMKS(uDVgetMKS(job().DV_Tfmax), job().DV_Tf);
  PointCalc(Job());
  const CandidateRow& row = table.rows[7];  // meter 8
  ASSERT_EQ(row.meter, meters::kT13);
  EXPECT_NEAR(row.velocity, uDVgetMKS(job().DV_Vop), 1e-9);
  EXPECT_NEAR(row.pressureDrop, uDVgetMKS(job().DV_ppl), 1e-9);
  EXPECT_DOUBLE_EQ(row.maxFlow, MaxActualFlow(row.meter, job().schedule, job().material));
  EXPECT_NEAR(row.share, 40 * kAcfm / row.maxFlow, 1e-12);
}

}  // namespace
}  // namespace qv4::testing
