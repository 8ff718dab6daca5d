#include "sizing/sizing_state.h"

#include <algorithm>

#include "gas/components.h"
#include "gas/gerg2008.h"
#include "gas/mix_engine.h"
#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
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

constexpr std::array<NamedDVal, 33> kDVals{{
    {"DV_Tbase", &SizingState::DV_Tbase, true},   {"DV_Pbase", &SizingState::DV_Pbase, true},
    {"DV_Patm", &SizingState::DV_Patm, true},     {"DV_PgMin", &SizingState::DV_PgMin, true},
    {"DV_PgMax", &SizingState::DV_PgMax, true},   {"DV_Pfmin", &SizingState::DV_Pfmin, true},
    {"DV_Pfmax", &SizingState::DV_Pfmax, true},   {"DV_Tfmin", &SizingState::DV_Tfmin, true},
    {"DV_Tfmax", &SizingState::DV_Tfmax, true},   {"DV_Qbmin", &SizingState::DV_Qbmin, true},
    {"DV_Qbmax", &SizingState::DV_Qbmax, true},   {"DV_qvMin", &SizingState::DV_qvMin, true},
    {"DV_qvMax", &SizingState::DV_qvMax, true},   {"DV_qmMin", &SizingState::DV_qmMin, true},
    {"DV_qmMax", &SizingState::DV_qmMax, true},   {"DV_Tc", &SizingState::DV_Tc, true},
    {"DV_Pc", &SizingState::DV_Pc, true},         {"DV_Pwork", &SizingState::DV_Pwork, false},
    {"DV_Tf", &SizingState::DV_Tf, true},         {"DV_Pf", &SizingState::DV_Pf, true},
    {"DV_Qb", &SizingState::DV_Qb, true},         {"DV_TubeID", &SizingState::DV_TubeID, true},
    {"DV_Rhof", &SizingState::DV_Rhof, true},     {"DV_Rhob", &SizingState::DV_Rhob, true},
    {"DV_Mr", &SizingState::DV_Mr, true},         {"DV_Md", &SizingState::DV_Md, true},
    {"DV_qv", &SizingState::DV_qv, true},         {"DV_qm", &SizingState::DV_qm, true},
    {"DV_ppl", &SizingState::DV_ppl, true},       {"DV_Vmin", &SizingState::DV_Vmin, true},
    {"DV_Vmax", &SizingState::DV_Vmax, true},     {"DV_Vext", &SizingState::DV_Vext, true},
    {"DV_Vop", &SizingState::DV_Vop, true},
}};

constexpr std::array<NamedRVal, 5> kRVals{{
    {"RV_Gr", &SizingState::RV_Gr},
    {"RV_pCO2", &SizingState::RV_pCO2},
    {"RV_pN2", &SizingState::RV_pN2},
    {"RV_W", &SizingState::RV_W},
    {"RV_Zf", &SizingState::RV_Zf},
}};

// One row of the DVal creation table: units and initial value, direction, optional
// limits (with their own units) and significant digits.
struct DValSpec {
  DVal SizingState::*value;
  const char* units;
  double initial;
  IOMode io;
  const char* minUnits;  // nullptr: no minimum
  double minValue;
  const char* maxUnits;  // nullptr: no maximum
  double maxValue;
  int digits;
};

