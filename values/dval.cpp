#include "values/dval.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "values/handle_registry.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/text.h"

namespace qv4 {
namespace {

HandleRegistry<DValRecord>& Registry() {
  // Never destroyed: jobs that live to the end of the program release their handles
  // into it as they are destroyed.
  static auto* registry = new HandleRegistry<DValRecord>;
  return *registry;
}

void SilentBeep() {}
BeepHook beepHook = SilentBeep;

[[noreturn]] void Raise(const std::string& text) { throw InternalError(text); }

DValRecord& Live(DVal dv, const char* text) {
  return Registry().FindOrRaise(dv.slot, dv.generation, text);
}

std::uint8_t ToByte(int n) { return static_cast<std::uint8_t>(std::clamp(n, 0, 255)); }

void BeepIfSet(const DValRecord& r) {
  if (r.beep) ValueBeep();
}

// valText from val: significant digits when set, else places and width.
void Refresh(DValRecord& r) {
  r.valText = CutText(r.sigDigits != 0 ? LONGREALtoStr(r.sigDigits, r.val) : LRtoStr(r.places, r.width, r.val),
                      kDValTextCapacity);
}

// The display value of an MKS value in the record's units (flags of a formulaic unit ignored).
double ValOfMKS(const DValRecord& r, double mks) {
  if (!r.formulaic) return mks / r.factor;
  return MKSInUnits(r.units, mks);
}

// A typed number: tidied, then read strictly (a number beyond the double range fails).
bool ReadNumber(std::string_view text, double& value) {
  std::string tidy(text);
  TidyNumStr(true, tidy);
  return StrToReal(tidy, value);
}

// The MKS value of v in the record's units; false when a formulaic unit refuses v.
bool CandidateMKS(const DValRecord& r, double v, double& mks) {
  if (!r.formulaic) {
    mks = v * r.factor;
    return true;
  }
  UnitFlags flags = 0;
  bool formulaic{};  // ConvertUnits sets it
  DimVector dims = kZeroDims;
  ConvertUnits(flags, formulaic, dims, r.units, mks, true, v);
  return flags == 0;
}

// Stores mks'/v when the limits allow it.
bool StoreChecked(bool& changed, bool beepOnRefusal, double mks, double v, DValRecord& r) {
  const bool accepted = (!r.hasMin || r.minMKS <= mks) && (!r.hasMax || mks <= r.maxMKS);
  if (!accepted) {
    if (beepOnRefusal) BeepIfSet(r);
    return false;
  }
  changed = mks != r.mks;
  r.val = v;
  r.mks = mks;
  Refresh(r);
  return true;
}

// A value given in other units: converted to MKS, checked for the record's dimension
// and converted back into the record's units, then stored with the limit test.
// Without beepOnRefusal nothing beeps.
bool StoreInOtherUnits(bool& changed, bool beepOnRefusal, std::string_view units, double v, bool converted,
                       DValRecord& r) {
  UnitFlags flags = 0;
  bool formulaic{};  // ConvertUnits sets it
  DimVector dims = kZeroDims;
  double mks = v;
  ConvertUnits(flags, formulaic, dims, units, mks, true, v);
  bool usable = flags == 0 && DimsEqual(dims, r.dims) && converted;
  double val = mks;
  if (usable) {
    DimVector back = kZeroDims;
    ConvertUnits(flags, formulaic, back, r.units, val, false, mks);
    usable = flags == 0;  // else outside the range of the record's formulaic units
  }
  if (!usable) {
    if (beepOnRefusal) BeepIfSet(r);
    return false;
  }
  return StoreChecked(changed, beepOnRefusal, mks, val, r);
}

// Splits a typed entry such as "50 bar", "14.7psi" or "1.5E+3" into its number and
// the units text that follows it (blanks trimmed; empty when there is none). An E
// directly after a digit or point and before a digit or signed digit is an exponent.
void SplitEntry(std::string_view text, std::string_view& number, std::string_view& units) {
  auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (digit(i) || c == '+' || c == '-' || c == '.' || c == ',' || c == ' ') continue;
    const bool exponent = (c == 'E' || c == 'e') && i > 0 && (digit(i - 1) || text[i - 1] == '.') &&
                          (digit(i + 1) || (digit(i + 2) && (text[i + 1] == '+' || text[i + 1] == '-')));
    if (!exponent) break;
  }
  number = text.substr(0, i);
  units = text.substr(i);
  while (!units.empty() && units.back() == ' ') units.remove_suffix(1);
}

// The value a units text is probed with: 1.0 lies outside the Saybolt range, so "ssu"
// is probed at the bottom of it (31.82 s, about 1.77 cSt).
double UnitsProbe(std::string_view units) { return units == "ssu" ? 31.82 : 1.0; }

// Units texts the record can hold and the text form can carry.
bool StorableUnits(std::string_view units) {
  if (units.size() > kDValUnitsCapacity) return false;
  return std::none_of(units.begin(), units.end(),
                      [](char c) { return c == ',' || static_cast<unsigned char>(c) < 0x20; });
}

void CheckWritable(const DValRecord& r, const char* text) {
  if (r.io == IOMode::fOUT) Raise(text);
}

void SetLimit(bool isMax, std::string_view units, double value, DVal dv) {
  DValRecord& r = Live(dv, isMax ? "FUM.uDVsetMaxLimit() UNINITIALIZED DVAL" : "FUM.uDVsetMinLimit() UNINITIALIZED DVAL");
  if (r.io == IOMode::fOUT) return;
  UnitFlags flags = 0;
  bool formulaic{};  // ConvertUnits sets it
  DimVector dims = kZeroDims;
  double limit = value;
  ConvertUnits(flags, formulaic, dims, units, limit, true, value);
  if (flags != 0) {
    Raise(std::string(isMax ? "FUM.uDVsetMaxLimit() INVALID UNITS " : "FUM.uDVsetMinLimit() INVALID UNITS ") +
          std::string(units));
  }
  if (isMax) {
    r.hasMax = true;
    r.maxMKS = limit;
  } else {
    r.hasMin = true;
    r.minMKS = limit;
  }
  if ((isMax && r.mks > limit) || (!isMax && r.mks < limit)) {
    r.mks = limit;
    r.val = ValOfMKS(r, limit);
    Refresh(r);
  }
}

const char* YesNo(bool b) { return b ? "YES" : "NO"; }

// ---- Reading the text form

template <class Int>
bool ReadInteger(std::string_view text, Int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && !text.empty();
}

bool ReadByte(std::string_view text, std::uint8_t& value) {
  unsigned n = 0;
  if (!ReadInteger(text, n) || n > 255) return false;
  value = static_cast<std::uint8_t>(n);
  return true;
}

}  // namespace

