// Dimensioned values (module FUM, value side). A DVal is one physical quantity of the
// job: its value in MKS, the same value in the display units the user chose, the
// units text and dimension, optional limits in MKS, a display text, validity, an I/O
// mode and a beep switch. Pages parse typed text into DVals, the engine stores MKS
// results into them, reports show their display texts and the sizing file keeps
// them in a comma-delimited text form.
//
// A DVal is a handle into this module's registry of records. A killed handle (and any
// copy of it) is recognised as dead by its generation, without touching the freed
// record; every operation on a dead or NIL handle raises the operation's FUM text.
// Programming errors raise InternalError; refused entries return false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "values/text.h"
#include "values/units.h"

namespace qv4 {

// Direction of a value: typed by the user, computed by the engine, or both.
enum class IOMode : std::uint8_t { fIN = 0, fOUT = 1, fINOUT = 2 };
// "fIN", "fOUT", "fINOUT": the names of the text forms.
const char* IOName(IOMode io);

// Handle of a DVal: a registry slot (0 = NIL) and the slot's generation.
struct DVal {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  bool operator==(const DVal&) const = default;
};

inline constexpr DVal kNilDVal{};

// Capacities of the record's texts (the text form's field sizes); longer texts are cut.
inline constexpr std::size_t kDValTextCapacity = 32;   // valText, invalidText
inline constexpr std::size_t kDValUnitsCapacity = 83;  // units

// What a value that cannot be computed shows (an invalid DVal or RVal, a result without
// a physical state).
inline constexpr std::string_view kInvalidValueText = "--";

// The record behind a handle, in the order of its fields.
struct DValRecord {
  double mks = 0.0;       // value in MKS units
  double val = 0.0;       // value in the display units
  double factor = 1.0;    // MKS value of one display unit (1.0 for formulaic units)
  double minMKS = -1e6;
  double maxMKS = 1e6;
  DimVector dims{};
  bool formulaic = false;
  bool hasMin = false;
  bool hasMax = false;
  bool valid = true;
  IOMode io = IOMode::fIN;
  std::uint8_t sigDigits = 0;  // 0: use places and width
  std::uint8_t width = 12;
  std::uint8_t places = 6;
  std::string invalidText{kInvalidValueText};
  std::string valText;
  std::string units;
  bool beep = false;
};

// The system's exclamation sound for refused entries (DVal and RVal). The window
// installs the real sound; the default is silent.
using BeepHook = void (*)();
void SetValueBeepHook(BeepHook hook);
void ValueBeep();

// ---- Construction and destruction
// Creates a DVal of value in units (an empty text is the blank null unit). Units that
// do not parse raise "FUM.uDVinit() " + UnitErrorText + units (cut at 61 characters).
DVal uDVinit(std::string_view units, double value, IOMode io);
// A new DVal holding a copy of dv's record (a copied job's own value).
DVal uDVclone(DVal dv);
// Frees the record and makes dv NIL; "FUM.uDVkill() INVALID DVal" for a dead handle.
void uDVkill(DVal& dv);
// True while dv names a live record.
bool uDVisLive(DVal dv);

// ---- Limits and presentation
void uDVsetMinLimit(std::string_view units, double value, DVal dv);
void uDVsetMaxLimit(std::string_view units, double value, DVal dv);
void uDVsetPrecision(int sigDigits, DVal dv);
void uDVsetFwPr(int places, int width, DVal dv);
void uDVsetBeep(bool beep, DVal dv);
void uDVsetValid(bool valid, DVal dv);

// ---- Entering values (true when the value was accepted)
// A number in the display units, or a number followed by a units text ("50 bar"),
// which is entered as with uDVsetValStrTempUnits but beeps on refusal.
bool uDVsetValStr(std::string_view text, DVal dv);
bool uDVsetValStrTempUnits(std::string_view units, std::string_view text, DVal dv);
bool uDVsetValTempUnits(std::string_view units, double value, DVal dv);
bool uDVsetValStrDelta(bool& changed, std::string_view text, DVal dv);

// ---- Storing results (not for fIN values; limits and validity untouched)
void uDVsetMKS(double x, DVal dv);

// ---- Units
bool uDVsetUnits(std::string_view units, DVal dv);
bool uDVcheckUnits(std::string_view units, DVal dv);

// ---- Reading
double uDVgetMKS(DVal dv);
std::string uDVgetValStr(DVal dv);
std::string uDVgetValStrFwPr(DVal dv, int places, int width);
std::string uDVgetUnits(DVal dv);
double uDVgetFactor(DVal dv);
// mks, a quantity of dv's dimension that is not dv's own value (a row of the candidate
// table, say), in dv's display unit: places decimals, no blanks around it;
// kInvalidValueText when it is not a number. dv's unit must be a factor unit.
std::string uDVshowMKS(double mks, DVal dv, int places);
// mks in dv's display unit (any unit, formulaic ones too) as dv would show it: its
// significant digits, or its places and width, without blanks around it;
// kInvalidValueText when it is not a number.
std::string uDVshowMKSdigits(double mks, DVal dv);
double uDVgetValTempUnits(std::string_view units, DVal dv);
// A copy of the whole record (for inspection and tests).
DValRecord uDVgetRecord(DVal dv);

// ---- Comma-delimited text form
// name and the 25 fields, each after a comma, and a trailing comma.
std::string uDVtoCDTstr(std::string_view name, DVal dv);
// Restores a DVal created with the same dimension and I/O mode from its text form and
// returns field 0 in name. On an InternalError the DVal is left unchanged.
void uCDTstrToDV(std::string& name, std::string_view text, DVal dv);

// The text form read in steps, for readers that check more than the form itself (the
// sizing file). Faults are results here, not errors.
enum class DValTextFault : std::uint8_t { none, conversion, dimensionality, io };
struct DValTextRead {
  DValTextFault fault = DValTextFault::none;
  int field = 0;      // the field at fault
  DValRecord record;  // dv's record with the text's fields, as uCDTstrToDV would store it
};
// Reads a split text form (field 0 the name) over a copy of dv's record; dv is unchanged.
DValTextRead uDVreadCDT(const LineFields& fields, DVal dv);
// Stores a whole record into dv (a read text form, or a record saved earlier).
void uDVrestore(const DValRecord& record, DVal dv);
// The display text of a record's val by its digits, places and width.
std::string uDVformat(const DValRecord& record);

}  // namespace qv4
