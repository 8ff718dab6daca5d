#include "values/rval.h"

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

HandleRegistry<RValRecord>& Registry() {
  // Never destroyed: jobs that live to the end of the program release their handles
  // into it as they are destroyed.
  static auto* registry = new HandleRegistry<RValRecord>;
  return *registry;
}

[[noreturn]] void Raise(const std::string& text) { throw InternalError(text); }

RValRecord& Live(RVal rv, const char* text) {
  return Registry().FindOrRaise(rv.slot, rv.generation, text);
}

std::uint8_t ToByte(int n) { return static_cast<std::uint8_t>(std::clamp(n, 0, 255)); }

double Scale(RVKind kind) {
  switch (kind) {
    case RVKind::PCT: return 100.0;
    case RVKind::PPM: return 1e6;
    case RVKind::FRAC:
    case RVKind::DHMS: break;
  }
  return 1.0;
}

double Scaled(const RValRecord& r) { return r.value * Scale(r.kind); }

void Refresh(RValRecord& r) {
  std::string text;
  if (r.kind == RVKind::DHMS) {
    text = SecondsToDHMS(r.sigDigits != 0 ? r.sigDigits : r.places, r.value);
  } else if (r.sigDigits != 0) {
    text = LONGREALtoStr(r.sigDigits, Scaled(r));
  } else {
    text = LRtoStr(r.places, r.width, Scaled(r));
  }
  r.valText = CutText(text, kRValTextCapacity);
}

void BeepIfSet(const RValRecord& r) {
  if (r.beep) ValueBeep();
}

// The unscaled number of an entry in the kind's scale.
bool ReadEntry(RVKind kind, std::string_view text, double& value) {
  if (kind == RVKind::DHMS) return DHMSToSeconds(text, value);
  std::string tidy(text);
  TidyNumStr(true, tidy);
  double v = 0.0;
  if (!StrToReal(tidy, v)) return false;
  value = v / Scale(kind);
  return true;
}

// Steps 1-4 of entering text; changed reports whether the value changed.
bool Enter(bool& changed, std::string_view text, RValRecord& r) {
  changed = false;
  if (text == r.valText) return true;
  r.valid = true;
  double v = 0.0;
  if (!ReadEntry(r.kind, text, v) || (r.hasMin && !(r.min <= v)) || (r.hasMax && !(v <= r.max))) {
    BeepIfSet(r);
    return false;
  }
  changed = v != r.value;
  r.value = v;
  Refresh(r);
  return true;
}

void SetKind(RVKind kind, RVal rv, const char* text) {
  RValRecord& r = Live(rv, text);
  r.kind = kind;
  Refresh(r);
}

const char* KindName(RVKind kind) {
  switch (kind) {
    case RVKind::PCT: return "PCT";
    case RVKind::PPM: return "PPM";
    case RVKind::DHMS: return "DHMS";
    case RVKind::FRAC: break;
  }
  return "FRAC";
}

bool ReadByte(std::string_view text, std::uint8_t& value) {
  unsigned n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n > 255) return false;
  value = static_cast<std::uint8_t>(n);
  return true;
}

}  // namespace

RVal RVinit(double value, IOMode io) {
  RValRecord r;
  r.value = value;
  r.io = io;
  r.valText = CutText(LRtoStr(6, 12, value), kRValTextCapacity);
  const auto key = Registry().Add(std::move(r));
  return {key.slot, key.generation};
}

RVal RVclone(RVal rv) {
  RValRecord copy = Live(rv, "FI.RVclone() UNINITIALIZED RVAL");
  const auto key = Registry().Add(std::move(copy));
  return {key.slot, key.generation};
}

void RVkill(RVal& rv) {
  if (!Registry().Remove(rv.slot, rv.generation)) Raise("FI.RVkill() INVALID RVal");
  rv = kNilRVal;
}

bool RVisLive(RVal rv) { return Registry().Find(rv.slot, rv.generation) != nullptr; }

IOMode RVcheck(RVal rv) { return Live(rv, "FI.RVcheck() UNINITIALIZED RVAL").io; }