const DValSpec kDValSpecs[] = {
    {&SizingState::DV_Tbase, "F", 60.0, IOMode::fIN, "C", 0.0, "C", 20.0, 5},
    {&SizingState::DV_Pbase, "psi", 14.696, IOMode::fIN, "psi", 8.0, "psi", 16.0, 6},
    {&SizingState::DV_Patm, "psi", 14.696, IOMode::fIN, "psi", 0.0, "psi", 16.0, 5},
    {&SizingState::DV_PgMin, "psi", 140.0, IOMode::fIN, "psi", 0.0, nullptr, 0, 5},
    {&SizingState::DV_PgMax, "psi", 340.0, IOMode::fIN, "psi", 0.0, nullptr, 0, 5},
    {&SizingState::DV_Pfmin, "psi", 0.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_Pfmax, "psi", 0.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_Tfmin, "F", 40.0, IOMode::fIN, "K", 4.215, nullptr, 0, 5},
    {&SizingState::DV_Tfmax, "F", 100.0, IOMode::fIN, "K", 4.215, nullptr, 0, 5},
    {&SizingState::DV_Qbmin, "ft3/min", 60.0, IOMode::fINOUT, "ft3/min", 0.0, nullptr, 0, 5},
    {&SizingState::DV_Qbmax, "ft3/min", 400.0, IOMode::fINOUT, "ft3/min", 0.0, nullptr, 0, 5},
    {&SizingState::DV_qvMin, "ft3/min", 1.0, IOMode::fINOUT, "ft3/min", 0.0, nullptr, 0, 5},
    {&SizingState::DV_qvMax, "ft3/min", 1.0, IOMode::fINOUT, "ft3/min", 0.0, nullptr, 0, 5},
    {&SizingState::DV_qmMin, "lbm/min", 1.0, IOMode::fINOUT, "lbm/min", 0.0, nullptr, 0, 5},
    {&SizingState::DV_qmMax, "lbm/min", 1.0, IOMode::fINOUT, "lbm/min", 0.0, nullptr, 0, 5},
    {&SizingState::DV_Tc, "K", 190.56, IOMode::fINOUT, "K", 4.215, nullptr, 0, 5},
    {&SizingState::DV_Pc, "pa", 4599000.0, IOMode::fINOUT, "pa", 1.0, nullptr, 0, 5},
    {&SizingState::DV_Pwork, "psi", 0.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    // The crosshair temperature takes the limit of the range it is set from.
    {&SizingState::DV_Tf, "F", 65.0, IOMode::fINOUT, "K", 4.215, nullptr, 0, 5},
    {&SizingState::DV_Pf, "psi", 1.0, IOMode::fINOUT, "psi", 0.0, nullptr, 0, 5},
    {&SizingState::DV_Qb, "ft3/min", 1.0, IOMode::fINOUT, "ft3/min", 0.0, nullptr, 0, 5},
    {&SizingState::DV_TubeID, "in", 2.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_Rhof, "lbm/ft3", 1.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_Rhob, "lbm/ft3", 0.045, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_Mr, "lbm/lbmole", 16.043, IOMode::fINOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_Md, "lbmole/ft3", 20.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_qv, "ft3/min", 1.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_qm, "lbm/s", 1.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_ppl, "inwc", 1.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 3},
    {&SizingState::DV_Vmin, "ft/s", 1.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_Vmax, "ft/s", 1.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_Vext, "ft/s", 1.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
    {&SizingState::DV_Vop, "ft/s", 1.0, IOMode::fOUT, nullptr, 0, nullptr, 0, 5},
};

void CreateValues(SizingState& s) {
  for (const DValSpec& spec : kDValSpecs) {
    DVal& dv = s.*spec.value;
    dv = uDVinit(spec.units, spec.initial, spec.io);
    if (spec.minUnits) uDVsetMinLimit(spec.minUnits, spec.minValue, dv);
    if (spec.maxUnits) uDVsetMaxLimit(spec.maxUnits, spec.maxValue, dv);
    uDVsetPrecision(spec.digits, dv);
  }
  s.RV_Gr = RVinit(0.6, IOMode::fINOUT);
  s.RV_pCO2 = RVinit(0.0, IOMode::fINOUT);
  s.RV_pN2 = RVinit(0.0, IOMode::fINOUT);
  s.RV_W = RVinit(0.0, IOMode::fINOUT);
  s.RV_Zf = RVinit(1.0, IOMode::fOUT);
  for (RVal* rv : {&s.RV_Gr, &s.RV_pCO2, &s.RV_pN2, &s.RV_W}) RVsetPrecision(5, *rv);
  RVsetToPercent(s.RV_pCO2);
  RVsetToPercent(s.RV_pN2);
  // The Fluids page refuses gravity outside 0.55 to 1.1, CO2 above 30 % and N2 above
  // 50 %, as its messages state; the values carry those limits so the refusal happens.
  RVsetMinLimit(0.55, s.RV_Gr);
  RVsetMaxLimit(1.1, s.RV_Gr);
  RVsetMinLimit(0.0, s.RV_pCO2);
  RVsetMinLimit(0.0, s.RV_pN2);
  RVsetMinLimit(0.011, s.RV_W);
  RVsetMaxLimit(0.3, s.RV_pCO2);
  RVsetMaxLimit(0.5, s.RV_pN2);
}

void SetDVal(DVal dv, const char* text, const char* units) {
  uDVsetValStrTempUnits(units, text, dv);
}

}  // namespace

SizingState& Job() { return State(); }

const std::array<NamedDVal, 33>& JobDVals() { return kDVals; }
const std::array<NamedRVal, 5>& JobRVals() { return kRVals; }

void InitSizing() {
  if (initialised) return;
  initialised = true;
  SizingState& s = State();
  CreateValues(s);
  InstallMethods(GergBaseZProc, GergFlowingZProc, ZMethod::GergDetailed);
  s.GasMix = NewMix(ZMethod::GergDetailed, 0, "");
  s.AirMix = NewMix(ZMethod::GergDetailed, 0, "");
  MixSetSlate(kAirSlate, s.AirMix);
  s.GenGas = GasNew(GasZMethod::ZPengR, 0, "");
  SetDefaultPrefs();
  NewJob();
}

void NewJob() {
  SizingState& s = State();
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
  BaseUpdate();
  GaugeToAbsolute();
  UpdateFluidProperties();
  // The new job's meter gets its inside diameter and working pressure, as a selected
  // meter does; otherwise the working pressure would read 0 until the first selection.
  MeterFollowUp();
  PointCalc();
}

// --- Accessors ---------------------------------------------------------------

cFluid GetFluid() { return State().fluid; }

void SetFluid(cFluid fluid) {
  SizingState& s = State();
  if (s.fluid == fluid) return;
  s.GraphStale = true;
  s.fluid = fluid;
  // Only the current fluid's object follows the base conditions: the one switched to
  // takes them now, or its base densities would belong to other base conditions.
  if (fluid <= cFluid::GasTcPc) BaseUpdate();
}

cMeter GetMeter() { return State().meter; }
void SetMeter(cMeter meter) { State().meter = meter; }

void SetMeterFamily(bool ultrasonic) {
  State().meter = ultrasonic ? kNoSonic : kNoMeter;
}

bool MeterIsSonic() { return IsSonic(State().meter); }

void SetMaterial(cPipeMaterial material, std::string_view text) {
  SizingState& s = State();
  s.material = material;
  s.cPipeMaterialStr = CutText(text, kFreeTextLen);
}

std::string MaterialText(bool qualified) {
  const SizingState& s = State();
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

cPipeSchedule GetSchedule() { return State().schedule; }

void SetSchedule(cPipeSchedule schedule) {
  SizingState& s = State();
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

std::string ScheduleText() { return ScheduleText(static_cast<int>(State().schedule)); }

void SetEndConnection(cEndConnections value, std::string_view text) {
  SizingState& s = State();
  s.endConnection = value;
  if (value == cEndConnections::other) s.cEndConnectionStr = CutText(text, kFreeTextLen);
}

std::string EndConnectionText(bool qualified) {
  const SizingState& s = State();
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

FlangeRating GetFlange() { return State().flange; }
void SetFlange(FlangeRating rating) { State().flange = rating; }

std::string FlangeText(int rating) {
  if (rating < 0 || rating >= static_cast<int>(kFlangeRatingTexts.size())) return "";
  return std::string(kFlangeRatingTexts[rating]);
}

std::string CRNText() {
  switch (State().crn) {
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

std::string ChoiceText() { return ChoiceText(State().choice); }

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

std::string GasName() {
  const SizingState& s = State();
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

ComponentPercentText ComponentPercentageText(int component) {
  const SizingState& s = State();
  double sum = MixSumFractions(FractionKind::raw, s.GasMix);
  double x = MixGetComponent(static_cast<Component>(component), FractionKind::raw, s.GasMix);
  return {LRtoStr(6, 10, x * 100.0), LRtoStr(6, 10, sum * 100.0)};
}

double ComponentPercentage(int component) {
  return 100.0 * MixGetComponent(static_cast<Component>(component), FractionKind::raw, State().GasMix);
}

bool ParseComponentPercentage(int component, std::string_view text) {
  // A text without a digit is not a number (tidying alone would read it as 0).
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  double value = 0.0;
  std::string tidy(text);
  TidyNumStr(false, tidy);
  if (!StrToReal(tidy, value)) return false;
  SizingState& s = State();
  Slate slate = MixGetSlate(s.GasMix);
  slate[static_cast<std::size_t>(component)] = value / 100.0;
  if (SlateIsAllZero(slate)) return false;  // no gas is left
  MixSetComponent(value / 100.0, static_cast<Component>(component), s.GasMix);
  s.GraphStale = true;
  return true;
}

void SetClientText(std::string& field, std::string_view text) { field = CutText(text, kClientTextLen); }
void SetNotes(std::string_view text) { State().Notes = CutText(text, kNotesLen); }

namespace {

// Characters other than blanks, tabs and line breaks (a UTF-8 character counts once).
std::size_t VisibleLength(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    return !continuation && c != '\t' && c != '\n' && c != '\r' && c != ' ';
  }));
}

}  // namespace

bool ClientDataOkay() {
  const SizingState& s = State();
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