const char* IOName(IOMode io) {
  switch (io) {
    case IOMode::fOUT: return "fOUT";
    case IOMode::fINOUT: return "fINOUT";
    case IOMode::fIN: break;
  }
  return "fIN";
}

void SetValueBeepHook(BeepHook hook) { beepHook = hook ? hook : SilentBeep; }
void ValueBeep() { beepHook(); }

DVal uDVinit(std::string_view units, double value, IOMode io) {
  DValRecord r;
  r.units = units.empty() ? std::string(" ") : std::string(units);
  r.val = value;
  r.valText = CutText(LRtoStr(6, 12, value), kDValTextCapacity);
  r.io = io;
  UnitFlags flags = 0;
  if (r.units.size() > kDValUnitsCapacity) {
    flags = kUnitStringOverflow;
  } else if (FormulaicUnit(r.units)) {
    ConvertUnits(flags, r.formulaic, r.dims, r.units, r.mks, true, value);
    r.factor = 1.0;
  } else {
    ConvertUnits(flags, r.formulaic, r.dims, r.units, r.factor, true, 1.0);
    r.mks = r.factor * value;
  }
  if (flags != 0) Raise(CutText("FUM.uDVinit() " + UnitErrorText(flags) + r.units, 61));
  const auto key = Registry().Add(std::move(r));
  return {key.slot, key.generation};
}

DVal uDVclone(DVal dv) {
  DValRecord copy = Live(dv, "FUM.uDVclone() UNINITIALIZED DVAL");
  const auto key = Registry().Add(std::move(copy));
  return {key.slot, key.generation};
}

void uDVkill(DVal& dv) {
  if (!Registry().Remove(dv.slot, dv.generation)) Raise("FUM.uDVkill() INVALID DVal");
  dv = kNilDVal;
}

bool uDVisLive(DVal dv) { return Registry().Find(dv.slot, dv.generation) != nullptr; }

