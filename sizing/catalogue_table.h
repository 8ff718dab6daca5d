// The meter catalogue as the maker prints it: one row per model, in the order of the
// meter values (a row's position is its value, its IncludeMeters bit and its place in
// the size order the selection scans). Everything the program knows of a model stands
// on its row: its texts, family, the word that names it in sizing files, its box on the
// Prefs page, the rating of a pipe-thread connection, the highest flange class the
// ASME B31.3 pressure-code approval allows, and its flow data. The functions of
// catalogue.h read the rows in SI.
//
// Turbine rows in printed units: bore in inches, flows in actual ft3/min, K in pulses
// per ft3, Kp in Pa per (kg/m3 (m3/s)^2), pulses per rotor revolution. Ultrasonic rows
// name the NPS index of their spool; all share the velocity limits of the family.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "sizing/sizing_types.h"

namespace qv4 {

enum class MeterFamily : std::uint8_t { None, Trevo, Korvel, Ulmar };

// The groups of meter boxes on the Prefs page.
enum class PrefsGroup : std::uint8_t { None, Korvel, BallBearing, Wafer, Ulmar };

struct CatalogueRow {
  std::string_view name;  // up to 31 characters
  std::string_view size;  // up to 31 characters, starting with a blank
  MeterFamily family;
  bool sonic;  // the IsSonic column: the ultrasonic side (its placeholder included)
  std::string_view fileCode;  // the word of the sizing files' cMeter list
  PrefsGroup prefsGroup;
  std::string_view prefsLabel;  // the text of its box on the Prefs page
  double threadPsi;  // rating of a pipe-thread end connection, psi; 0 where none is rated
  // The highest flange class approved for the model under ASME B31.3 (Other: every
  // class is, or the approval does not concern the model).
  FlangeRating crnHighestFlange;
  double boreIn, minAcfm, maxAcfm, extAcfm, kPerFt3, Kp;
  std::uint32_t ppr;
  std::uint8_t sonicPipeSize;  // NPS index of an ultrasonic spool
};

// Velocity limits of the Ulmar spools, ft/s.
inline constexpr double kUlmarMinFtPerS = 2.5;
inline constexpr double kUlmarMaxFtPerS = 100;
inline constexpr double kUlmarExtFtPerS = 120;

namespace catalogue_rows {
constexpr FlangeRating kAll = FlangeRating::Other;
constexpr MeterFamily kTrevo = MeterFamily::Trevo, kKorvel = MeterFamily::Korvel;
constexpr PrefsGroup kKorvelBox = PrefsGroup::Korvel, kBallBox = PrefsGroup::BallBearing, kWaferBox = PrefsGroup::Wafer;

constexpr CatalogueRow Placeholder(std::string_view name, bool sonic, std::string_view code) {
  return {name, " ", MeterFamily::None, sonic, code, PrefsGroup::None, "", 0, kAll, 0, 0, 0, 0, 0, 0, 0, 0};
}
constexpr CatalogueRow Turbine(std::string_view name, std::string_view size, MeterFamily family, std::string_view code,
                               PrefsGroup group, std::string_view label, double threadPsi, FlangeRating crn,
                               double boreIn, double minAcfm, double maxAcfm, double extAcfm, double kPerFt3,
                               double Kp, std::uint32_t ppr) {
  return {name, size, family, false, code, group, label, threadPsi, crn, boreIn, minAcfm, maxAcfm, extAcfm,
          kPerFt3, Kp, ppr, 0};
}
constexpr CatalogueRow Spool(std::string_view name, std::string_view size, std::string_view code,
                             std::string_view label, std::uint8_t nps) {
  return {name, size, MeterFamily::Ulmar, true, code, PrefsGroup::Ulmar, label, 0, kAll, 0, 0, 0, 0, 0, 0, 0, nps};
}
}  // namespace catalogue_rows

inline constexpr std::array<CatalogueRow, kMeterCount> kCatalogue = [] {
  using namespace catalogue_rows;
  constexpr FlangeRating k600 = FlangeRating::Ansi600, k900 = FlangeRating::Ansi900, k1500 = FlangeRating::Ansi1500;
  //        name                  size           family  code       Prefs group, label               thread psi, CRN
  //        bore in, min, max, ext ACFM, K /ft3, Kp, pulses per revolution
  return std::array<CatalogueRow, kMeterCount>{{
      Placeholder("No meter", false, "NoTM"),
      Turbine("Trevo ball bearing", " 7/8 inch", kTrevo, "MT10", kBallBox, " Ball bearing 7/8 inch", 0, kAll,
              0.602, 0.6, 6, 6, 17580, 0, 6),
      Turbine("Korvel T10", " 3/4 inch", kKorvel, "Ball12", kKorvelBox, " T10 3/4 inch", 10000, kAll,
              0.656, 0.7, 6.7, 7.4, 21600, 1371886.1060826248, 6),
      Turbine("Trevo ball bearing", " 1 inch", kTrevo, "MT11", kBallBox, " Ball bearing 1 inch", 0, kAll,
              0.875, 1, 10, 11, 6882, 0, 6),
      Turbine("Korvel T11", " 1 inch", kKorvel, "MT12", kKorvelBox, " T11 1 inch", 5000, kAll,
              0.875, 1.5, 15, 17, 10700, 4844177.1469952, 6),
      Turbine("Korvel T12", " 1 inch", kKorvel, "Ball152", kKorvelBox, " T12 1 inch", 5000, kAll,
              0.875, 1.8, 22, 24, 7400, 3406062.056481, 6),
      Turbine("Trevo ball bearing", " 1-1/2 inch", kTrevo, "TVlo", kBallBox, " Ball bearing 1-1/2 inch", 0, kAll,
              1.375, 3, 30, 33, 2468, 0, 6),
      Turbine("Trevo wafer low", " 2 inch", kTrevo, "MT13", kWaferBox, " Low range 2 inch ", 0, kAll,
              2.02, 3.9, 39.02, 39.02, 325, 150812.8588341865, 2),
      Turbine("Korvel T13", " 1 inch", kKorvel, "MT14", kKorvelBox, " T13 1 inch", 5000, kAll,
              0.875, 2.4, 50, 55, 3350, 1371886.1060826248, 6),
      Turbine("Korvel T14", " 1-1/4 inch", kKorvel, "Ball22", kKorvelBox, " T14 1-1/4 inch", 5000, k1500,
              1.125, 3.9, 80, 88, 1600, 529831.8754526, 6),
      Turbine("Trevo ball bearing", " 2 inch", kTrevo, "MT15", kBallBox, " Ball bearing 2 inch", 0, kAll,
              2.0, 12.5, 125, 137.5, 404, 0, 4),
      Turbine("Korvel T15", " 1-1/2 inch", kKorvel, "TVstd", kKorvelBox, " T15 1-1/2 inch", 5000, k900,
              1.31, 6, 125, 138, 1700, 109750.88848661, 10),
      Turbine("Trevo wafer std", " 2 inch", kTrevo, "MT16", kWaferBox, " Std range 2 inch ", 0, kAll,
              2.02, 12.2, 195.09, 195.09, 125, 6034.4066100655045, 2),
      Turbine("Korvel T16", " 2 inch", kKorvel, "Ball33", kKorvelBox, " T16 2 inch", 3000, k1500,
              1.719, 9.5, 200, 220, 740, 85151.55141202499, 12),
      Turbine("Trevo ball bearing", " 3 inch", kTrevo, "TVhi", kBallBox, " Ball bearing 3 inch", 0, kAll,
              3.0, 25, 250, 275, 426, 0, 6),
      Turbine("Trevo wafer high", " 2 inch", kTrevo, "MT18", kWaferBox, " High range 2 inch ", 0, kAll,
              2.02, 32.5, 325.15, 325.15, 70, 2172.31068935566, 2),
      Turbine("Korvel T17", " 2-1/2 inch", kKorvel, "Ball4", kKorvelBox, " T17 2-1/2 inch", 0, k1500,
              2.187, 15.5, 330, 363, 445, 28951.527480088494, 12),
      Turbine("Korvel T18", " 3 inch", kKorvel, "Ball6", kKorvelBox, " T18 3 inch", 3000, k600,
              2.9, 27, 560, 616, 190, 10218.186169442999, 12),
      Turbine("Trevo ball bearing", " 4 inch", kTrevo, "MT19", kBallBox, " Ball bearing 4 inch", 0, kAll,
              4.0, 32, 380, 380, 217, 0, 8),
      Turbine("Trevo ball bearing", " 6 inch", kTrevo, "Ball8", kBallBox, " Ball bearing 6 inch", 0, kAll,
              6.0, 80, 800, 800, 52, 0, 8),
      Turbine("Korvel T19", " 4 inch", kKorvel, "MT20", kKorvelBox, " T19 4 inch", 3000, k600,
              3.85, 45, 850, 935, 80, 4730.6417451125, 12),
      Turbine("Trevo ball bearing", " 8 inch", kTrevo, "MT21", kBallBox, " Ball bearing 8 inch", 0, kAll,
              8.0, 111, 1110, 1110, 22, 0, 8),
      Turbine("Korvel T20", " 6 inch", kKorvel, "MT22", kKorvelBox, " T20 6 inch", 3000, k600,
              5.812, 105, 2200, 2420, 22, 596.0608598841751, 12),
      Turbine("Korvel T21", " 8 inch", kKorvel, "MT23", kKorvelBox, " T21 8 inch", 0, k600,
              7.75, 165, 3500, 3850, 9, 266.80819442434495, 12),
      Turbine("Korvel T22", " 10 inch", kKorvel, "NoSonic", kKorvelBox, " T22 10 inch", 0, k600,
              9.688, 275, 5800, 6380, 5, 117.50914094859448, 12),
      Turbine("Korvel T23", " 12 inch", kKorvel, "Ulmr6", kKorvelBox, " T23 12 inch", 0, k600,
              11.56, 425, 9000, 9900, 3, 41.62964735699, 12),
      Placeholder("No sonic", true, "Ulmr8"),
      Spool("Ulmar-6", " 6 inch", "Ulmr10", "  6 inch ", 15),
      Spool("Ulmar-8", " 8 inch", "Ulmr12", "  8 inch ", 16),
      Spool("Ulmar-10", " 10 inch", "Ulmr14", " 10 inch ", 17),
      Spool("Ulmar-12", " 12 inch", "Ulmr16", " 12 inch ", 18),
      Spool("Ulmar-14", " 14 inch", "Ulmr18", " 14 inch ", 19),
      Spool("Ulmar-16", " 16 inch", "Ulmr20", " 16 inch ", 20),
      Spool("Ulmar-18", " 18 inch", "Ulmr22", " 18 inch ", 21),
      Spool("Ulmar-20", " 20 inch", "Ulmr24", " 20 inch ", 22),
      Spool("Ulmar-22", " 22 inch", "Ulmr30", " 22 inch ", 23),
      Spool("Ulmar-24", " 24 inch", "Ulmr36", " 24 inch ", 24),
      Spool("Ulmar-30", " 30 inch", "Ulmar30", " 30 inch ", 27),
      Spool("Ulmar-36", " 36 inch", "Ulmar36", " 36 inch ", 30),
  }};
}();

}  // namespace qv4
