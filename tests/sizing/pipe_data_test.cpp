#include "sizing/pipe_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qv4 {
namespace {

constexpr double kIn = 0.0254;
constexpr double kPsi = 6894.757293168361;
using S = cPipeSchedule;
using M = cPipeMaterial;

double KelvinFromF(double f) { return (f + 459.67) / 1.8; }

// Carbon-steel rows as quoted for the ultrasonic spool sizes (inches, −1 unpublished),
// columns Sch5, 10, 20, 30, 40, STD, 60, 80, XS, 100, 120, 140, 160, XXS.
struct QuotedCarbonRow {
  int nps;
  double wall[14];
};
const std::vector<QuotedCarbonRow> kQuotedCarbon = {
    {9, {0.065, 0.109, -1, 0.125, 0.154, 0.154, -1, 0.218, 0.218, -1, -1, -1, 0.344, 0.436}},
    {15, {0.109, 0.134, -1, -1, 0.280, 0.280, -1, 0.432, 0.432, -1, 0.562, -1, 0.719, 0.864}},
    {16, {0.109, 0.148, 0.250, 0.277, 0.322, 0.322, 0.406, 0.500, 0.500, 0.594, 0.719, 0.812, 0.906, 0.875}},
    {17, {0.134, 0.165, 0.250, 0.307, 0.365, 0.365, 0.500, 0.594, 0.500, 0.719, 0.844, 1.000, 1.125, 1.000}},
    {18, {0.156, 0.180, 0.250, 0.330, 0.406, 0.375, 0.562, 0.688, 0.500, 0.844, 1.000, 1.125, 1.312, 1.000}},
    {19, {0.156, 0.250, 0.312, 0.375, 0.438, 0.375, 0.594, 0.750, 0.500, 0.938, 1.094, 1.250, 1.406, -1}},
    {20, {0.165, 0.250, 0.312, 0.375, 0.500, 0.375, 0.656, 0.844, 0.500, 1.031, 1.219, 1.438, 1.594, -1}},
    {21, {0.165, 0.250, 0.312, 0.438, 0.562, 0.375, 0.750, 0.938, 0.500, 1.156, 1.375, 1.562, 1.781, -1}},
    {22, {0.188, 0.250, 0.375, 0.500, 0.594, 0.375, 0.812, 1.031, 0.500, 1.281, 1.500, 1.750, 1.969, -1}},
    {23, {0.188, 0.250, 0.375, 0.500, -1, 0.375, 0.875, 1.125, 0.500, 1.375, 1.625, 1.875, 2.125, -1}},
    {24, {0.218, 0.250, 0.375, 0.562, 0.688, 0.375, 0.969, 1.219, 0.500, 1.531, 1.812, 2.062, 2.344, -1}},
    {27, {0.250, 0.312, 0.500, 0.625, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {30, {-1, 0.312, 0.500, 0.625, 0.750, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
};

TEST(PipeWall, QuotedCarbonSteelRowsArePublishedExactly) {
  for (const auto& row : kQuotedCarbon) {
    for (int c = 0; c < 14; ++c) {
      const auto schedule = static_cast<S>(c + 1);
      const PipeDimension w = PipeWall(schedule, M::CbSteel, row.nps);
      ASSERT_TRUE(w.valid) << row.nps << " " << c;
      if (row.wall[c] > 0) {
        EXPECT_TRUE(w.published) << row.nps << " " << c;
        EXPECT_DOUBLE_EQ(w.metres, row.wall[c] * kIn) << row.nps << " " << c;
      } else {
        EXPECT_FALSE(w.published) << row.nps << " " << c;
        EXPECT_GT(w.metres, 0.0) << row.nps << " " << c;
      }
    }
  }
}

TEST(PipeWall, QuotedStainlessValues) {
  struct Row { int nps; double s5, s10, s40, s80; };
  const Row rows[] = {{15, 0.109, 0.134, 0.280, 0.432}, {16, 0.109, 0.148, 0.322, 0.500},
                      {17, 0.134, 0.165, 0.365, 0.500}, {18, 0.156, 0.180, 0.375, 0.500},
                      {19, 0.156, 0.188, 0.375, 0.500}, {20, 0.165, 0.188, 0.375, 0.500},
                      {21, 0.165, 0.188, 0.375, 0.500}, {22, 0.188, 0.218, 0.375, 0.500},
                      {23, 0.188, 0.218, -1, -1},       {24, 0.218, 0.250, 0.375, 0.500},
                      {27, 0.250, 0.312, -1, -1}};
  for (const Row& r : rows) {
    const std::pair<S, double> cells[] = {{S::Sch5, r.s5}, {S::Sch10, r.s10}, {S::Sch40, r.s40},
                                          {S::Sch80, r.s80}};
    for (const auto& [schedule, inches] : cells) {
      const PipeDimension w = PipeWall(schedule, M::SS316SI, r.nps);
      ASSERT_TRUE(w.valid);
      EXPECT_EQ(w.published, inches > 0) << r.nps;
      if (inches > 0) {
        EXPECT_DOUBLE_EQ(w.metres, inches * kIn) << r.nps;
      }
    }
  }
  // Unpublished 40S and 80S walls take the 24 in walls.
  EXPECT_DOUBLE_EQ(PipeWall(S::Sch40, M::StSteel, 23).metres, 0.375 * kIn);
  EXPECT_DOUBLE_EQ(PipeWall(S::Sch80, M::StSteel, 27).metres, 0.500 * kIn);
}

TEST(PipeWall, SubstitutesAreNotPublished) {
  struct Case { S schedule; M material; int nps; double inches; bool published; };
  const Case cases[] = {
      {S::Sch20, M::CbSteel, 15, 0.280, false},                        // Sch 20 takes Sch 40
      {S::Sch5, M::CbSteelUS, 1, 0.049, false},                        // Sch 5 takes Sch 10
      {S::Sch60, M::CSlowTemp, 9, 0.218, false},                       // Sch 60 takes Sch 80
      {S::Sch100, M::CbSteel, 9, 0.218 * 1.2447368419999998, false},  // XS times a factor
      {S::SchXXS, M::CbSteel, 14, 0.750, true},
      {S::Sch30, M::CbSteel, 15, 0.277, false},   // none up to 10 in: next larger size
      {S::Sch40, M::CbSteel, 36, 0.750, false},   // 48 in: next smaller size
      {S::Sch40, M::CbSteel, 44, 0.750, false},   // 80 in reads the 48 in row
      {S::SchXXS, M::CbSteel, 19, 1.000, false},  // 14 in XXS: the 12 in wall
      {S::Sch20, M::StSteelUS, 15, 0.134, false},  // stainless Sch 20 reads 10S
      {S::SchSTD, M::SS304SI, 16, 0.322, false},   // STD reads 40S
      {S::Sch160, M::SSduplex, 15, 0.432, false},  // heavier than 80S: the 80S wall
      {S::Sch5, M::StSteel, 2, 0.065, false},      // 5S below 1/2 in: the 1/2 in wall
      {S::Sch10, M::StSteel, 26, 0.312, false},    // no 28 in size: the 30 in wall
  };
  for (const Case& k : cases) {
    const PipeDimension w = PipeWall(k.schedule, k.material, k.nps);
    EXPECT_TRUE(w.valid) << k.nps;
    EXPECT_NEAR(w.metres, k.inches * kIn, 1e-15) << k.nps;
    EXPECT_EQ(w.published, k.published) << k.nps;
  }
}

TEST(PipeID, OutsideDiameterLessTwoWalls) {
  const PipeDimension a = PipeID(S::Sch40, M::CbSteel, 15);
  EXPECT_TRUE(a.published);
  EXPECT_DOUBLE_EQ(a.metres, (6.625 - 2 * 0.280) * kIn);
  const PipeDimension b = PipeID(S::Sch20, M::CbSteel, 15);
  EXPECT_FALSE(b.published);
  EXPECT_TRUE(b.valid);
  EXPECT_DOUBLE_EQ(b.metres, (6.625 - 2 * 0.280) * kIn);
  // A material without wall data: the bore is the outside diameter, not published.
  const PipeDimension c = PipeID(S::Sch40, M::Monel, 16);
  EXPECT_TRUE(c.valid);
  EXPECT_FALSE(c.published);
  EXPECT_DOUBLE_EQ(c.metres, 8.625 * kIn);
  EXPECT_DOUBLE_EQ(PipeOD(44), 80 * kIn);
}

TEST(PipeID, NoDimensionIsInvalid) {
  struct Case { S schedule; M material; int nps; };
  const Case cases[] = {
      {S::Sch40, M::CbSteel, kNpsInvalid}, {S::Sch40, M::CbSteel, kNpsOther},
      {S::Sch40, M::CbSteel, -3},          {S::Sch40, M::CbSteel, 200},
      {S::Sch10, M::SS316SI, 28},          {S::Sch40, M::StSteel, 30},  // stainless above 30 in
      {S::SchXXS, M::CbSteel, 1},  // substitute wall thicker than the radius
  };
  for (const Case& k : cases) {
    const PipeDimension id = PipeID(k.schedule, k.material, k.nps);
    EXPECT_FALSE(id.valid) << k.nps;
    EXPECT_FALSE(id.published) << k.nps;
    EXPECT_EQ(id.metres, 0.0) << k.nps;
  }
  EXPECT_FALSE(PipeWall(S::Sch10, M::SS316SI, 30).valid);
}

TEST(FlangeRating, StepAtOrBelowTheTemperature) {
  const PressureResult at150 = FlangeRatingPressure(KelvinFromF(150), M::SS316SI, 1);
  ASSERT_TRUE(at150.valid);
  EXPECT_NEAR(at150.pascals, 720 * kPsi, 1e-6);
  EXPECT_NEAR(FlangeRatingPressure(KelvinFromF(200.001), M::SS316SI, 1).pascals, 620 * kPsi, 1e-6);
  EXPECT_NEAR(FlangeRatingPressure(KelvinFromF(749), M::SSduplex, 1).pascals, 570 * kPsi, 1e-6);
  EXPECT_NEAR(FlangeRatingPressure(KelvinFromF(799), M::SSduplex, 1).pascals, 530 * kPsi, 1e-6);
  EXPECT_NEAR(FlangeRatingPressure(KelvinFromF(-20), M::CbSteel, 6).pascals, 6170 * kPsi, 1e-6);
}

TEST(FlangeRating, NotFound) {
  struct Case { double kelvin; M material; int classIndex; };
  const Case cases[] = {
      {KelvinFromF(-21), M::SS316SI, 1},    // below −20 °F
      {KelvinFromF(1001), M::SS316SI, 1},   // above 1000 °F
      {KelvinFromF(800), M::SSduplex, 1},   // past the duplex table
      {300, M::Monel, 1},                   // no ratings for the material
      {300, M::SS316SI, 7},                 // no class
      {300, M::SS316SI, -1}, {300, M::SS316SI, 9},
      {std::nan(""), M::SS316SI, 1},
  };
  for (const Case& k : cases) EXPECT_FALSE(FlangeRatingPressure(k.kelvin, k.material, k.classIndex).valid);
}

TEST(FlangeRating, QuotedRowsArePrinted) {
  struct Row { M material; int step; int psig[7]; };
  const Row rows[] = {
      {M::CbSteel, 1, {285, 740, 990, 1480, 2220, 3705, 6170}},
      {M::CbSteel, 2, {260, 675, 900, 1350, 2025, 3375, 5625}},
      {M::CbSteel, 14, {20, 50, 70, 105, 155, 260, 430}},
      {M::SS304US, 1, {275, 720, 960, 1440, 2160, 3600, 6000}},
      {M::SS304US, 2, {230, 600, 800, 1200, 1800, 3000, 5000}},
      {M::SS304US, 24, {0, 25, 35, 55, 80, 135, 230}},
      {M::SS316US, 1, {275, 720, 960, 1440, 2160, 3600, 6000}},
      {M::SS316US, 2, {235, 620, 825, 1240, 1860, 3095, 5160}},
      {M::SS316US, 24, {0, 40, 55, 85, 125, 205, 345}},
      {M::SSduplex, 1, {290, 750, 1000, 1500, 2250, 3750, 6250}},
      {M::SSduplex, 9, {95, 530, 710, 1065, 1595, 2660, 4430}},
  };
  for (const Row& r : rows)
    for (int c = 0; c < 7; ++c)
      EXPECT_EQ(FlangeRatingTablePsig(r.material, r.step, c), r.psig[c]) << r.step << " " << c;
  EXPECT_EQ(FlangeRatingTablePsig(M::SSduplex, 10, 1), -1);
  EXPECT_EQ(FlangeRatingTablePsig(M::CbSteel, 15, 1), -1);
}

TEST(FlangeRating, RatingsFallWithTemperatureInEveryClass) {
  for (M m : {M::CbSteel, M::SS304US, M::SS316US, M::SSduplex})
    for (int c = 0; c < 7; ++c)
      for (int k = 2; FlangeRatingTablePsig(m, k, c) >= 0 && k <= 24; ++k)
        if (FlangeRatingTablePsig(m, k, c) > 0) {
          EXPECT_LE(FlangeRatingTablePsig(m, k, c), FlangeRatingTablePsig(m, k - 1, c)) << k << " " << c;
        }
}

double ClosedForm(double S, double t, double D, double Y) { return 2 * S * t / (D - 2 * Y * t); }

TEST(SpoolPressure, B313SixInchSchedule40) {
  const PressureResult p = B313SWP(300, M::CbSteel, S::Sch40, 15);
  ASSERT_TRUE(p.valid);
  EXPECT_NEAR(p.pascals / kPsi, ClosedForm(20000, 0.280, 6.625, 0.4), 1e-4);
  EXPECT_NEAR(p.pascals / kPsi, 1749.7, 0.05);
  // Y linear within its step: 769.15 K lies midway between 0.4 and 0.5 (ferritic), 924.8 °F.
  const PressureResult hot = B313SWP(769.15, M::CbSteel, S::Sch40, 15);
  ASSERT_TRUE(hot.valid);
  EXPECT_NEAR(hot.pascals / kPsi, ClosedForm(6500, 0.280, 6.625, 0.45), 1e-4);
}

TEST(SpoolPressure, CarbonSteelSiReadsTheCarbonSteelWalls) {
  const PressureResult us = B313SWP(300, M::CbSteel, S::Sch20, 16);
  const PressureResult si = B313SWP(300, M::CbSteelSI, S::Sch20, 16);
  ASSERT_TRUE(us.valid);
  ASSERT_TRUE(si.valid);
  EXPECT_DOUBLE_EQ(si.pascals, us.pascals);
  EXPECT_DOUBLE_EQ(B311SWP(300, M::CbSteelSI, S::Sch20, 16).pascals,
                   B311SWP(300, M::CbSteel, S::Sch20, 16).pascals);
}

TEST(SpoolPressure, B311WithMillTolerance) {
  const PressureResult p = B311SWP(300, M::CbSteel, S::Sch40, 15);
  ASSERT_TRUE(p.valid);
  EXPECT_NEAR(p.pascals / kPsi, ClosedForm(15000, 0.280 * 0.875, 6.625, 0.4), 1e-9);
  const PressureResult s = B311SWP(300, M::SS316SI, S::Sch10, 18);
  ASSERT_TRUE(s.valid);
  EXPECT_NEAR(s.pascals / kPsi, ClosedForm(15700, 0.180 * 0.89, 12.75, 0.4), 1e-9);
  // Below −20 °F B31.1 uses the first stress step.
  EXPECT_NEAR(B311SWP(200, M::CbSteel, S::Sch40, 15).pascals, p.pascals, 1e-6);
  // 900 K = 1160 °F lies in the 1150 °F step; 1210 °F in step 18 (1200 °F), the last.
  const PressureResult h = B311SWP(900, M::SS304SI, S::Sch40, 15);
  ASSERT_TRUE(h.valid);
  EXPECT_NEAR(h.pascals / kPsi, ClosedForm(7700, 0.280 * 0.89, 6.625, 0.7), 1e-9);
  const PressureResult h2 = B311SWP(KelvinFromF(1210), M::SS304SI, S::Sch40, 15);
  ASSERT_TRUE(h2.valid);
  EXPECT_NEAR(h2.pascals / kPsi, ClosedForm(6100, 0.280 * 0.89, 6.625, 0.7), 1e-9);
  // Austenitic Y rises from 0.4 to 0.5 between 838.706 and 866.483 K.
  const double mid = (838.706 + 866.483) / 2;
  const PressureResult m = B311SWP(mid, M::SS304SI, S::Sch40, 15);  // 1075 °F
  ASSERT_TRUE(m.valid);
  EXPECT_NEAR(m.pascals / kPsi, ClosedForm(12200, 0.280 * 0.89, 6.625, 0.45), 1e-9);
}

TEST(SpoolPressure, Invalid) {
  struct Case { bool b311; double kelvin; M material; S schedule; int nps; };
  const Case cases[] = {
      {false, 250, M::CbSteel, S::Sch40, 15},            // B31.3 below 253.15 K
      {false, 300, M::CbSteel, S::SchInvalid, 15},
      {false, 300, M::CbSteel, S::SchOthr, 15},
      {false, 300, M::CbSteel, S::Sch40, kNpsInvalid},
      {false, 300, M::CbSteel, S::Sch40, kNpsOther},
      {false, 300, M::StSteel, S::Sch20, 15},            // no 20S column
      {false, 300, M::StSteel, S::SchXS, 15},            // above 80S
      {false, 300, M::StSteel, S::Sch10, 30},            // stainless above 30 in
      {false, 300, M::CbSteel, S::Sch20, 15},            // unpublished carbon wall
      {false, 300, M::Monel, S::Sch40, 15},              // no allowable stress
      {false, KelvinFromF(700), M::SSduplex, S::Sch40, 15},  // past the duplex stress row
      {false, 894.15, M::SS316SI, S::Sch40, 15},         // past the last Y step
      {true, KelvinFromF(850), M::CbSteel, S::Sch40, 15},    // past the B31.1 carbon row
      {true, 949.817, M::SS304SI, S::Sch40, 15},         // past the last B31.1 Y step
      {true, std::nan(""), M::CbSteel, S::Sch40, 15},
      {true, 300, M::StSteel, S::Sch60, 15},
  };
  for (const Case& k : cases) {
    const PressureResult p = k.b311 ? B311SWP(k.kelvin, k.material, k.schedule, k.nps)
                                    : B313SWP(k.kelvin, k.material, k.schedule, k.nps);
    EXPECT_FALSE(p.valid) << k.kelvin << " " << k.nps;
    EXPECT_EQ(p.pascals, 0.0);
  }
}

}  // namespace
}  // namespace qv4