void uDVsetMinLimit(std::string_view units, double value, DVal dv) { SetLimit(false, units, value, dv); }
void uDVsetMaxLimit(std::string_view units, double value, DVal dv) { SetLimit(true, units, value, dv); }

void uDVsetPrecision(int sigDigits, DVal dv) {
  DValRecord& r = Live(dv, "FUM.uDVsetPrecision() UNINITIALIZED DVAL");
  r.sigDigits = ToByte(sigDigits);
  r.valText = CutText(LONGREALtoStr(r.sigDigits, r.val), kDValTextCapacity);  // 0: the 17-digit form
}

void uDVsetFwPr(int places, int width, DVal dv) {
  DValRecord& r = Live(dv, "FUM.uDVsetFwPr() UNINITIALIZED DVAL");
  r.places = ToByte(places);
  r.width = ToByte(width);
  r.sigDigits = 0;
  Refresh(r);
}

void uDVsetBeep(bool beep, DVal dv) {
  DValRecord& r = Live(dv, "FUM.uDVsetBeep() UNINITIALIZED DVAL");
  CheckWritable(r, "FUM.uDVsetBeep() IOflag");
  r.beep = beep;
}

void uDVsetValid(bool valid, DVal dv) { Live(dv, "FUM.uDVsetValid() UNINITIALIZED DVAL").valid = valid; }

bool uDVsetValStr(std::string_view text, DVal dv) {
  DValRecord& r = Live(dv, "FUM.uDVsetValStr() UNINITIALIZED DVAL");
  CheckWritable(r, "FUM.uDVsetValStr() INVALID DVAL WRITE");
  if (text == r.valText) return true;  // re-entering what is shown
  std::string_view number, units;
  SplitEntry(text, number, units);
  double v = 0.0;
  if (!ReadNumber(number, v)) {
    BeepIfSet(r);
    return false;
  }
  r.valid = true;
  bool changed{};  // set by the store; not wanted here
  if (!units.empty() && units != r.units) return StoreInOtherUnits(changed, true, units, v, true, r);
  double mks = 0.0;
  if (!CandidateMKS(r, v, mks)) {
    BeepIfSet(r);
    return false;
  }
  return StoreChecked(changed, true, mks, v, r);
}

bool uDVsetValStrTempUnits(std::string_view units, std::string_view text, DVal dv) {
  DValRecord& r = Live(dv, "FUM.uDVsetValStrTempUnits() UNINITIALIZED DVAL");
  CheckWritable(r, "FUM.uDVsetValStrTempUnits() INVALID DVAL WRITE");
  if (text == r.valText && units == r.units) return true;
  double v = 0.0;
  const bool converted = ReadNumber(text, v);
  r.valid = true;
  bool changed{};  // set by the store; not wanted here
  return StoreInOtherUnits(changed, false, units, v, converted, r);
}

bool uDVsetValTempUnits(std::string_view units, double value, DVal dv) {
  DValRecord& r = Live(dv, "FUM.uDVsetValTempUnits() UNINITIALIZED DVAL");
  CheckWritable(r, "FUM.uDVsetValTempUnits() INVALID DVAL WRITE");
  if (value == r.val && units == r.units) return true;
  r.valid = true;
  bool changed{};  // set by the store; not wanted here
  return StoreInOtherUnits(changed, false, units, value, true, r);
}

bool uDVsetValStrDelta(bool& changed, std::string_view text, DVal dv) {
  changed = false;
  DValRecord& r = Live(dv, "FUM.uDVsetValStrDelta() UNINITIALIZED DVAL");
  CheckWritable(r, "FUM.uDVsetValStrDelta() INVALID DVAL WRITE");
  std::string_view number, units;
  SplitEntry(text, number, units);
  const bool otherUnits = !units.empty() && units != r.units;
  std::string tidy(number);
  TidyNumStr(true, tidy);
  if (!otherUnits && tidy == r.valText) return true;
  double v = 0.0;
  if (!StrToReal(tidy, v)) {
    BeepIfSet(r);
    return false;
  }
  r.valid = true;
  if (otherUnits) return StoreInOtherUnits(changed, false, units, v, true, r);
  double mks = 0.0;
  if (!CandidateMKS(r, v, mks)) {
    BeepIfSet(r);
    return false;
  }
  return StoreChecked(changed, false, mks, v, r);
}