void RVsetPrecision(int sigDigits, RVal rv) {
  RValRecord& r = Live(rv, "FI.RVsetPrecision() UNINITIALIZED RVAL");
  r.sigDigits = ToByte(sigDigits);
  if (r.kind == RVKind::DHMS) {
    Refresh(r);
  } else {
    r.valText = CutText(LONGREALtoStr(r.sigDigits, Scaled(r)), kRValTextCapacity);  // 0: the 17-digit form
  }
}

void RVsetFwPr(int places, int width, RVal rv) {
  RValRecord& r = Live(rv, "FI.RVsetFwPr() UNINITIALIZED RVAL");
  r.places = ToByte(places);
  r.width = ToByte(width);
  r.sigDigits = 0;
  Refresh(r);
}

void RVsetMinLimit(double x, RVal rv) {
  RValRecord& r = Live(rv, "FI.RVsetMinLimit() UNINITIALIZED RVAL");
  if (r.io == IOMode::fOUT) return;
  r.hasMin = true;
  r.min = x;
  if (r.value < x) {
    r.value = x;
    Refresh(r);
  }
}

void RVsetMaxLimit(double x, RVal rv) {
  RValRecord& r = Live(rv, "FI.RVsetMaxLimit() UNINITIALIZED RVAL");
  if (r.io == IOMode::fOUT) return;
  r.hasMax = true;
  r.max = x;
  if (r.value > x) {
    r.value = x;
    Refresh(r);
  }
}

void RVsetBeep(RVal rv) {
  RValRecord& r = Live(rv, "FI.RVsetBeep() UNINITIALIZED RVAL");
  if (r.io != IOMode::fOUT) r.beep = true;
}

void RVsetToPercent(RVal rv) { SetKind(RVKind::PCT, rv, "FI.RVsetToPercent() UNINITIALIZED RVAL"); }
void RVsetToPartsPerMillion(RVal rv) {
  SetKind(RVKind::PPM, rv, "FI.RVsetToPartsPerMillion() UNINITIALIZED RVAL");
}
void RVsetToTime(RVal rv) { SetKind(RVKind::DHMS, rv, "FI.RVsetToTime() UNINITIALIZED RVAL"); }

bool RVsetValStr(std::string_view text, RVal rv) {
  RValRecord& r = Live(rv, "FI.RVsetValStr() UNINITIALIZED RVAL");
  if (r.io == IOMode::fOUT) Raise("FI.RVsetValStr() INVALID RVAL WRITE");
  bool changed{};  // set by the store; not wanted here
  return Enter(changed, text, r);
}

bool RVsetValStrDelta(bool& changed, std::string_view text, RVal rv) {
  changed = false;
  RValRecord& r = Live(rv, "FI.RVsetValStrDelta() UNINITIALIZED RVAL");
  if (r.io == IOMode::fOUT) Raise("FI.RVsetValStrDelta() INVALID RVAL WRITE");
  return Enter(changed, text, r);
}

void RVsetLReal(double x, RVal rv) {
  RValRecord& r = Live(rv, "FI.RVsetLReal() UNINITIALIZED RVAL");
  r.value = x;
  Refresh(r);
}

double RVgetLReal(RVal rv) { return Live(rv, "FI.RVgetLReal() UNINITIALIZED RVAL").value; }

std::string RVgetValStr(RVal rv) {
  const RValRecord& r = Live(rv, "FI.RVgetValStr() UNINITIALIZED RVAL");
  return r.valid ? r.valText : r.invalidText;
}

std::string RVgetValStrFwPr(RVal rv, int places, int width) {
  const RValRecord& r = Live(rv, "FI.RVgetValStrFwPr() UNINITIALIZED RVAL");
  if (!r.valid) return r.invalidText;
  if (r.kind == RVKind::DHMS) return SecondsToDHMS(places, r.value);
  return LRtoStr(places, width, Scaled(r));
}

