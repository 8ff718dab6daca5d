// The sizing job: one program-wide record holding the client data, the chosen fluid
// and meter, pipe and flange data, test flags, the operating ranges, the operating
// point and its results. The pages edit it, the engine computes into it, the sizing
// file stores it and the report prints it. Its accessors, the start-up of its values
// and gas objects, and NewJob live here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gas/generic_gas.h"
#include "gas/mixture.h"
#include "sizing/sizing_types.h"
#include "values/dval.h"
#include "values/rval.h"

namespace qv4 {

struct UPrefsRecord;

enum class cFluid : std::uint8_t { GasGCN, GasMF, GasAir, GasTcPc, StmDry, StmSat, spare1, spare2 };
inline constexpr std::array<std::string_view, 8> kFluidNames = {
    "GasGCN", "GasMF", "GasAir", "GasTcPc", "StmDry", "StmSat", "spare1", "spare2"};

enum class cChoice : std::uint8_t { notSelected, autoSelected, manualSelected };
inline constexpr std::array<std::string_view, 3> kChoiceNames = {"notSelected", "autoSelected",
                                                                 "manualSelected"};

// 0 invalid, 1 raised face (weld neck), 2 ring type joint, 3 pipe thread, 4 other.
enum class cEndConnections : std::uint8_t { invalid, raisedFace, ringTypeJoint, pipeThread, other };
inline constexpr std::array<std::string_view, 5> kEndConnectionNames = {
    "invalid", "raisedFace", "ringTypeJoint", "pipeThread", "other"};

enum class FlowRegime : std::uint8_t {
  NoVelocity, LowVelocity, NormalVelocity, HighVelocity, WreckVelocity, LowDensity
};
inline constexpr std::array<std::string_view, 6> kFlowRegimeNames = {
    "NoVelocity", "LowVelocity", "NormalVelocity", "HighVelocity", "WreckVelocity", "LowDensity"};

// Capacities of the job's free texts (characters).
inline constexpr std::size_t kClientTextLen = 63;
inline constexpr std::size_t kFreeTextLen = 63;
inline constexpr std::size_t kNotesLen = 5000;
inline constexpr std::size_t kResultTextLen = 20;

// The meter of a new job: Korvel T13, 1 inch.
inline constexpr cMeter kNewJobMeter{8};

// The fields of a job. SizingState adds what makes a copy of a job a whole job.
struct SizingFields {
  // Client strings.
  std::string strEndUsr, strlocatn, strEPC, strJobRef, strTagNum, strQuote, strContact;

  cFluid fluid = cFluid::GasMF;
  cChoice choice = cChoice::notSelected;
  cMeter meter = kNewJobMeter;
  cPipeMaterial material = cPipeMaterial::CbSteel;
  cPipeSchedule schedule = cPipeSchedule::Sch40;
  cEndConnections endConnection = cEndConnections::raisedFace;
  CRN crn = CRN::ASMEnone;
  FlangeRating flange = FlangeRating::Ansi300;

  std::string cPipeMaterialStr;
  std::string cEndConnectionStr;
  std::string Notes;

  // Test and certification flags: a new job sets all but Mcerts, which it keeps (off at start-up).
  bool Hydro{}, Xray{}, HardTest{}, PWHT{}, NACE{}, Fcal{}, Mcerts{};
  std::uint32_t Revision = 0;
  std::string FreqStr, RPMstr;

  Mix GasMix{};
  Mix AirMix{};
  GGas GenGas{};

  bool GraphStale = true;

  // Dimensioned values, in the order of the DVALS section (DV_Pwork is not stored).
  DVal DV_Tbase{}, DV_Pbase{}, DV_Patm{}, DV_PgMin{}, DV_PgMax{}, DV_Pfmin{}, DV_Pfmax{},
      DV_Tfmin{}, DV_Tfmax{}, DV_Qbmin{}, DV_Qbmax{}, DV_qvMin{}, DV_qvMax{}, DV_qmMin{},
      DV_qmMax{}, DV_Tc{}, DV_Pc{}, DV_Pwork{}, DV_Tf{}, DV_Pf{}, DV_Qb{}, DV_TubeID{},
      DV_Rhof{}, DV_Rhob{}, DV_Mr{}, DV_Md{}, DV_qv{}, DV_qm{}, DV_ppl{}, DV_Vmin{}, DV_Vmax{},
      DV_Vext{}, DV_Vop{};