void uDVsetMKS(double x, DVal dv) {
  // A dead handle has no I/O mode to test, so liveness is checked first.
  DValRecord& r = Live(dv, "FUM.uDVsetMKS() UNINITIALIZED DVAL");
  if (r.io == IOMode::fIN) Raise("FUM.uDVsetMKS() INVALID DVAL WRITE");
  r.mks = x;
  r.val = ValOfMKS(r, x);
  Refresh(r);
}

bool uDVsetUnits(std::string_view units, DVal dv) {
  DValRecord& r = Live(dv, "FUM.uDVsetUnits() UNINITIALIZED DVAL");
  UnitFlags flags = 0;
  bool formulaic{};  // ConvertUnits sets it
  DimVector dims = kZeroDims;
  const double probe = UnitsProbe(units);
  double factor = probe;
  ConvertUnits(flags, formulaic, dims, units, factor, true, probe);
  if (flags != 0 || !DimsEqual(dims, r.dims) || !StorableUnits(units)) {
    BeepIfSet(r);
    return false;
  }
  r.units = std::string(units);
  r.factor = factor;
  DimVector back = kZeroDims;
  double val = r.mks;
  ConvertUnits(flags, r.formulaic, back, r.units, val, false, r.mks);
  r.val = val;
  Refresh(r);
  return true;
}

bool uDVcheckUnits(std::string_view units, DVal dv) {
  DValRecord& r = Live(dv, "FUM.uDVcheckUnits() UNINITIALIZED DVAL");
  UnitFlags flags = 0;
  bool formulaic{};  // ConvertUnits sets it
  DimVector dims = kZeroDims;
  double probe = UnitsProbe(units);
  ConvertUnits(flags, formulaic, dims, units, probe, true, probe);
  if (flags == 0 && DimsEqual(dims, r.dims) && StorableUnits(units)) return true;
  BeepIfSet(r);
  return false;
}

double uDVgetMKS(DVal dv) { return Live(dv, "FUM.uDVgetMKS() UNINITIALIZED DVAL").mks; }

std::string uDVgetValStr(DVal dv) {
  const DValRecord& r = Live(dv, "FUM.uDVgetValStr() UNINITIALIZED DVAL");
  return r.valid ? r.valText : r.invalidText;
}

std::string uDVgetValStrFwPr(DVal dv, int places, int width) {
  const DValRecord& r = Live(dv, "FUM.uDVgetValStrFwPr() UNINITIALIZED DVAL");
  if (!r.valid) return r.invalidText;
  const int w = std::min(width, 22);
  const int p = width < places ? 0 : places;
  std::string text = LRtoStr(p, w, r.val);
  TidyNumStr(true, text);
  return text;
}

std::string uDVgetUnits(DVal dv) { return Live(dv, "FUM.uDVgetUnits() UNINITIALIZED DVAL").units; }

double uDVgetFactor(DVal dv) {
  const DValRecord& r = Live(dv, "FUM.uDVgetFactor() UNINITIALIZED DVAL");
  if (r.formulaic) Raise("FUM.uDVgetFactor() INVALID DVAL FACTOR");
  return r.factor;
}

std::string uDVshowMKS(double mks, DVal dv, int places) {
  if (!std::isfinite(mks)) return std::string(kInvalidValueText);
  return std::string(TrimBlanks(LRtoStr(places, 12, mks / uDVgetFactor(dv))));
}

std::string uDVshowMKSdigits(double mks, DVal dv) {
  const DValRecord& r = Live(dv, "FUM.uDVshowMKSdigits() UNINITIALIZED DVAL");
  const double val = ValOfMKS(r, mks);
  if (!std::isfinite(mks) || !std::isfinite(val)) return std::string(kInvalidValueText);
  return std::string(TrimBlanks(r.sigDigits != 0 ? LONGREALtoStr(r.sigDigits, val) : LRtoStr(r.places, r.width, val)));
}

double uDVgetValTempUnits(std::string_view units, DVal dv) {
  const DValRecord& r = Live(dv, "FUM.uDVgetValTempUnits() UNINITIALIZED DVAL");
  UnitFlags flags = 0;
  bool formulaic{};  // ConvertUnits sets it
  DimVector dims = kZeroDims;
  double value = r.mks;
  ConvertUnits(flags, formulaic, dims, units, value, false, r.mks);
  if (flags != 0) Raise("FUM.uDVgetValTempUnits()");
  return value;
}

