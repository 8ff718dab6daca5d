// Building the candidate table changes nothing of the job that a save would write, and
// leaves the excluded meters out.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "files/sizing_file.h"
#include "files_fixture.h"
#include "sizing/candidates.h"
#include "sizing/dispatch.h"
#include "tests/sizing/meters.h"

namespace qv4::testing {
namespace {

std::string SavedJob() {
  std::ostringstream out;
  EXPECT_TRUE(WriteSizingFile(Job(), out));
  return out.str();
}

TEST_F(FilesTest, CandidateTableLeavesTheSavedJobUnchangedAndListsNoExcludedMeter) {
  UpdateFluidProperties(Job());
  ExcludeMeter(MeterValue(meters::kBall1));
  ExcludeMeter(MeterValue(meters::kT14));
  const std::string before = SavedJob();
  const cMeter meter = Job().meter;
  const double pwork = uDVgetMKS(Job().DV_Pwork);
  Job().GraphStale = false;
  const CandidateTable table = EvaluateCandidates(Job(), UPrefs());
  EXPECT_EQ(SavedJob(), before);
  EXPECT_EQ(Job().meter, meter);
  EXPECT_EQ(uDVgetMKS(Job().DV_Pwork), pwork);
  EXPECT_FALSE(Job().GraphStale);
  ASSERT_EQ(table.rows.size(), 23u);
  for (const CandidateRow& row : table.rows) {
    EXPECT_NE(row.meter, meters::kBall1);
    EXPECT_NE(row.meter, meters::kT14);
  }
}

}  // namespace
}  // namespace qv4::testing