std::string RVgetSciStr(RVal rv) {
  const RValRecord& r = Live(rv, "FI.RVgetSciStr() UNINITIALIZED RVAL");
  if (!r.valid) return r.invalidText;
  std::string text = FullForm(r.value, 17);
  TidyNumStr(true, text);
  return text;
}

void RVsetValid(bool valid, RVal rv) { Live(rv, "FI.RVsetValid() UNINITIALIZED RVAL").valid = valid; }

RValRecord RVgetRecord(RVal rv) { return Live(rv, "FI.RVgetRecord() UNINITIALIZED RVAL"); }

bool DHMSToSeconds(std::string_view text, double& seconds) {
  constexpr double kUnits[] = {86400.0, 3600.0, 60.0, 1.0};
  std::string_view parts[4];
  int count = 0;
  for (std::size_t start = 0;;) {
    if (count == 4) return false;
    const std::size_t colon = text.find(':', start);
    parts[count++] = text.substr(start, colon == std::string_view::npos ? colon : colon - start);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  double total = 0.0;
  for (int i = 0; i < count; ++i) {  // the last part is seconds, the one before minutes, ...
    double v = 0.0;
    if (!StrToReal(parts[i], v) || v < 0.0) return false;
    total += v * kUnits[4 - count + i];
  }
  if (!std::isfinite(total)) return false;
  seconds = total;
  return true;
}

std::string RVtoCDTstr(std::string_view name, RVal rv) {
  const RValRecord& r = Live(rv, "FI.RVtoCDTstr() UNINITIALIZED RVAL");
  std::string out(name);
  auto add = [&out](std::string_view field) {
    out += ',';
    out += field;
  };
  add(FullForm(r.value, 17));
  add(FullForm(r.min, 17));
  add(FullForm(r.max, 17));
  add(r.valText);
  add(r.hasMin ? "YES" : "NO");
  add(r.hasMax ? "YES" : "NO");
  add(IOName(r.io));
  add(std::to_string(r.width));
  add(std::to_string(r.places));
  add(r.beep ? "BEEP" : "SILENT");
  add(KindName(r.kind));
  add(r.aux != 0 ? "HAS AUX" : "NO AUX");
  add(r.valid ? "VALID" : "INVALID");
  add(r.invalidText);
  out += ',';
  return out;
}

RValTextRead RVreadCDT(const LineFields& fields, RVal rv) {
  const RValRecord& r = Live(rv, "FI.CDTstrToRV() INVALID Rval");
  RValTextRead read{true, 0, 0, r};
  RValRecord& next = read.record;
  auto fault = [&read](int field) {
    read.ok = false;
    read.field = field;
    return read;
  };
  for (double* target : {&next.value, &next.min, &next.max}) {
    const int field = 1 + read.checked;
    if (!fields.Followed(field) || !FullFormToReal(fields[field], *target)) return fault(field);
    ++read.checked;
  }
  if (!fields.Followed(4)) return fault(4);
  next.valText = CutText(fields[4], kRValTextCapacity);
  ++read.checked;
  next.hasMin = fields[5] == "YES";
  next.hasMax = fields[6] == "YES";
  if (!fields.Followed(8) || !ReadByte(fields[8], next.width)) return fault(8);
  ++read.checked;
  if (!fields.Followed(9) || !ReadByte(fields[9], next.places)) return fault(9);
  ++read.checked;
  return read;
}

void RVrestore(const RValRecord& record, RVal rv) {
  RValRecord& r = Live(rv, "FI.RVrestore() UNINITIALIZED RVAL");
  r = record;
}

std::string RVformat(const RValRecord& record) {
  RValRecord r = record;
  Refresh(r);
  return r.valText;
}

void CDTstrToRV(std::string& name, std::string_view text, RVal rv) {
  const LineFields fields(text);
  const RValTextRead read = RVreadCDT(fields, rv);
  name = std::string(fields[0]);
  if (!read.ok)
    Raise(CutText("FI.CSVstrToRV() INVALID CONVERSION=" + std::to_string(read.checked) + " = " + std::string(text), 61));
  RVrestore(read.record, rv);
}

}  // namespace qv4