DValRecord uDVgetRecord(DVal dv) { return Live(dv, "FUM.uDVgetRecord() UNINITIALIZED DVAL"); }

std::string uDVtoCDTstr(std::string_view name, DVal dv) {
  const DValRecord& r = Live(dv, "FUM.uDVtoCDTstr() UNINITIALIZED DVAL");
  std::string out(name);
  auto add = [&out](std::string_view field) {
    out += ',';
    out += field;
  };
  for (double x : {r.mks, r.val, r.factor, r.minMKS, r.maxMKS}) add(LRtoStr(0, 0, x));
  for (std::int8_t e : r.dims) add(std::to_string(e));
  add(YesNo(r.formulaic));
  add(YesNo(r.hasMin));
  add(YesNo(r.hasMax));
  add(IOName(r.io));
  add(std::to_string(r.width));
  add(std::to_string(r.places));
  add(r.valText);
  add(r.units);
  add(YesNo(r.beep));
  add(std::to_string(r.sigDigits));
  add(r.valid ? "VALID" : "INVALID");
  add(r.invalidText);
  out += ',';
  return out;
}

DValTextRead uDVreadCDT(const LineFields& fields, DVal dv) {
  const DValRecord& r = Live(dv, "FUM.uCDTstrToDV() INVALID DVAL");
  DValTextRead read{DValTextFault::none, 0, r};
  DValRecord& next = read.record;
  auto fault = [&read](DValTextFault f, int field) {
    read.fault = f;
    read.field = field;
    return read;
  };
  double* reals[] = {&next.mks, &next.val, &next.factor, &next.minMKS, &next.maxMKS};
  for (int i = 0; i < 5; ++i)
    if (!fields.Followed(1 + i) || !FullFormToReal(fields[1 + i], *reals[i])) return fault(DValTextFault::conversion, 1 + i);
  int wrongDim = 0;
  for (int i = 0; i < kDimCount; ++i) {
    long exponent = 0;
    if (!fields.Followed(6 + i) || !ReadInteger(fields[6 + i], exponent)) return fault(DValTextFault::conversion, 6 + i);
    if (exponent != r.dims[i] && wrongDim == 0) wrongDim = 6 + i;
  }
  if (wrongDim != 0) return fault(DValTextFault::dimensionality, wrongDim);
  next.formulaic = fields[14] == "YES";
  next.hasMin = fields[15] == "YES";
  next.hasMax = fields[16] == "YES";
  const std::string_view io = fields[17];
  if ((io == "fIN" && r.io != IOMode::fIN) || (io == "fOUT" && r.io != IOMode::fOUT) ||
      (io == "fINOUT" && r.io != IOMode::fINOUT)) {
    return fault(DValTextFault::io, 17);
  }
  ReadByte(fields[18], next.width);  // not checked: an unreadable width keeps the old one
  if (!fields.Followed(19) || !ReadByte(fields[19], next.places)) return fault(DValTextFault::conversion, 19);
  if (!fields.Followed(20)) return fault(DValTextFault::conversion, 20);
  next.valText = CutText(fields[20], kDValTextCapacity);
  next.units = CutText(fields[21], kDValUnitsCapacity);
  if (fields.Followed(22)) ReadByte(fields[23], next.sigDigits);  // older texts end after the units
  return read;
}

void uDVrestore(const DValRecord& record, DVal dv) {
  DValRecord& r = Live(dv, "FUM.uDVrestore() UNINITIALIZED DVAL");
  r = record;
}

std::string uDVformat(const DValRecord& record) {
  DValRecord r = record;
  Refresh(r);
  return r.valText;
}

void uCDTstrToDV(std::string& name, std::string_view text, DVal dv) {
  const LineFields fields(text);
  const DValTextRead read = uDVreadCDT(fields, dv);
  name = std::string(fields[0]);
  switch (read.fault) {
    case DValTextFault::none: break;
    case DValTextFault::conversion: Raise("FUM.uCDTstrToDV() INVALID CONVERSION");
    case DValTextFault::dimensionality: Raise("FUM.uCDTstrToDV() INVALID DIMENSIONALITY");
    case DValTextFault::io: Raise("FUM.uCDTstrToDV() I/O MISMATCH");
  }
  uDVrestore(read.record, dv);
}

}  // namespace qv4