  RVal RV_Gr{}, RV_pCO2{}, RV_pN2{}, RV_W{}, RV_Zf{};
};

// A sizing job. It owns its values and gases: a copy is a whole, independent job with
// values and gases of its own (two copies may be computed on two threads), and an
// assignment copies the contents of the other job's values and gases into this job's
// own, whose handles stay what they were. A job made with SizingState() has no values
// yet (CreateJobState gives them).
struct SizingState : SizingFields {
  SizingState() = default;
  SizingState(const SizingState& other);
  SizingState(SizingState&& other) noexcept;
  SizingState& operator=(const SizingState& other);
  SizingState& operator=(SizingState&& other) noexcept;
  ~SizingState();
};

// The one job of the program. InitSizing must have run.
SizingState& Job();

// Start-up of the program's job: installs GERG-2008, fills UPrefs with its defaults and
// creates the job (CreateJob). Runs once; later calls do nothing.
void InitSizing();

// Gives a job made with SizingState() its values (with their units, limits and digits),
// its two mixtures and its generic gas, and makes it a new job. InitSizing must have run.
void CreateJob(SizingState& s);
// A new job of its own (InitSizing must have run).
SizingState NewSizingJob();

// Resets the job to the defaults of a new job.
void NewJob(SizingState& s);

// --- Accessors ---------------------------------------------------------------

cFluid GetFluid(const SizingState& s);
void SetFluid(SizingState& s, cFluid fluid);  // a different value sets GraphStale

cMeter GetMeter(const SizingState& s);
void SetMeter(SizingState& s, cMeter meter);
// The meter becomes the family's placeholder: "No sonic" when ultrasonic, else
// "No meter".
void SetMeterFamily(SizingState& s, bool ultrasonic);
bool MeterIsSonic(const SizingState& s);

void SetMaterial(SizingState& s, cPipeMaterial material, std::string_view text);
std::string MaterialText(const SizingState& s, bool qualified);

cPipeSchedule GetSchedule(const SizingState& s);
void SetSchedule(SizingState& s, cPipeSchedule schedule);  // a different value sets GraphStale
std::string ScheduleText(int schedule);
std::string ScheduleText(const SizingState& s);

void SetEndConnection(SizingState& s, cEndConnections value, std::string_view text);
std::string EndConnectionText(const SizingState& s, bool qualified);

FlangeRating GetFlange(const SizingState& s);
void SetFlange(SizingState& s, FlangeRating rating);
std::string FlangeText(int rating);

std::string CRNText(const SizingState& s);
std::string ChoiceText(const SizingState& s);
std::string ChoiceText(cChoice choice);

void IncludeMeter(int meter);
void ExcludeMeter(int meter);
bool MeterIncluded(int meter);
bool MeterIncluded(const UPrefsRecord& prefs, int meter);  // in prefs rather than the user's

std::string GasName(const SizingState& s);

// Component percentages of GasMix: mole fraction of component i times 100 and the
// sum of all fractions times 100, each 6 decimals in 10 characters.
struct ComponentPercentText {
  std::string value;
  std::string sum;
};
ComponentPercentText ComponentPercentageText(const SizingState& s, int component);
// The mole fraction of component i of GasMix times 100.
double ComponentPercentage(const SizingState& s, int component);
// Reads the text as a percentage of component i; false (nothing changed) when the
// text does not read as a number, or when it would leave every fraction 0.
bool ParseComponentPercentage(SizingState& s, int component, std::string_view text);

// Stores a text into a job field, cut to the capacity.
void SetClientText(std::string& field, std::string_view text);
void SetNotes(SizingState& s, std::string_view text);

bool ClientDataOkay(const SizingState& s);
bool UserNameSet();

}  // namespace qv4
