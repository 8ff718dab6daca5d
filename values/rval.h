// Real values without dimension (module FI). An RVal is a dimensionless number of the
// job (relative density, acentric factor, a mole fraction shown as percent) with
// optional limits, a display text, validity and an I/O mode. It is stored unscaled
// (0.5 for 50 %); its kind scales it for display and entry: FRAC as is, PCT x100,
// PPM x1e6, DHMS as a days:hours:minutes:seconds time.
//
// Like DVal, an RVal is a handle into this module's registry; a killed handle is
// recognised as dead by its generation. Every operation on a dead handle raises the
// operation's FI text; refused entries return false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "values/dval.h"
#include "values/text.h"

namespace qv4 {

enum class RVKind : std::uint8_t { FRAC = 0, PCT = 1, PPM = 2, DHMS = 3 };

// Handle of an RVal: a registry slot (0 = NIL) and the slot's generation.
struct RVal {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  bool operator==(const RVal&) const = default;
};

inline constexpr RVal kNilRVal{};
inline constexpr std::size_t kRValTextCapacity = 32;  // valText, invalidText

struct RValRecord {
  double value = 0.0;  // unscaled
  double min = 0.0;
  double max = 0.0;
  std::uint32_t aux = 0;
  bool valid = true;
  bool hasMin = false;
  bool hasMax = false;
  bool beep = false;
  RVKind kind = RVKind::FRAC;
  IOMode io = IOMode::fIN;
  std::uint8_t sigDigits = 5;  // 0: use places and width
  std::uint8_t width = 12;
  std::uint8_t places = 6;
  std::string invalidText{kInvalidValueText};
  std::string valText;
};

RVal RVinit(double value, IOMode io);
// A new RVal holding a copy of rv's record (a copied job's own value).
RVal RVclone(RVal rv);
// Clears and frees the record and makes rv NIL; "FI.RVkill() INVALID RVal" when dead.
void RVkill(RVal& rv);
bool RVisLive(RVal rv);
IOMode RVcheck(RVal rv);

void RVsetPrecision(int sigDigits, RVal rv);
void RVsetFwPr(int places, int width, RVal rv);
void RVsetMinLimit(double x, RVal rv);
void RVsetMaxLimit(double x, RVal rv);
void RVsetBeep(RVal rv);
void RVsetToPercent(RVal rv);
void RVsetToPartsPerMillion(RVal rv);
void RVsetToTime(RVal rv);

// Entering text in the kind's scale; true when accepted.
bool RVsetValStr(std::string_view text, RVal rv);
bool RVsetValStrDelta(bool& changed, std::string_view text, RVal rv);
// Stores an unscaled number: no I/O-mode check, no limit test, validity untouched.
void RVsetLReal(double x, RVal rv);

double RVgetLReal(RVal rv);
std::string RVgetValStr(RVal rv);
std::string RVgetValStrFwPr(RVal rv, int places, int width);
std::string RVgetSciStr(RVal rv);
// Sets valid (the engine clears it for results that could not be computed).
void RVsetValid(bool valid, RVal rv);
// A copy of the whole record (for inspection and tests).
RValRecord RVgetRecord(RVal rv);

// Reads a days:hours:minutes:seconds text (as SecondsToDHMS writes it; leading parts
// may be left out) into seconds; false for anything else.
bool DHMSToSeconds(std::string_view text, double& seconds);

// ---- Comma-delimited text form
// name and 14 fields, each after a comma, and a trailing comma.
std::string RVtoCDTstr(std::string_view name, RVal rv);
// Updates an existing RVal from its text form and returns field 0 in name. On an
// InternalError the RVal is left unchanged.
void CDTstrToRV(std::string& name, std::string_view text, RVal rv);

// The text form read in steps, for readers that check more than the form itself (the
// sizing file). checked counts the checked fields (1, 2, 3, 4, 8, 9) that passed; a
// fault is a result here, not an error.
struct RValTextRead {
  bool ok = true;
  int checked = 0;
  int field = 0;      // the field at fault
  RValRecord record;  // rv's record with the text's fields, as CDTstrToRV would store it
};
// Reads a split text form (field 0 the name) over a copy of rv's record; rv is unchanged.
RValTextRead RVreadCDT(const LineFields& fields, RVal rv);
// Stores a whole record into rv (a read text form, or a record saved earlier).
void RVrestore(const RValRecord& record, RVal rv);
// The display text of a record's value by its kind, digits, places and width.
std::string RVformat(const RValRecord& record);

}  // namespace qv4
