#include "sizing/pipe_data.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "values/numerics.h"
#include "values/unit_factors.h"

namespace qv4 {
namespace {

constexpr double kKsiToPsi = 1000.0;

constexpr int kLastNps = 44;        // 80 in
constexpr int kLastCarbonRow = 36;  // 48 in; larger sizes read this row
constexpr int kLastStainlessRow = 27;  // 30 in

// ---------------------------------------------------------------------------
// Outside diameters, inches, ASME B36.10M (OD equals the nominal size from 14 in).
// Index = NPS index; 0 (invalid) and 45 (other) have none.
constexpr std::array<double, 46> kOutsideDiameterIn = {
    0,                                                      // invalid
    0.405, 0.540, 0.675, 0.840, 1.050, 1.315, 1.660, 1.900,  // 1/8 ... 1-1/2
    2.375, 2.875, 3.500, 4.000, 4.500, 5.563, 6.625, 8.625,  // 2 ... 8
    10.75, 12.75, 14, 16, 18, 20, 22, 24, 26, 28, 30,        // 10 ... 30
    32, 34, 36, 38, 40, 42, 44, 46, 48, 52, 56, 60,          // 32 ... 60
    64, 68, 72, 76, 80,                                      // 64 ... 80
    0};                                                     // other

// ---------------------------------------------------------------------------
// Carbon steel wall thickness, inches, ASME B36.10M-2004 (schedule numbers and
// STD/XS/XXS weights as published there; small sizes carry the Sch 30 walls that
// edition added). The Sch 5 column holds the 5S walls of ASME B36.19M-2004, the
// only Sch 5 walls published for wrought pipe. −1: the standard publishes no
// wall for that size and schedule.
struct CarbonRow {
  const char* size;
  //      5      10     20     30     40     STD    60     80     XS     100    120    140    160    XXS
  double wall[14];
};
constexpr std::array<CarbonRow, kLastCarbonRow + 1> kCarbonSteelWallIn = {{
    {"invalid", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {"1/8",   {-1, 0.049, -1, 0.057, 0.068, 0.068, -1, 0.095, 0.095, -1, -1, -1, -1, -1}},
    {"1/4",   {-1, 0.065, -1, 0.073, 0.088, 0.088, -1, 0.119, 0.119, -1, -1, -1, -1, -1}},
    {"3/8",   {-1, 0.065, -1, 0.073, 0.091, 0.091, -1, 0.126, 0.126, -1, -1, -1, -1, -1}},
    {"1/2",   {0.065, 0.083, -1, 0.095, 0.109, 0.109, -1, 0.147, 0.147, -1, -1, -1, 0.188, 0.294}},
    {"3/4",   {0.065, 0.083, -1, 0.095, 0.113, 0.113, -1, 0.154, 0.154, -1, -1, -1, 0.219, 0.308}},
    {"1",     {0.065, 0.109, -1, 0.114, 0.133, 0.133, -1, 0.179, 0.179, -1, -1, -1, 0.250, 0.358}},
    {"1-1/4", {0.065, 0.109, -1, 0.117, 0.140, 0.140, -1, 0.191, 0.191, -1, -1, -1, 0.250, 0.382}},
    {"1-1/2", {0.065, 0.109, -1, 0.125, 0.145, 0.145, -1, 0.200, 0.200, -1, -1, -1, 0.281, 0.400}},
    {"2",     {0.065, 0.109, -1, 0.125, 0.154, 0.154, -1, 0.218, 0.218, -1, -1, -1, 0.344, 0.436}},
    {"2-1/2", {0.083, 0.120, -1, 0.188, 0.203, 0.203, -1, 0.276, 0.276, -1, -1, -1, 0.375, 0.552}},
    {"3",     {0.083, 0.120, -1, 0.188, 0.216, 0.216, -1, 0.300, 0.300, -1, -1, -1, 0.438, 0.600}},
    {"3-1/2", {0.083, 0.120, -1, 0.188, 0.226, 0.226, -1, 0.318, 0.318, -1, -1, -1, -1, 0.636}},
    {"4",     {0.083, 0.120, -1, 0.188, 0.237, 0.237, -1, 0.337, 0.337, -1, 0.438, -1, 0.531, 0.674}},
    {"5",     {0.109, 0.134, -1, -1, 0.258, 0.258, -1, 0.375, 0.375, -1, 0.500, -1, 0.625, 0.750}},
    {"6",     {0.109, 0.134, -1, -1, 0.280, 0.280, -1, 0.432, 0.432, -1, 0.562, -1, 0.719, 0.864}},
    {"8",     {0.109, 0.148, 0.250, 0.277, 0.322, 0.322, 0.406, 0.500, 0.500, 0.594, 0.719, 0.812, 0.906, 0.875}},
    {"10",    {0.134, 0.165, 0.250, 0.307, 0.365, 0.365, 0.500, 0.594, 0.500, 0.719, 0.844, 1.000, 1.125, 1.000}},
    {"12",    {0.156, 0.180, 0.250, 0.330, 0.406, 0.375, 0.562, 0.688, 0.500, 0.844, 1.000, 1.125, 1.312, 1.000}},
    {"14",    {0.156, 0.250, 0.312, 0.375, 0.438, 0.375, 0.594, 0.750, 0.500, 0.938, 1.094, 1.250, 1.406, -1}},
    {"16",    {0.165, 0.250, 0.312, 0.375, 0.500, 0.375, 0.656, 0.844, 0.500, 1.031, 1.219, 1.438, 1.594, -1}},
    {"18",    {0.165, 0.250, 0.312, 0.438, 0.562, 0.375, 0.750, 0.938, 0.500, 1.156, 1.375, 1.562, 1.781, -1}},
    {"20",    {0.188, 0.250, 0.375, 0.500, 0.594, 0.375, 0.812, 1.031, 0.500, 1.281, 1.500, 1.750, 1.969, -1}},
    {"22",    {0.188, 0.250, 0.375, 0.500, -1, 0.375, 0.875, 1.125, 0.500, 1.375, 1.625, 1.875, 2.125, -1}},
    {"24",    {0.218, 0.250, 0.375, 0.562, 0.688, 0.375, 0.969, 1.219, 0.500, 1.531, 1.812, 2.062, 2.344, -1}},
    {"26",    {-1, 0.312, 0.500, -1, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"28",    {-1, 0.312, 0.500, 0.625, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"30",    {0.250, 0.312, 0.500, 0.625, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"32",    {-1, 0.312, 0.500, 0.625, 0.688, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"34",    {-1, 0.312, 0.500, 0.625, 0.688, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"36",    {-1, 0.312, 0.500, 0.625, 0.750, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"38",    {-1, -1, -1, -1, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"40",    {-1, -1, -1, -1, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"42",    {-1, -1, -1, -1, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"44",    {-1, -1, -1, -1, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"46",    {-1, -1, -1, -1, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
    {"48",    {-1, -1, -1, -1, -1, 0.375, -1, -1, 0.500, -1, -1, -1, -1, -1}},
}};

// ---------------------------------------------------------------------------
// Stainless wall thickness, inches, ASME B36.19M-2004, columns 5S, 10S, 40S, 80S.
// The standard has no 26 and 28 in sizes; −1: nothing published.
struct StainlessRow {
  const char* size;
  //      5S     10S    40S    80S
  double wall[4];
};
constexpr std::array<StainlessRow, kLastStainlessRow + 1> kStainlessWallIn = {{
    {"invalid", {-1, -1, -1, -1}},
    {"1/8",   {-1, 0.049, 0.068, 0.095}},
    {"1/4",   {-1, 0.065, 0.088, 0.119}},
    {"3/8",   {-1, 0.065, 0.091, 0.126}},
    {"1/2",   {0.065, 0.083, 0.109, 0.147}},
    {"3/4",   {0.065, 0.083, 0.113, 0.154}},
    {"1",     {0.065, 0.109, 0.133, 0.179}},
    {"1-1/4", {0.065, 0.109, 0.140, 0.191}},
    {"1-1/2", {0.065, 0.109, 0.145, 0.200}},
    {"2",     {0.065, 0.109, 0.154, 0.218}},
    {"2-1/2", {0.083, 0.120, 0.203, 0.276}},
    {"3",     {0.083, 0.120, 0.216, 0.300}},
    {"3-1/2", {0.083, 0.120, 0.226, 0.318}},
    {"4",     {0.083, 0.120, 0.237, 0.337}},
    {"5",     {0.109, 0.134, 0.258, 0.375}},
    {"6",     {0.109, 0.134, 0.280, 0.432}},
    {"8",     {0.109, 0.148, 0.322, 0.500}},
    {"10",    {0.134, 0.165, 0.365, 0.500}},
    {"12",    {0.156, 0.180, 0.375, 0.500}},
    {"14",    {0.156, 0.188, 0.375, 0.500}},
    {"16",    {0.165, 0.188, 0.375, 0.500}},
    {"18",    {0.165, 0.188, 0.375, 0.500}},
    {"20",    {0.188, 0.218, 0.375, 0.500}},
    {"22",    {0.188, 0.218, -1, -1}},
    {"24",    {0.218, 0.250, 0.375, 0.500}},
    {"26",    {-1, -1, -1, -1}},
    {"28",    {-1, -1, -1, -1}},
    {"30",    {0.250, 0.312, -1, -1}},
}};

enum StainlessColumn { k5S, k10S, k40S, k80S };

// Boundary walls replacing an unpublished stainless value (inches).
constexpr double kStainless5SHalfInch = 0.065;  // 1/2 in 5S, for the sizes below it
constexpr double kStainless5S30In = 0.250;
constexpr double kStainless10S30In = 0.312;
constexpr double kStainless40S24In = 0.375;
constexpr double kStainless80S24In = 0.500;
constexpr int kNpsHalfInch = 4;

// Carbon-steel substitutes for heavy schedules up to 10 in: the XS wall times these.
constexpr double kXsFactorSch100 = 1.2447368419999998;
constexpr double kXsFactorSch120 = 1.4894736839999998;
constexpr double kXsFactorSch140 = 1.7342105260000003;
constexpr double kXsFactorSch160 = 1.978947368;
constexpr double kXsFactorSchXXS = 3.0947368420000005;
constexpr int kNps10In = 17;

// ---------------------------------------------------------------------------
// Flange pressure-temperature ratings, psig, ASME B16.5, classes 150, 300, 400,
// 600, 900, 1500, 2500. One row per temperature step (°F); the first row covers
// −20 to 100 °F. 0 in the class 150 column: not rated above 1000 °F. −1: row not
// transcribed (see the note at the table).
struct RatingRow {
  int tempF;
  int psig[7];
};

// Step temperatures, °F: index k is the lower bound of step k (k ≥ 1).
constexpr std::array<double, 26> kStepF = {
    -459.67, -20, 200, 300, 400, 500, 600, 650, 700, 750, 800, 850, 900, 950, 1000,
    1050, 1100, 1150, 1200, 1250, 1300, 1350, 1400, 1450, 1500, 1000000};
constexpr int kLastStep = 24;
constexpr int kClassCount = 7;  // 150, 300, 400, 600, 900, 1500, 2500

// Group 1.1 (carbon steel: A105, A216 WCB, A350 LF2, A516 70), ASME B16.5-1996 Table 2-1.1.
constexpr std::array<RatingRow, 14> kGroup1_1 = {{
    {-20, {285, 740, 990, 1480, 2220, 3705, 6170}},
    {200, {260, 675, 900, 1350, 2025, 3375, 5625}},
    {300, {230, 655, 875, 1315, 1970, 3280, 5470}},
    {400, {200, 635, 845, 1270, 1900, 3170, 5280}},
    {500, {170, 600, 800, 1200, 1795, 2995, 4990}},
    {600, {140, 550, 730, 1095, 1640, 2735, 4560}},
    {650, {125, 535, 715, 1075, 1610, 2685, 4475}},
    {700, {110, 535, 710, 1065, 1600, 2665, 4440}},
    {750, {95, 505, 670, 1010, 1510, 2520, 4200}},
    {800, {80, 410, 550, 825, 1235, 2060, 3430}},
    {850, {65, 270, 355, 535, 805, 1340, 2230}},
    {900, {50, 170, 230, 345, 515, 860, 1430}},
    {950, {35, 105, 140, 205, 310, 515, 860}},
    {1000, {20, 50, 70, 105, 155, 260, 430}},
}};

// Group 2.1 (type 304: A182 F304, A240 304, A351 CF8), ASME B16.5-1996 Table 2-2.1.
// The 1050 ... 1450 °F rows could not be checked against a copy of that edition
// and are marked −1 (no rating); lookups stop at 1000 °F, so none is ever read.
constexpr std::array<RatingRow, 24> kGroup2_1 = {{
    {-20, {275, 720, 960, 1440, 2160, 3600, 6000}},
    {200, {230, 600, 800, 1200, 1800, 3000, 5000}},
    {300, {205, 540, 720, 1080, 1620, 2700, 4500}},
    {400, {190, 495, 660, 995, 1490, 2485, 4140}},
    {500, {170, 465, 620, 930, 1395, 2330, 3880}},
    {600, {140, 440, 590, 885, 1325, 2210, 3680}},
    {650, {125, 430, 575, 865, 1295, 2160, 3600}},
    {700, {110, 420, 565, 845, 1265, 2110, 3520}},
    {750, {95, 415, 555, 830, 1245, 2075, 3460}},
    {800, {80, 405, 540, 810, 1215, 2030, 3380}},
    {850, {65, 395, 530, 790, 1190, 1980, 3300}},
    {900, {50, 390, 520, 780, 1165, 1945, 3240}},
    {950, {35, 380, 510, 765, 1145, 1910, 3180}},
    {1000, {20, 355, 470, 710, 1065, 1770, 2950}},
    {1050, {-1, -1, -1, -1, -1, -1, -1}},
    {1100, {-1, -1, -1, -1, -1, -1, -1}},
    {1150, {-1, -1, -1, -1, -1, -1, -1}},
    {1200, {-1, -1, -1, -1, -1, -1, -1}},
    {1250, {-1, -1, -1, -1, -1, -1, -1}},
    {1300, {-1, -1, -1, -1, -1, -1, -1}},
    {1350, {-1, -1, -1, -1, -1, -1, -1}},
    {1400, {-1, -1, -1, -1, -1, -1, -1}},
    {1450, {-1, -1, -1, -1, -1, -1, -1}},
    {1500, {0, 25, 35, 55, 80, 135, 230}},
}};

// Group 2.2 (type 316: A182 F316, A240 316, A351 CF8M), ASME B16.5 Table 2-2.2 as
// reproduced from the 2013/2017 editions, which agree with the 1996 rows at −20,
// 200 and 1500 °F; the 650 and 700 °F rows are those of the 2009 edition and were
// not checked against a second copy.
constexpr std::array<RatingRow, 24> kGroup2_2 = {{
    {-20, {275, 720, 960, 1440, 2160, 3600, 6000}},
    {200, {235, 620, 825, 1240, 1860, 3095, 5160}},
    {300, {215, 560, 745, 1120, 1680, 2795, 4660}},
    {400, {195, 515, 685, 1025, 1540, 2570, 4280}},
    {500, {170, 480, 635, 955, 1435, 2390, 3980}},
    {600, {140, 450, 600, 900, 1355, 2255, 3760}},
    {650, {125, 445, 590, 890, 1330, 2220, 3700}},
    {700, {110, 430, 575, 865, 1295, 2160, 3600}},
    {750, {95, 425, 570, 855, 1280, 2135, 3560}},
    {800, {80, 420, 565, 845, 1265, 2110, 3520}},
    {850, {65, 420, 555, 835, 1255, 2090, 3480}},
    {900, {50, 415, 555, 830, 1245, 2075, 3460}},
    {950, {35, 385, 515, 775, 1160, 1930, 3220}},
    {1000, {20, 365, 485, 725, 1090, 1820, 3030}},
    {1050, {0, 360, 480, 720, 1080, 1800, 3000}},
    {1100, {0, 305, 405, 610, 915, 1525, 2545}},
    {1150, {0, 235, 315, 475, 710, 1185, 1970}},
    {1200, {0, 185, 245, 370, 555, 925, 1545}},
    {1250, {0, 145, 195, 295, 440, 735, 1230}},
    {1300, {0, 115, 155, 235, 350, 585, 970}},
    {1350, {0, 95, 130, 190, 290, 480, 800}},
    {1400, {0, 75, 100, 150, 225, 380, 630}},
    {1450, {0, 60, 80, 115, 175, 290, 485}},
    {1500, {0, 40, 55, 85, 125, 205, 345}},
}};

// Group 2.8 (duplex: A182 F51, A240 S31803), ASME B16.5-2003 Table F2-2.8. Rows
// from 600 °F are the class ceiling values shared with the other high-strength
// groups (checked against Table F2-3.1 of that edition); the 200 ... 500 °F rows
// were not checked against a second copy.
constexpr std::array<RatingRow, 9> kGroup2_8 = {{
    {-20, {290, 750, 1000, 1500, 2250, 3750, 6250}},
    {200, {260, 715, 955, 1430, 2145, 3575, 5960}},
    {300, {230, 675, 900, 1355, 2030, 3385, 5645}},
    {400, {200, 655, 875, 1310, 1965, 3275, 5460}},
    {500, {170, 640, 855, 1280, 1920, 3200, 5330}},
    {600, {140, 605, 805, 1210, 1815, 3025, 5040}},
    {650, {125, 590, 785, 1175, 1765, 2940, 4905}},
    {700, {110, 570, 755, 1135, 1705, 2840, 4730}},
    {750, {95, 530, 710, 1065, 1595, 2660, 4430}},
}};

// Each row is written with its step's temperature, and holds the rating of that step.
template <std::size_t N>
constexpr bool RowsFollowTheSteps(const std::array<RatingRow, N>& rows) {
  return std::equal(rows.begin(), rows.end(), std::begin(kStepF) + 1,
                    [](const RatingRow& row, auto step) { return row.tempF == step; });
}
static_assert(RowsFollowTheSteps(kGroup1_1) && RowsFollowTheSteps(kGroup2_1) && RowsFollowTheSteps(kGroup2_2) &&
              RowsFollowTheSteps(kGroup2_8));

struct RatingTable {
  const RatingRow* rows;
  int count;
};

// Flange material group of a pipe material; count 0 when it has no ratings.
RatingTable FlangeGroup(cPipeMaterial material) {
  switch (material) {
    case cPipeMaterial::CbSteelUS: case cPipeMaterial::CbSteelSI:
    case cPipeMaterial::CbSteel: case cPipeMaterial::CSlowTemp:
      return {kGroup1_1.data(), static_cast<int>(kGroup1_1.size())};
    case cPipeMaterial::StSteelUS: case cPipeMaterial::SS304US: case cPipeMaterial::StSteelSI:
    case cPipeMaterial::SS304SI: case cPipeMaterial::StSteel:
      return {kGroup2_1.data(), static_cast<int>(kGroup2_1.size())};
    case cPipeMaterial::SS316US: case cPipeMaterial::SS316SI:
      return {kGroup2_2.data(), static_cast<int>(kGroup2_2.size())};
    case cPipeMaterial::SSduplex:
      return {kGroup2_8.data(), static_cast<int>(kGroup2_8.size())};
    default:
      return {nullptr, 0};
  }
}

// ---------------------------------------------------------------------------
// Allowable stresses, ksi, by temperature step (step 1 = −20 up to 200 °F, then
// the steps of the flange tables). Steps past the end of a row have no stress.
// ASME B31.3 Table A-1: A106 B, A333 6, A312 TP304, A312 TP316, A790 S31803.
constexpr double kB313CarbonKsi[] = {20.0, 20.0, 20.0, 20.0, 18.9, 17.3, 17.0, 16.5,
                                      13.0, 10.8, 8.7, 6.5, 4.5, 2.5, 1.6, 1.0};
constexpr double kB313LowTempKsi[] = {18.3, 18.3, 17.7, 17.2, 16.2, 14.5, 14.8, 14.4,
                                       12.0, 10.2, 8.3, 6.5, 4.5, 2.5, 1.6, 1.0};
constexpr double kB313Ss304Ksi[] = {16.7, 16.7, 16.7, 15.8, 14.8, 14.0, 13.7, 13.5,
                                     13.3, 13.0, 12.8, 11.9, 9.9, 7.8, 6.3, 5.1,
                                     4.0, 3.2, 2.6, 2.1, 1.7, 1.1, 1.0, 0.9};
constexpr double kB313Ss316Ksi[] = {16.7, 16.7, 16.7, 15.5, 14.4, 13.5, 13.2, 12.9,
                                     12.6, 12.4, 12.1, 11.8, 11.5, 11.2, 10.8, 10.2,
                                     8.8, 6.4, 4.7, 3.5, 2.5, 1.8, 1.3, 1.0};
constexpr double kB313DuplexKsi[] = {30.0, 30.0, 28.9, 27.9, 27.2, 26.9};
// ASME B31.1 Table: A106 B, A312 TP304, A312 TP316, A790 S31803.
constexpr double kB311CarbonKsi[] = {15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 14.4, 13.0, 10.8};
constexpr double kB311Ss304Ksi[] = {18.8, 17.8, 16.6, 16.2, 15.9, 15.9, 15.9, 15.9, 15.6,
                                     15.2, 14.9, 14.7, 14.4, 13.8, 12.2, 9.8, 7.7, 6.1};
constexpr double kB311Ss316Ksi[] = {15.7, 13.3, 11.9, 10.8, 10.0, 9.4, 9.2, 9.0, 8.8, 8.6, 8.4};
constexpr double kB311DuplexKsi[] = {22.5, 22.5, 21.7, 20.9, 20.4, 20.2};

struct StressRow {
  const double* ksi;
  int count;
};
template <std::size_t N>
constexpr StressRow Row(const double (&a)[N]) { return {a, static_cast<int>(N)}; }

// Coefficient Y, ASME B31.3 Table 304.1.1 and B31.1 Table 104.1.2(A), by temperature (K).
constexpr double kB313YStepK[] = {-1, 253.15, 755.15, 783.15, 811.15, 839.15, 866.15, 894.15};
constexpr double kB313YFerritic[] = {0, 0.4, 0.4, 0.5, 0.7, 0.7, 0.7, 0.7};
constexpr double kB313YAustenitic[] = {0, 0.4, 0.4, 0.4, 0.4, 0.4, 0.5, 0.7};
constexpr double kB311YStepK[] = {-1, 755.37, 783.15, 810.928, 838.706, 866.483, 894.26, 922.04, 949.817};
constexpr double kB311YFerritic[] = {0, 0.4, 0.5, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7};
constexpr double kB311YAustenitic[] = {0, 0.4, 0.4, 0.4, 0.4, 0.5, 0.7, 0.7, 0.7};

constexpr double kB313MinimumK = 253.15;
constexpr int kB311LastStressStep = 18;  // 1150 °F
constexpr double kB311MillCarbon = 0.875;
constexpr double kB311MillOther = 0.89;
constexpr double kSwpRootTolerance = 1e-5;

bool IsCarbonWallGroup(cPipeMaterial m) {
  return m == cPipeMaterial::CbSteelUS || m == cPipeMaterial::CbSteelSI ||
         m == cPipeMaterial::CbSteel || m == cPipeMaterial::CSlowTemp;
}

bool IsStainlessWallGroup(cPipeMaterial m) {
  switch (m) {
    case cPipeMaterial::StSteelUS: case cPipeMaterial::SS304US: case cPipeMaterial::SS316US:
    case cPipeMaterial::StSteelSI: case cPipeMaterial::SS304SI: case cPipeMaterial::SS316SI:
    case cPipeMaterial::StSteel: case cPipeMaterial::SSduplex:
      return true;
    default:
      return false;
  }
}

StressRow B313Stress(cPipeMaterial m) {
  switch (m) {
    case cPipeMaterial::CbSteelUS: case cPipeMaterial::CbSteelSI: case cPipeMaterial::CbSteel:
      return Row(kB313CarbonKsi);
    case cPipeMaterial::CSlowTemp:
      return Row(kB313LowTempKsi);
    case cPipeMaterial::StSteelUS: case cPipeMaterial::SS304US: case cPipeMaterial::StSteelSI:
    case cPipeMaterial::SS304SI: case cPipeMaterial::StSteel:
      return Row(kB313Ss304Ksi);
    case cPipeMaterial::SS316US: case cPipeMaterial::SS316SI:
      return Row(kB313Ss316Ksi);
    case cPipeMaterial::SSduplex:
      return Row(kB313DuplexKsi);
    default:
      return {nullptr, 0};
  }
}

StressRow B311Stress(cPipeMaterial m) {
  switch (m) {
    case cPipeMaterial::CbSteelUS: case cPipeMaterial::CbSteelSI: case cPipeMaterial::CbSteel:
    case cPipeMaterial::CSlowTemp:
      return Row(kB311CarbonKsi);
    case cPipeMaterial::StSteelUS: case cPipeMaterial::SS304US: case cPipeMaterial::StSteelSI:
    case cPipeMaterial::SS304SI: case cPipeMaterial::StSteel:
      return Row(kB311Ss304Ksi);
    case cPipeMaterial::SS316US: case cPipeMaterial::SS316SI:
      return Row(kB311Ss316Ksi);
    case cPipeMaterial::SSduplex:
      return Row(kB311DuplexKsi);
    default:
      return {nullptr, 0};
  }
}

// Temperature step k ≥ 1 with step(k) ≤ t < step(k+1); 0 below −20 °F or for NaN.
int TemperatureStep(double tF) {
  if (!(tF >= kStepF[1])) return 0;
  int k = 1;
  while (k < kLastStep && tF >= kStepF[k + 1]) ++k;
  return k;
}

bool IsKnownSize(int nps) { return nps > kNpsInvalid && nps <= kLastNps; }

int ScheduleColumn(cPipeSchedule s) { return static_cast<int>(s) - 1; }  // Sch5 → 0

bool IsTabledSchedule(cPipeSchedule s) {
  return s >= cPipeSchedule::Sch5 && s <= cPipeSchedule::SchXXS;
}

double CarbonWallIn(int row, cPipeSchedule s) {
  return kCarbonSteelWallIn[static_cast<std::size_t>(row)].wall[ScheduleColumn(s)];
}

// A wall the tables list: an absent one is held as -1 (a wall is never 0).
bool Listed(double wallIn) { return !std::signbit(wallIn); }

PipeDimension Inches(double wallIn, bool published) {
  return {wallIn * kInch, published, true};
}

PipeDimension CarbonSteelWall(cPipeSchedule s, int nps) {
  const int row = std::min(nps, kLastCarbonRow);
  const double w = CarbonWallIn(row, s);
  if (Listed(w)) return Inches(w, true);
  if (row > kNps10In) {  // large sizes: the nearest smaller size with a published wall
    for (int r = row - 1; r >= 1; --r)
      if (Listed(CarbonWallIn(r, s))) return Inches(CarbonWallIn(r, s), false);
    return {};
  }
  double sub = -1;
  switch (s) {
    case cPipeSchedule::Sch5: sub = CarbonWallIn(row, cPipeSchedule::Sch10); break;
    case cPipeSchedule::Sch20: sub = CarbonWallIn(row, cPipeSchedule::Sch40); break;
    case cPipeSchedule::Sch60: sub = CarbonWallIn(row, cPipeSchedule::Sch80); break;
    case cPipeSchedule::Sch100: sub = CarbonWallIn(row, cPipeSchedule::SchXS) * kXsFactorSch100; break;
    case cPipeSchedule::Sch120: sub = CarbonWallIn(row, cPipeSchedule::SchXS) * kXsFactorSch120; break;
    case cPipeSchedule::Sch140: sub = CarbonWallIn(row, cPipeSchedule::SchXS) * kXsFactorSch140; break;
    case cPipeSchedule::Sch160: sub = CarbonWallIn(row, cPipeSchedule::SchXS) * kXsFactorSch160; break;
    case cPipeSchedule::SchXXS: sub = CarbonWallIn(row, cPipeSchedule::SchXS) * kXsFactorSchXXS; break;
    default: break;
  }
  if (Listed(sub)) return Inches(sub, false);
  for (int r = row + 1; r <= kLastCarbonRow; ++r)
    if (Listed(CarbonWallIn(r, s))) return Inches(CarbonWallIn(r, s), false);
  return {};
}

PipeDimension StainlessWall(cPipeSchedule s, int nps) {
  if (nps > kLastStainlessRow) return {};  // B36.19M ends at 30 in: no wall exists
  int column = k80S;
  bool own = false;
  switch (s) {
    case cPipeSchedule::Sch5: column = k5S; own = true; break;
    case cPipeSchedule::Sch10: column = k10S; own = true; break;
    case cPipeSchedule::Sch20: column = k10S; break;
    case cPipeSchedule::Sch30: case cPipeSchedule::SchSTD: column = k40S; break;
    case cPipeSchedule::Sch40: column = k40S; own = true; break;
    case cPipeSchedule::Sch60: column = k80S; break;
    case cPipeSchedule::Sch80: column = k80S; own = true; break;
    default: column = k80S; break;  // heavier schedules: the 80S wall
  }
  const double w = kStainlessWallIn[static_cast<std::size_t>(nps)].wall[column];
  if (Listed(w)) return Inches(w, own);
  double boundary = kStainless80S24In;
  switch (column) {
    case k5S: boundary = nps < kNpsHalfInch ? kStainless5SHalfInch : kStainless5S30In; break;
    case k10S: boundary = kStainless10S30In; break;
    case k40S: boundary = kStainless40S24In; break;
    default: break;
  }
  return Inches(boundary, false);
}

// Wall read straight from the table for the spool pressure; −1 when unpublished.
double SpoolWallIn(cPipeMaterial m, cPipeSchedule s, int nps) {
  if (IsCarbonWallGroup(m))
    return CarbonWallIn(nps > kLastCarbonRow ? kLastCarbonRow : nps, s);
  if (s > cPipeSchedule::Sch80 || nps > kLastStainlessRow) return -1;
  const auto& row = kStainlessWallIn[static_cast<std::size_t>(nps)].wall;
  switch (s) {
    case cPipeSchedule::Sch5: return row[k5S];
    case cPipeSchedule::Sch10: return row[k10S];
    case cPipeSchedule::Sch40: return row[k40S];
    case cPipeSchedule::Sch80: return row[k80S];
    default: return -1;  // columns B36.19M does not have
  }
}

// Y linear within its step: steps[i] ≤ T < steps[i+1], i ≥ 1. Negative when T is
// outside the list.
double InterpolatedY(double T, const double* steps, const double* y, int last) {
  for (int i = 1; i < last; ++i)
    if (steps[i] <= T && T < steps[i + 1])
      return y[i] + (T - steps[i]) / (steps[i + 1] - steps[i]) * (y[i + 1] - y[i]);
  return -1;
}

bool SpoolArgumentsOk(cPipeSchedule s, int nps) {
  return IsKnownSize(nps) && IsTabledSchedule(s);
}

}  // namespace

double PipeOD(int nps) {
  if (!IsKnownSize(nps)) return 0.0;
  return kOutsideDiameterIn[static_cast<std::size_t>(nps)] * kInch;
}

PipeDimension PipeWall(cPipeSchedule schedule, cPipeMaterial material, int nps) {
  if (!IsKnownSize(nps)) return {};
  if (IsStainlessWallGroup(material)) {
    if (schedule == cPipeSchedule::SchInvalid) return {0.0, false, true};
    return StainlessWall(schedule, nps);
  }
  if (IsCarbonWallGroup(material) && IsTabledSchedule(schedule))
    return CarbonSteelWall(schedule, nps);
  return {0.0, false, true};  // no wall data: the bore is taken as the outside diameter
}

PipeDimension PipeID(cPipeSchedule schedule, cPipeMaterial material, int nps) {
  const PipeDimension wall = PipeWall(schedule, material, nps);
  if (!wall.valid) return {};
  const double id = PipeOD(nps) - 2.0 * wall.metres;
  if (!(id > 0.0)) return {};  // substitute wall thicker than the radius
  return {id, wall.published, true};
}

PressureResult FlangeRatingPressure(double T, cPipeMaterial material, int classIndex) {
  if (classIndex < 0 || classIndex >= kClassCount) return {};
  const RatingTable group = FlangeGroup(material);
  if (group.count == 0) return {};
  const double tF = KelvinToFahrenheit(T);
  if (!(tF <= 1000.0)) return {};
  const int k = TemperatureStep(tF);
  if (k == 0 || k > group.count) return {};
  const int psig = group.rows[k - 1].psig[classIndex];
  if (psig <= 0) return {};
  return {psig * kPsi, true};
}

int FlangeRatingTablePsig(cPipeMaterial material, int step, int classIndex) {
  const RatingTable group = FlangeGroup(material);
  if (step < 1 || step > group.count || classIndex < 0 || classIndex >= kClassCount) return -1;
  return group.rows[step - 1].psig[classIndex];
}

double AllowableStressTableKsi(bool b311, cPipeMaterial material, int step) {
  const StressRow row = b311 ? B311Stress(material) : B313Stress(material);
  if (step < 1 || step > row.count) return -1;
  return row.ksi[step - 1];
}

PressureResult B313SWP(double T, cPipeMaterial material, cPipeSchedule schedule, int nps) {
  if (!SpoolArgumentsOk(schedule, nps) || !(T >= kB313MinimumK)) return {};
  const double D = kOutsideDiameterIn[static_cast<std::size_t>(nps)];
  const bool ferritic = IsCarbonWallGroup(material);
  const double Y = InterpolatedY(T, kB313YStepK, ferritic ? kB313YFerritic : kB313YAustenitic, 7);
  if (Y < 0) return {};
  const int j = TemperatureStep(KelvinToFahrenheit(T));
  if (j == 0) return {};
  const double t = SpoolWallIn(material, schedule, nps);
  if (t <= 0) return {};
  const StressRow stress = B313Stress(material);
  if (j > stress.count) return {};  // no allowable stress at this temperature
  const double S = stress.ksi[j - 1] * kKsiToPsi;
  // Residual of the B31.3 wall formula t = P·D / (2·(S·E·W + P·Y)), E = W = 1.
  const auto wallResidual = [&](double P) { return P * D / (2.0 * (S + P * Y)) - t; };
  double P = 0.0;
  if (const std::optional<Bracket> bracket = RootBracket(2.0 * S / D, 2.0 * S / (4.0 * D), wallResidual))
    P = Broot(kSwpRootTolerance, bracket->x1, bracket->x2, wallResidual);
  return {P * kPsi, true};
}

PressureResult B311SWP(double T, cPipeMaterial material, cPipeSchedule schedule, int nps) {
  if (!SpoolArgumentsOk(schedule, nps) || std::isnan(T)) return {};
  const double D = kOutsideDiameterIn[static_cast<std::size_t>(nps)];
  const bool ferritic = IsCarbonWallGroup(material);
  const double* yRow = ferritic ? kB311YFerritic : kB311YAustenitic;
  double Y = yRow[1];
  if (T >= kB311YStepK[1]) {
    Y = InterpolatedY(T, kB311YStepK, yRow, 8);
    if (Y < 0) return {};
  }
  const double tF = KelvinToFahrenheit(T);
  const int j = std::max(1, TemperatureStep(tF));  // below -20 F: the first step
  if (j > kB311LastStressStep) return {};
  const double wall = SpoolWallIn(material, schedule, nps);
  if (wall <= 0) return {};
  const StressRow stress = B311Stress(material);
  if (j > stress.count) return {};
  const double t = wall * (ferritic ? kB311MillCarbon : kB311MillOther);
  const double S = stress.ksi[j - 1] * kKsiToPsi;
  const double denominator = D - 2.0 * Y * t;
  if (!(t > 0) || !(denominator > 0)) return {};
  return {2.0 * S * t / denominator * kPsi, true};
}

}  // namespace qv4
