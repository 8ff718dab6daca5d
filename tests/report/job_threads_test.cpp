// Jobs are values: two jobs held side by side in one process, sized and written on two
// threads at once, give what they give one after the other.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/sizing_file.h"
#include "report/report.h"
#include "sizing/candidates.h"
#include "sizing/dispatch.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

namespace qv4 {
namespace {

// Everything a job gives: the choice, the check, the candidate table, the sizing file
// and the report.
std::string Size(SizingState& job) {
  std::ostringstream out;
  AutoSize(job);
  PointCalc(job);
  out << static_cast<int>(job.meter) << "\n" << CheckRanges(job, UPrefs(), job.meter).Summary() << "\n";
  for (const CandidateRow& row : EvaluateCandidates(job, UPrefs()).rows) out << row.Verdict() << "|";
  out << "\n";
  WriteSizingFile(job, out);
  WriteReport(job, ReportMode::Text, "", out);
  return out.str();
}

// Two different jobs: the new job's turbine, and an ultrasonic job of a generic gas.
std::vector<SizingState> TwoJobs() {
  std::vector<SizingState> jobs;
  jobs.push_back(NewSizingJob());
  SizingState sonic = NewSizingJob();
  SetFluid(sonic, cFluid::GasTcPc);
  EXPECT_TRUE(uDVsetValStrTempUnits("ft3/min", "1000", sonic.DV_Qbmin));
  EXPECT_TRUE(uDVsetValStrTempUnits("ft3/min", "8000", sonic.DV_Qbmax));
  EXPECT_TRUE(uDVsetValStrTempUnits("psi", "600", sonic.DV_PgMax));
  GaugeToAbsolute(sonic);
  SetMeterFamily(sonic, true);
  jobs.push_back(std::move(sonic));
  return jobs;
}

TEST(JobThreads, TwoJobsOnTwoThreadsGiveWhatTheyGiveOneAfterTheOther) {
  InitSizing();
  SetDefaultPrefs();
  const std::vector<SizingState> jobs = TwoJobs();
  std::vector<std::string> alone;
  for (const SizingState& job : jobs) {
    SizingState copy = job;
    alone.push_back(Size(copy));
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int round = 0; round < 4; ++round) {
    std::vector<SizingState> copies = jobs;
    std::vector<std::string> together(copies.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < copies.size(); ++i)
      threads.emplace_back([&, i] { together[i] = Size(copies[i]); });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(together, alone) << "round " << round;
  }
}

}  // namespace
}  // namespace qv4
