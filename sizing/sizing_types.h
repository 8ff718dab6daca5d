// Enumerations of the sizing job shared by the catalogue, the pipe data and the
// job record: meter, pipe material, pipe schedule, flange class and pressure-code
// approval. Each is stored in one byte; its value names are also the words
// written into files, kept beside it as a name list in value order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qv4 {

// Catalogue row, 0 ... 38 (the models are named by the catalogue). The turbine side
// is "No meter" then the turbines, the ultrasonic side "No sonic" then the Ulmar
// meters; the bounds below are the only place these values are written.
enum class cMeter : std::uint8_t {};
inline constexpr int kMeterCount = 39;
inline constexpr cMeter kNoMeter{0};       // turbine side, no model chosen
inline constexpr cMeter kFirstTurbine{1};
inline constexpr cMeter kLastTurbine{25};
inline constexpr cMeter kNoSonic{26};      // ultrasonic side, no model chosen
inline constexpr cMeter kFirstSonic{27};
inline constexpr cMeter kLastSonic{38};
inline constexpr cMeter kLastMeter = kLastSonic;

// The value of m as a number (a catalogue row, an IncludeMeters bit), and its bit.
constexpr int MeterValue(cMeter m) { return static_cast<int>(m); }
constexpr std::uint64_t MeterBit(cMeter m) { return std::uint64_t{1} << MeterValue(m); }

enum class cPipeMaterial : std::uint8_t {
  CbSteelUS, StSteelUS, MonelUS, Monel400US, SS304US, SS316US,
  CbSteelSI, StSteelSI, MonelSI, Monel400SI, SS304SI, SS316SI,
  CbSteel, StSteel, Monel, Brass, Inconel, Nickel, HastC22, Titanium,
  CSlowTemp, SSduplex, Unobtainium, Othr1, Othr2,
};
inline constexpr std::array<std::string_view, 25> kPipeMaterialNames = {
    "CbSteelUS", "StSteelUS", "MonelUS", "Monel400US", "SS304US", "SS316US",
    "CbSteelSI", "StSteelSI", "MonelSI", "Monel400SI", "SS304SI", "SS316SI",
    "CbSteel",   "StSteel",   "Monel",   "Brass",      "Inconel", "Nickel",
    "HastC22",   "Titanium",  "CSlowTemp", "SSduplex", "Unobtainium", "Othr1",
    "Othr2"};

enum class cPipeSchedule : std::uint8_t {
  SchInvalid, Sch5, Sch10, Sch20, Sch30, Sch40, SchSTD, Sch60,
  Sch80, SchXS, Sch100, Sch120, Sch140, Sch160, SchXXS, SchOthr,
};
inline constexpr std::array<std::string_view, 16> kPipeScheduleNames = {
    "SchInvalid", "Sch5",   "Sch10",  "Sch20",  "Sch30",  "Sch40",  "SchSTD", "Sch60",
    "Sch80",      "SchXS",  "Sch100", "Sch120", "Sch140", "Sch160", "SchXXS", "SchOthr"};

// Flange class; the name list is the list of its texts.
enum class FlangeRating : std::uint8_t {
  None, Ansi150, Ansi300, Ansi400, Ansi600, Ansi900, Ansi1500, Api6B2000, Api6B3000, Other,
};
inline constexpr std::array<std::string_view, 10> kFlangeRatingTexts = {
    "none",     "ANSI 150",  "ANSI 300",    "ANSI 400",    "ANSI 600",
    "ANSI 900", "ANSI 1500", "API 6B 2000", "API 6B 3000", "other"};
// The column of an ANSI class (150 ... 1500) in the flange pressure-temperature table.
constexpr int AnsiClassIndex(FlangeRating rating) {
  return static_cast<int>(rating) - static_cast<int>(FlangeRating::Ansi150);
}

// Pressure-code approval of the meter body.
enum class CRN : std::uint8_t { ASMEnone, ASMEb311, ASMEb313, ASMEother };
inline constexpr std::array<std::string_view, 4> kCrnNames = {"ASMEnone", "ASMEb311", "ASMEb313",
                                                             "ASMEother"};

}  // namespace qv4
