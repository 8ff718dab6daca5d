// The batch layer: the request's CSV form (quotes, line breaks in cells, line numbers)
// and a request sized on one thread and on two giving the same rows and files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "batch/batch.h"
#include "batch/request.h"
#include "sizing/prefs.h"

namespace qv4::batch {
namespace {

namespace fs = std::filesystem;

TEST(BatchRequest, CellsAndLinesAsRfc4180GivesThem) {
  const RequestRead read = ReadRequest(
      "\xEF\xBB\xBF# a comment, before the header\r\nTAG,notes, Quote \r\n\r\n"
      "A,\"two\r\nlines, \"\"quoted\"\"\",q1\r\n"
      "B,,\n"
      "\"C\",x,\"\"\n",
      "r.csv");
  ASSERT_TRUE(read.request) << read.problem;
  const Request& r = *read.request;
  ASSERT_EQ(r.columns.size(), 3u);
  EXPECT_EQ(r.columns[0].kind, ColumnKind::Tag);
  EXPECT_EQ(r.columns[2].kind, ColumnKind::ClientText);
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0].line, 4);
  EXPECT_EQ(r.rows[0].cells, (std::vector<std::string>{"A", "two\r\nlines, \"quoted\"", "q1"}));
  EXPECT_EQ(r.rows[1].line, 6);
  EXPECT_EQ(r.rows[1].cells, (std::vector<std::string>{"B", "", ""}));
  EXPECT_EQ(r.rows[2].line, 7);
  EXPECT_EQ(r.rows[2].cells, (std::vector<std::string>{"C", "x", ""}));

  const RequestRead units = ReadRequest("tag,Qbmin [std m3/h],pgmax[bar],Gravity,OMEGA\n", "r.csv");
  ASSERT_TRUE(units.request) << units.problem;
  EXPECT_EQ(units.request->columns[1].unit, "std m3/h");
  EXPECT_EQ(units.request->columns[1].dval, &SizingState::DV_Qbmin);
  EXPECT_EQ(units.request->columns[2].dval, &SizingState::DV_PgMax);
  EXPECT_EQ(units.request->columns[3].rval, &SizingState::RV_Gr);
  EXPECT_EQ(units.request->columns[4].rval, &SizingState::RV_W);
  EXPECT_FALSE(ReadRequest("tag,\"x\"y\n", "r.csv").request);
}

// A request of many rows: flows, pressures, families and gases varied, a bad row among them.
std::string ManyRows(int count) {
  std::string text = "tag,fluid,C1,C2,CO2,gravity,family,Qbmin [std m3/hr],Qbmax [std m3/hr],PgMin [bar],PgMax [bar]\n";
  for (int i = 0; i < count; ++i) {
    const bool gcn = i % 3 == 0;
    const std::string gas = gcn ? "GasGCN,,,1.5,0.6" : "GasMF,0.9,0.08,0.02,";
    text += "T" + std::to_string(i) + "," + gas + "," + (i % 4 == 1 ? "ultrasonic" : "turbine") + "," +
            std::to_string(20 + i % 17 * 30) + "," + std::to_string(800 + i * 97 % 9000) + "," +
            std::to_string(5 + i % 7) + "," + std::to_string(15 + i % 11 * 3) + "\n";
    if (i == count / 2) text += "bad,GasXX,,,,,,,,,\n";
  }
  return text;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BatchThreads, TwoThreadsGiveWhatOneGives) {
  InitSizing();
  SetDefaultPrefs();
  const RequestRead read = ReadRequest(ManyRows(24), "many.csv");
  ASSERT_TRUE(read.request) << read.problem;
  const SizingState start = NewSizingJob();
  const fs::path top = fs::temp_directory_path() / ("batch_threads." + std::to_string(getpid()));
  std::string summaries[2];
  for (int threads : {1, 2}) {
    const fs::path folder = top / std::to_string(threads);
    fs::create_directories(folder);
    BatchOptions options;
    options.folder = folder.string();
    options.threads = threads;
    int calls = 0;
    options.progress = [&calls](int, int) { ++calls; };
    const std::vector<RowResult> rows = RunBatch(*read.request, start, options);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(calls, 25);  // once for every row sized or refused
    std::ostringstream summary;
    WriteSummaryCsv(rows, summary);
    for (const RowResult& row : rows)
      if (!row.file.empty()) summary << Read(folder / row.file);
    summaries[threads - 1] = summary.str();
  }
  fs::remove_all(top);
  EXPECT_TRUE(summaries[0] == summaries[1]);
  EXPECT_NE(summaries[0].find("passed"), std::string::npos);
  EXPECT_NE(summaries[0].find(",error,"), std::string::npos);
}

// Cancelled after five rows: those five are sized and written, the rows refused before
// sizing began are listed, and no other row is sized or left with a file.
TEST(BatchThreads, CancelKeepsExactlyTheRowsSized) {
  InitSizing();
  SetDefaultPrefs();
  const RequestRead read = ReadRequest(ManyRows(12) + "T3,GasMF,0.9,0.1,,,turbine,20,900,5,15\n", "many.csv");
  ASSERT_TRUE(read.request) << read.problem;
  const fs::path folder = fs::temp_directory_path() / ("batch_cancel." + std::to_string(getpid()));
  fs::create_directories(folder);
  std::atomic<bool> cancel{false};
  BatchOptions options;
  options.folder = folder.string();
  options.cancel = &cancel;
  // The count starts at the one row refused before sizing began.
  options.progress = [&cancel](int done, int) { cancel = done == 6; };
  const std::vector<RowResult> rows = RunBatch(*read.request, NewSizingJob(), options);
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files += entry.path().extension() == ".QV4size";
  fs::remove_all(folder);
  ASSERT_EQ(rows.size(), 6u);  // rows 1 to 5, and the repeated tag at the end
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(rows[r].row, r + 1);
    EXPECT_EQ(rows[r].file, "T" + std::to_string(r) + ".QV4size");
  }
  EXPECT_EQ(rows[5].row, 14);
  EXPECT_NE(rows[5].error.find("already uses"), std::string::npos) << rows[5].error;
  EXPECT_EQ(files, 5);
}

}  // namespace
}  // namespace qv4::batch
