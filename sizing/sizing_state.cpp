#include "sizing/sizing_state.h"

#include <algorithm>

#include "gas/components.h"
#include "gas/gerg2008.h"
#include "gas/mix_engine.h"
#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/job_values.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "sizing/selection.h"
#include "values/numtext.h"
#include "values/text.h"

namespace qv4 {

namespace {

SizingState& State() {
  static SizingState state;
  return state;
}

bool initialised = false;

void SetDVal(DVal dv, const char* text, const char* units) {
  uDVsetValStrTempUnits(units, text, dv);
}

}  // namespace

namespace {

// A value's member as a member of the job's fields (where every value is declared).
DVal SizingFields::*Field(DVal SizingState::*member) { return static_cast<DVal SizingFields::*>(member); }
RVal SizingFields::*Field(RVal SizingState::*member) { return static_cast<RVal SizingFields::*>(member); }

// The handles a job owns.
template <typename Fn>
void ForEachValue(SizingFields& s, Fn fn) {
  for (const JobValueRow& row : kJobDValRows) fn(s.*Field(row.dval));
  for (const JobValueRow& row : kJobRValRows) fn(s.*Field(row.rval));
}

DVal Cloned(DVal dv) { return uDVisLive(dv) ? uDVclone(dv) : DVal{}; }
RVal Cloned(RVal rv) { return RVisLive(rv) ? RVclone(rv) : RVal{}; }
Mix Cloned(Mix mix) { return IsMix(mix) ? CopyMix0(mix) : Mix{}; }
GGas Cloned(GGas gas) { return GasData(gas) ? GasCopy(gas) : GGas{}; }

void Release(DVal& dv) { if (uDVisLive(dv)) uDVkill(dv); }
void Release(RVal& rv) { if (RVisLive(rv)) RVkill(rv); }
void Release(Mix& mix) { if (IsMix(mix)) KillMix0(mix); mix = {}; }
void Release(GGas& gas) { if (GasData(gas)) GasKill(gas); gas = {}; }

// Copies the contents of from's handle into to's own.
void CopyInto(DVal to, DVal from) { uDVrestore(uDVgetRecord(from), to); }
void CopyInto(RVal to, RVal from) { RVrestore(RVgetRecord(from), to); }
void CopyInto(Mix to, Mix from) { *MixData(to) = *MixData(from); }
void CopyInto(GGas to, GGas from) { *GasData(to) = *GasData(from); }

template <typename Fn>
void ForEachHandle(SizingFields& s, Fn fn) {
  ForEachValue(s, fn);
  fn(s.GasMix);
  fn(s.AirMix);
  fn(s.GenGas);
}

// Pairs of a job's handles and another's, member by member.
template <typename Fn>
void ForEachHandlePair(SizingFields& to, const SizingFields& from, Fn fn) {
  for (const JobValueRow& row : kJobDValRows) fn(to.*Field(row.dval), from.*Field(row.dval));
  for (const JobValueRow& row : kJobRValRows) fn(to.*Field(row.rval), from.*Field(row.rval));
  fn(to.GasMix, from.GasMix);
  fn(to.AirMix, from.AirMix);
  fn(to.GenGas, from.GenGas);
}

}  // namespace

SizingState::SizingState(const SizingState& other) : SizingFields(other) {
  ForEachHandle(*this, [](auto& handle) { handle = Cloned(handle); });
}

SizingState::SizingState(SizingState&& other) noexcept : SizingFields(other) {
  ForEachHandle(other, [](auto& handle) { handle = {}; });
}

SizingState& SizingState::operator=(const SizingState& other) {
  if (this == &other) return *this;
  SizingFields kept = *this;  // this job's own handles
  static_cast<SizingFields&>(*this) = other;
  ForEachHandlePair(*this, kept, [](auto& mine, const auto& own) { mine = own; });
  ForEachHandlePair(*this, other, [](const auto& mine, const auto& theirs) {
    if (mine == theirs) return;
    CopyInto(mine, theirs);
  });
  return *this;
}

SizingState& SizingState::operator=(SizingState&& other) noexcept {
  if (this == &other) return *this;
  ForEachHandle(*this, [](auto& handle) { Release(handle); });
  static_cast<SizingFields&>(*this) = other;
  ForEachHandle(other, [](auto& handle) { handle = {}; });
  return *this;
}

SizingState::~SizingState() {
  ForEachHandle(*this, [](auto& handle) { Release(handle); });
}

SizingState& Job() { return State(); }

void InitSizing() {
  if (initialised) return;
  initialised = true;
  InstallMethods(GergBaseZProc, GergFlowingZProc, ZMethod::GergDetailed);
  SetDefaultPrefs();
  CreateJob(State());
}

void CreateJob(SizingState& s) {
  CreateJobValues(s);
  s.GasMix = NewMix(ZMethod::GergDetailed, 0, "");
  s.AirMix = NewMix(ZMethod::GergDetailed, 0, "");
  MixSetSlate(kAirSlate, s.AirMix);
  s.GenGas = GasNew(GasZMethod::ZPengR, 0, "");
  NewJob(s);
}

SizingState NewSizingJob() {
  SizingState s;
  CreateJob(s);
  return s;
}

void NewJob(SizingState& s) {
  s.FreqStr.clear();
  s.RPMstr.clear();
  s.Revision = 0;
  s.GraphStale = true;
  s.Hydro = true;
  s.Xray = s.HardTest = s.PWHT = s.NACE = s.Fcal = false;
  MixSetSlate(kDefaultNaturalGasSlate, s.GasMix);
  MixUpdate(s.GasMix);
  MixSetSlate(kAirSlate, s.AirMix);
  MixUpdate(s.AirMix);
  // Each gas's description belongs to the job it was typed for.
  MixSetName("", s.GasMix);
  MixSetName("", s.AirMix);
  GasSetName("", s.GenGas);
  s.fluid = cFluid::GasMF;
  s.meter = kNewJobMeter;
  s.material = cPipeMaterial::CbSteel;
  s.schedule = cPipeSchedule::Sch40;
  s.endConnection = cEndConnections::raisedFace;
  s.flange = FlangeRating::Ansi300;
  s.Notes.clear();
  s.choice = cChoice::notSelected;
  s.strEndUsr = "name of company";
  s.strlocatn = "where the device will be installed";
  s.strEPC = "engineering contractor";
  s.strJobRef = "client's RFQ or bid number";
  s.strTagNum = "0-0-0";
  s.strQuote = "0-0-0";
  s.strContact = "contact name, phone number";
  SetDVal(s.DV_PgMin, "140.0", "psi");
  SetDVal(s.DV_PgMax, "340.0", "psi");
  SetDVal(s.DV_Tfmin, "40.0", "F");
  SetDVal(s.DV_Tfmax, "100.0", "F");
  SetDVal(s.DV_Qbmin, "60.0", "ft3/min");
  SetDVal(s.DV_Qbmax, "400.0", "ft3/min");
  SetDVal(s.DV_Tc, "190.56", "K");
  SetDVal(s.DV_Pc, "45.99", "bar");
  SetDVal(s.DV_Tf, "70.0", "F");
  SetDVal(s.DV_Pf, "200.0", "psi");
  SetDVal(s.DV_Qb, "200.0", "ft3/min");
  RVsetValStr("0.6", s.RV_Gr);
  RVsetValStr("0.0", s.RV_pCO2);
  RVsetValStr("0.0", s.RV_pN2);
  RVsetValStr("0.011", s.RV_W);
  BaseUpdate(s);
  GaugeToAbsolute(s);
  UpdateFluidProperties(s);
  // The new job's meter gets its inside diameter and working pressure, as a selected
  // meter does; otherwise the working pressure would read 0 until the first selection.
  MeterFollowUp(s);
  PointCalc(s);
}

// --- Accessors ---------------------------------------------------------------

cFluid GetFluid(const SizingState& s) { return s.fluid; }

void SetFluid(SizingState& s, cFluid fluid) {
  if (s.fluid == fluid) return;
  s.GraphStale = true;
  s.fluid = fluid;
  // Only the current fluid's object follows the base conditions: the one switched to
  // takes them now, or its base densities would belong to other base conditions.
  if (fluid <= cFluid::GasTcPc) BaseUpdate(s);
}

cMeter GetMeter(const SizingState& s) { return s.meter; }
void SetMeter(SizingState& s, cMeter meter) { s.meter = meter; }

void SetMeterFamily(SizingState& s, bool ultrasonic) {
  s.meter = ultrasonic ? kNoSonic : kNoMeter;
}

bool MeterIsSonic(const SizingState& s) { return IsSonic(s.meter); }

void SetMaterial(SizingState& s, cPipeMaterial material, std::string_view text) {
  s.material = material;
  s.cPipeMaterialStr = CutText(text, kFreeTextLen);
}

std::string MaterialText(const SizingState& s, bool qualified) {
  switch (s.material) {
    case cPipeMaterial::CbSteel:
      return qualified ? "Carbon steel (ultrasonic only)" : "Carbon steel";
    case cPipeMaterial::CSlowTemp:
      return qualified ? "Low temp carbon steel (ultrasonic only)" : "Low temp carbon steel";
    case cPipeMaterial::SS316US:
      return "316 stainless steel";
    case cPipeMaterial::SSduplex:
      return "Duplex stainless steel";
    default:
      return s.cPipeMaterialStr;
  }
}

cPipeSchedule GetSchedule(const SizingState& s) { return s.schedule; }

void SetSchedule(SizingState& s, cPipeSchedule schedule) {
  if (s.schedule != schedule) s.GraphStale = true;
  s.schedule = schedule;
}

std::string ScheduleText(int schedule) {
  static constexpr const char* kTexts[] = {
      "unpublished", "Sch 5(5s)", "Sch 10(10s)", "Sch 20",      "Sch 30",  "Sch 40(40s)",
      "Sch STD",     "Sch 60",    "Sch 80(80s)", "Sch XS",      "Sch 100", "Sch 120",
      "Sch 140",     "Sch 160",   "Sch XXS",     "Sch unpublished"};
  if (schedule < 0 || schedule >= static_cast<int>(std::size(kTexts))) return "***ERROR***";
  return kTexts[schedule];
}

std::string ScheduleText(const SizingState& s) { return ScheduleText(static_cast<int>(s.schedule)); }

void SetEndConnection(SizingState& s, cEndConnections value, std::string_view text) {
  s.endConnection = value;
  if (value == cEndConnections::other) s.cEndConnectionStr = CutText(text, kFreeTextLen);
}

std::string EndConnectionText(const SizingState& s, bool qualified) {
  switch (s.endConnection) {
    case cEndConnections::raisedFace:
      return "Raised face";
    case cEndConnections::ringTypeJoint:
      return "Ring type joint";
    case cEndConnections::pipeThread:
      return qualified ? "Pipe thread (turbine only)" : "Pipe thread";
    case cEndConnections::other:
      return s.cEndConnectionStr;
    default:
      return "INVALID";
  }
}

FlangeRating GetFlange(const SizingState& s) { return s.flange; }
void SetFlange(SizingState& s, FlangeRating rating) { s.flange = rating; }

std::string FlangeText(int rating) {
  if (rating < 0 || rating >= static_cast<int>(kFlangeRatingTexts.size())) return "";
  return std::string(kFlangeRatingTexts[rating]);
}

std::string CRNText(const SizingState& s) {
  switch (s.crn) {
    case CRN::ASMEb311:
      return "ASME B31.1";
    case CRN::ASMEb313:
      return "ASME B31.3";
    case CRN::ASMEother:
      return "special, see notes";
    default:
      return "manufacturer standard";
  }
}

std::string ChoiceText(cChoice choice) {
  switch (choice) {
    case cChoice::autoSelected:
      return "auto";
    case cChoice::manualSelected:
      return "manual";
    default:
      return "none";
  }
}

std::string ChoiceText(const SizingState& s) { return ChoiceText(s.choice); }

void IncludeMeter(int meter) {
  if (meter >= 0 && meter < 64) UPrefs().IncludeMeters |= std::uint64_t{1} << meter;
}

void ExcludeMeter(int meter) {
  if (meter >= 0 && meter < 64) UPrefs().IncludeMeters &= ~(std::uint64_t{1} << meter);
}

bool MeterIncluded(int meter) { return MeterIncluded(UPrefs(), meter); }

bool MeterIncluded(const UPrefsRecord& prefs, int meter) {
  return meter >= 0 && meter < 64 && ((prefs.IncludeMeters >> meter) & 1u) != 0;
}

std::string GasName(const SizingState& s) {
  switch (s.fluid) {
    case cFluid::GasGCN:
    case cFluid::GasMF:
      return MixGetName(s.GasMix);
    case cFluid::GasAir:
      return MixGetName(s.AirMix);
    case cFluid::GasTcPc:
      return GasGetName(s.GenGas);
    default:
      return "ERROR";
  }
}

ComponentPercentText ComponentPercentageText(const SizingState& s, int component) {
  double sum = MixSumFractions(FractionKind::raw, s.GasMix);
  double x = MixGetComponent(static_cast<Component>(component), FractionKind::raw, s.GasMix);
  return {LRtoStr(6, 10, x * 100.0), LRtoStr(6, 10, sum * 100.0)};
}

double ComponentPercentage(const SizingState& s, int component) {
  return 100.0 * MixGetComponent(static_cast<Component>(component), FractionKind::raw, s.GasMix);
}

bool ParseComponentPercentage(SizingState& s, int component, std::string_view text) {
  // A text without a digit is not a number (tidying alone would read it as 0).
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  double value = 0.0;
  std::string tidy(text);
  TidyNumStr(false, tidy);
  if (!StrToReal(tidy, value)) return false;
  Slate slate = MixGetSlate(s.GasMix);
  slate[static_cast<std::size_t>(component)] = value / 100.0;
  if (SlateIsAllZero(slate)) return false;  // no gas is left
  MixSetComponent(value / 100.0, static_cast<Component>(component), s.GasMix);
  s.GraphStale = true;
  return true;
}

void SetClientText(std::string& field, std::string_view text) { field = CutText(text, kClientTextLen); }
void SetNotes(SizingState& s, std::string_view text) { s.Notes = CutText(text, kNotesLen); }

namespace {

// Characters other than blanks, tabs and line breaks (a UTF-8 character counts once).
std::size_t VisibleLength(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    return !continuation && c != '\t' && c != '\n' && c != '\r' && c != ' ';
  }));
}

}  // namespace

bool ClientDataOkay(const SizingState& s) {
  const std::string& user = UPrefs().UserName;
  if (s.strEndUsr == "name of company") return false;
  if (s.strlocatn == "where the device will be installed") return false;
  if (user == "your name here") return false;
  for (const std::string* text : {&s.strEndUsr, &s.strlocatn, &user}) {
    if (VisibleLength(*text) < 3) return false;
  }
  return true;
}

bool UserNameSet() {
  const std::string& user = UPrefs().UserName;
  return user != "your name here" && !user.empty();
}

}  // namespace qv4
