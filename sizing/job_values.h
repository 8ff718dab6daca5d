// The job's values, one row each: the member of SizingState that holds it, its symbol
// (the name in sizing files, qv4cli and JSON), how it is created (display units, first
// value, direction, limits, digits), whether the sizing file stores it, and where it is
// shown as a result at the crosshair: its group and caption on the Details page and in
// qv4cli, and its label in the report's list of conditions at the crosshair. Creating
// the values, the file's DVALS and RVALS sections, the Details page, the report and
// qv4cli's text and JSON all read this table: a new result is one row here plus its
// computation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "values/dval.h"
#include "sizing/sizing_state.h"
#include "values/dval.h"
#include "values/rval.h"

namespace qv4 {

// Where a result at the crosshair is shown on the Details page and by qv4cli.
enum class ResultGroup : std::uint8_t { None, Crosshair, Gas };

// What follows when a user enters a value (one bit each).
enum EntryEffect : std::uint8_t {
  kMapStale = 1 << 0,           // an input of the envelope: its map is drawn anew
  kAbsolutePressures = 1 << 1,  // the absolute pressures follow the gauge ones
  kBaseConditions = 1 << 2,     // the gases take the base conditions
  kGravityEstimate = 1 << 3,    // natural gas by gravity: its composition is estimated anew
  kMeterRatings = 1 << 4,       // the meter's working pressure, rated at the maximum temperature
  kOperatingPoint = 1 << 5,     // the results at the crosshair
};

// A limit of a value, in its own units (a ratio's in the unscaled value).
struct ValueLimit {
  const char* units = nullptr;  // nullptr: no limit
  double value = 0.0;
};

struct JobValueRow {
  std::string_view symbol{};
  DVal SizingState::*dval = nullptr;  // exactly one of the two
  RVal SizingState::*rval = nullptr;
  const char* units = "";   // display units when created (a ratio: "" or "%")
  double initial = 0.0;
  IOMode io = IOMode::fIN;
  ValueLimit min{}, max{};
  int digits = 5;           // significant digits shown; 0: the value's default
  bool stored = true;       // part of the sizing file
  ResultGroup group = ResultGroup::None;
  int groupRow = -1;              // its place in the group
  std::string_view caption{};     // on the Details page and in qv4cli
  bool needsMeter = false;        // shown as "--" while no meter is chosen
  std::string_view reportLabel{}; // in the report, aligned as printed
  int reportRow = -1;             // its place in the report's list; -1: not listed
  std::uint8_t effects = 0;       // EntryEffect bits: what follows an entry of the value
};

// The dimensioned values, in the order of the sizing file's DVALS section (DV_Pwork,
// between DV_Pc and DV_Tf, is not stored), then the ratios, in the order of RVALS.
inline constexpr std::size_t kJobDValCount = 33, kJobRValCount = 5;
namespace job_value_rows {

using S = SizingState;
constexpr IOMode kIn = IOMode::fIN, kOut = IOMode::fOUT, kInOut = IOMode::fINOUT;
constexpr ResultGroup kCross = ResultGroup::Crosshair, kGas = ResultGroup::Gas;
constexpr ValueLimit Lim(const char* units, double value) { return {units, value}; }
constexpr ValueLimit kAbove0{"K", 4.215};  // a temperature: above absolute zero, as the pages refuse

}  // namespace job_value_rows

// Display units, first values and limits as a new job has them; the captions and labels
// as the pages, qv4cli and the report print them.
inline constexpr std::array<JobValueRow, kJobDValCount> kJobDValRows = [] {
  using namespace job_value_rows;
  return std::array<JobValueRow, kJobDValCount>{{
    {.symbol = "DV_Tbase", .dval = &S::DV_Tbase, .units = "F", .initial = 60.0, .io = kIn, .min = Lim("C", 0.0), .max = Lim("C", 20.0), .effects = kBaseConditions | kMapStale},
    {.symbol = "DV_Pbase", .dval = &S::DV_Pbase, .units = "psi", .initial = 14.696, .io = kIn, .min = Lim("psi", 8.0), .max = Lim("psi", 16.0), .digits = 6, .effects = kBaseConditions | kMapStale},
    {.symbol = "DV_Patm", .dval = &S::DV_Patm, .units = "psi", .initial = 14.696, .io = kIn, .min = Lim("psi", 0.0), .max = Lim("psi", 16.0), .effects = kAbsolutePressures | kMapStale},
    {.symbol = "DV_PgMin", .dval = &S::DV_PgMin, .units = "psi", .initial = 140.0, .io = kIn, .min = Lim("psi", 0.0), .effects = kAbsolutePressures | kMapStale},
    {.symbol = "DV_PgMax", .dval = &S::DV_PgMax, .units = "psi", .initial = 340.0, .io = kIn, .min = Lim("psi", 0.0), .effects = kAbsolutePressures | kMapStale},
    {.symbol = "DV_Pfmin", .dval = &S::DV_Pfmin, .units = "psi", .initial = 0.0, .io = kOut},
    {.symbol = "DV_Pfmax", .dval = &S::DV_Pfmax, .units = "psi", .initial = 0.0, .io = kOut},
    {.symbol = "DV_Tfmin", .dval = &S::DV_Tfmin, .units = "F", .initial = 40.0, .io = kIn, .min = kAbove0, .effects = kMapStale},
    {.symbol = "DV_Tfmax", .dval = &S::DV_Tfmax, .units = "F", .initial = 100.0, .io = kIn, .min = kAbove0, .effects = kMapStale | kMeterRatings},
    {.symbol = "DV_Qbmin", .dval = &S::DV_Qbmin, .units = "ft3/min", .initial = 60.0, .io = kInOut, .min = Lim("ft3/min", 0.0), .effects = kMapStale},
    {.symbol = "DV_Qbmax", .dval = &S::DV_Qbmax, .units = "ft3/min", .initial = 400.0, .io = kInOut, .min = Lim("ft3/min", 0.0), .effects = kMapStale},
    {.symbol = "DV_qvMin", .dval = &S::DV_qvMin, .units = "ft3/min", .initial = 1.0, .io = kInOut, .min = Lim("ft3/min", 0.0)},
    {.symbol = "DV_qvMax", .dval = &S::DV_qvMax, .units = "ft3/min", .initial = 1.0, .io = kInOut, .min = Lim("ft3/min", 0.0)},
    {.symbol = "DV_qmMin", .dval = &S::DV_qmMin, .units = "lbm/min", .initial = 1.0, .io = kInOut, .min = Lim("lbm/min", 0.0)},
    {.symbol = "DV_qmMax", .dval = &S::DV_qmMax, .units = "lbm/min", .initial = 1.0, .io = kInOut, .min = Lim("lbm/min", 0.0)},
    {.symbol = "DV_Tc", .dval = &S::DV_Tc, .units = "K", .initial = 190.56, .io = kInOut, .min = kAbove0, .effects = kMapStale},
    {.symbol = "DV_Pc", .dval = &S::DV_Pc, .units = "pa", .initial = 4599000.0, .io = kInOut, .min = Lim("pa", 1.0), .effects = kMapStale},
    {.symbol = "DV_Pwork", .dval = &S::DV_Pwork, .units = "psi", .initial = 0.0, .io = kOut, .stored = false},
    // The crosshair temperature takes the limit of the range it is set from.
    {.symbol = "DV_Tf", .dval = &S::DV_Tf, .units = "F", .initial = 65.0, .io = kInOut, .min = kAbove0,
     .group = kCross, .groupRow = 2, .caption = "Temperature", .reportLabel = "             Temperature", .reportRow = 0, .effects = kOperatingPoint | kMapStale},
    {.symbol = "DV_Pf", .dval = &S::DV_Pf, .units = "psi", .initial = 1.0, .io = kInOut, .min = Lim("psi", 0.0),
     .group = kCross, .groupRow = 1, .caption = "Absolute pressure", .reportLabel = "       Absolute pressure", .reportRow = 1, .effects = kOperatingPoint},
    {.symbol = "DV_Qb", .dval = &S::DV_Qb, .units = "ft3/min", .initial = 1.0, .io = kInOut, .min = Lim("ft3/min", 0.0),
     .group = kCross, .groupRow = 0, .caption = "Standard flowrate", .reportLabel = "      Standard flow rate", .reportRow = 2, .effects = kOperatingPoint},
    {.symbol = "DV_TubeID", .dval = &S::DV_TubeID, .units = "in", .initial = 2.0, .io = kOut},
    {.symbol = "DV_Rhof", .dval = &S::DV_Rhof, .units = "lbm/ft3", .initial = 1.0, .io = kOut,
     .group = kGas, .groupRow = 0, .caption = "Flowing density", .needsMeter = true,
     .reportLabel = "         Flowing density", .reportRow = 3},
    {.symbol = "DV_Rhob", .dval = &S::DV_Rhob, .units = "lbm/ft3", .initial = 0.045, .io = kOut,
     .group = kGas, .groupRow = 1, .caption = "Standard density", .needsMeter = true,
     .reportLabel = "            Base density", .reportRow = 4},
    {.symbol = "DV_Mr", .dval = &S::DV_Mr, .units = "lbm/lbmole", .initial = 16.043, .io = kInOut,
     .group = kGas, .groupRow = 3, .caption = "Molar mass", .needsMeter = true, .effects = kMapStale},
    {.symbol = "DV_Md", .dval = &S::DV_Md, .units = "lbmole/ft3", .initial = 20.0, .io = kOut,
     .group = kGas, .groupRow = 2, .caption = "Molar density", .needsMeter = true},
    {.symbol = "DV_qv", .dval = &S::DV_qv, .units = "ft3/min", .initial = 1.0, .io = kOut,
     .group = kCross, .groupRow = 3, .caption = "Actual flowrate", .needsMeter = true,
     .reportLabel = "        Actual flow rate", .reportRow = 5},
    {.symbol = "DV_qm", .dval = &S::DV_qm, .units = "lbm/s", .initial = 1.0, .io = kOut,
     .group = kCross, .groupRow = 4, .caption = "Mass flowrate", .needsMeter = true,
     .reportLabel = "          Mass flow rate", .reportRow = 6},
    {.symbol = "DV_ppl", .dval = &S::DV_ppl, .units = "inwc", .initial = 1.0, .io = kOut, .digits = 3,
     .reportLabel = "           Pressure loss", .reportRow = 7},
    {.symbol = "DV_Vmin", .dval = &S::DV_Vmin, .units = "ft/s", .initial = 1.0, .io = kOut},
    {.symbol = "DV_Vmax", .dval = &S::DV_Vmax, .units = "ft/s", .initial = 1.0, .io = kOut},
    {.symbol = "DV_Vext", .dval = &S::DV_Vext, .units = "ft/s", .initial = 1.0, .io = kOut},
    {.symbol = "DV_Vop", .dval = &S::DV_Vop, .units = "ft/s", .initial = 1.0, .io = kOut,
     .reportLabel = "            Velocity", .reportRow = 8},
  }};
}();

// The ratios: gravity between 0.55 and 1.1, CO2 up to 30 % and N2 up to 50 % (as the
// Fluids page's messages state), an acentric factor of at least 0.011.
inline constexpr std::array<JobValueRow, kJobRValCount> kJobRValRows = [] {
  using namespace job_value_rows;
  return std::array<JobValueRow, kJobRValCount>{{
    {.symbol = "RV_Gr", .rval = &S::RV_Gr, .initial = 0.6, .io = kInOut, .min = Lim("", 0.55), .max = Lim("", 1.1),
     .group = kGas, .groupRow = 5, .caption = "Relative density", .needsMeter = true, .effects = kGravityEstimate | kMapStale},
    {.symbol = "RV_pCO2", .rval = &S::RV_pCO2, .units = "%", .initial = 0.0, .io = kInOut, .min = Lim("", 0.0),
     .max = Lim("", 0.3), .effects = kGravityEstimate | kMapStale},
    {.symbol = "RV_pN2", .rval = &S::RV_pN2, .units = "%", .initial = 0.0, .io = kInOut, .min = Lim("", 0.0),
     .max = Lim("", 0.5), .effects = kGravityEstimate | kMapStale},
    {.symbol = "RV_W", .rval = &S::RV_W, .initial = 0.0, .io = kInOut, .min = Lim("", 0.011), .effects = kMapStale},
    {.symbol = "RV_Zf", .rval = &S::RV_Zf, .initial = 1.0, .io = kOut, .digits = 0,
     .group = kGas, .groupRow = 4, .caption = "Compressibility", .needsMeter = true},
  }};
}();


// The caption of a result (empty for a value that is no result).
constexpr std::string_view CaptionOf(DVal SizingState::*member) {
  for (const JobValueRow& row : kJobDValRows)
    if (row.dval == member) return row.caption;
  return {};
}
constexpr std::string_view CaptionOf(RVal SizingState::*member) {
  for (const JobValueRow& row : kJobRValRows)
    if (row.rval == member) return row.caption;
  return {};
}

// The row of a member; none for a member without one.
const JobValueRow* JobValueRowOf(DVal SizingState::*member);
const JobValueRow* JobValueRowOf(RVal SizingState::*member);

// The results of one group in the order they are shown.
std::span<const JobValueRow* const> ResultsOf(ResultGroup group);
// The results the report lists under "Conditions at the crosshair", in its order.
std::span<const JobValueRow* const> ReportResults();

// A result's value and unit texts in job s, as the views show them ("--" for a value
// that could not be computed); the unit is empty for a ratio.
struct ShownValue {
  std::string value;
  std::string units;
};
ShownValue ShowValue(const SizingState& s, const JobValueRow& row);

// Creates every value of job s from the table (the handles of s must be NIL).
void CreateJobValues(SizingState& s);

}  // namespace qv4
