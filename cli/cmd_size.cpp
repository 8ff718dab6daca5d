// qv4cli size / candidates: sizing without a window, on the same engine as the
// program. A new job is started as the program starts one (preference defaults),
// the options are applied in the order given, as the pages apply their entries,
// then the selection action, the range check, and the Details page's results.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/entry_text.h"
#include "cli/job_entries.h"
#include "cli/job_files.h"
#include "gas/analysis.h"
#include "gas/components.h"
#include "gas/mixture.h"
#include "sizing/candidates.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/job_entry.h"
#include "sizing/job_values.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "sizing/range_check.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "values/entry.h"
#include "values/numtext.h"
#include "values/text.h"

namespace qv4::cli {

namespace {

using Json = nlohmann::ordered_json;

// --- Small text helpers ---------------------------------------------------------

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Index of a name in an enumeration's name list (case ignored), or -1.
template <std::size_t N>
int IndexInNameList(const std::array<std::string_view, N>& list, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (SameIgnoringCase(list[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// --- Entries as the pages make them ---------------------------------------------

void SetByName(const std::string& assignment) {
  const auto eq = assignment.find('=');
  if (eq == std::string::npos) throw BadInput("--set needs NAME=TEXT, got " + QuotedText(assignment));
  const std::string name = Trim(assignment.substr(0, eq));
  const std::string text = assignment.substr(eq + 1);
  SizingState& s = Job();

  const JobValueRow* dvEntry = nullptr;
  for (bool exact : {true, false}) {
    for (const JobValueRow& entry : kJobDValRows) {
      const std::string_view short_name = entry.symbol.substr(3);
      if (exact ? short_name == name : SameIgnoringCase(short_name, name)) dvEntry = &entry;
    }
    if (dvEntry) break;
  }
  if (dvEntry) {
    const std::string symbol(dvEntry->symbol);
    const DVal dv = s.*dvEntry->dval;
    if (uDVgetRecord(dv).io == IOMode::fOUT) throw BadInput(symbol + " is not an input");
    EnterDVal(symbol.c_str(), dvEntry->dval, text);
    return;
  }
  for (bool exact : {true, false}) {
    for (const JobValueRow& entry : kJobRValRows) {
      const std::string_view short_name = entry.symbol.substr(3);
      if (!(exact ? short_name == name : SameIgnoringCase(short_name, name))) continue;
      const std::string symbol(entry.symbol);
      if (RVcheck(s.*entry.rval) == IOMode::fOUT) throw BadInput(symbol + " is not an input");
      EnterRVal(symbol.c_str(), entry.rval, text, FluidsPageWarning(symbol.c_str()));
      return;
    }
  }
  throw BadInput("--set: no input value named " + QuotedText(name));
}

void SetFluidByName(const std::string& text) {
  const int fluid = IndexInNameList(kFluidNames, Trim(text));
  if (fluid < 0 || fluid > static_cast<int>(cFluid::GasTcPc)) {
    throw BadInput("--fluid: " + QuotedText(text) + " is not one of GasGCN, GasMF, GasAir, GasTcPc");
  }
  SetFluid(Job(), static_cast<cFluid>(fluid));
}

// The slate given here replaces the whole composition, as the Fluids page stores it:
// each fraction as given, without normalising.
void SetSlateText(const std::string& text) { EnterComposition(Job(), ReadSlateOption(text)); }

std::vector<int> MeterList(const std::string& text, const std::string& option) {
  std::vector<int> meters;
  for (const std::string& item : SplitList(text)) meters.push_back(ReadWholeNumber(item, 0, MeterValue(kLastMeter), option));
  return meters;
}

void SelectMeterByNumber(const std::string& text) {
  SelectMeter(Job(), static_cast<cMeter>(ReadWholeNumber(text, 0, MeterValue(kLastMeter), "--meter")));
}

void ExcludeMeters(const std::string& text) {
  for (int m : MeterList(text, "--exclude")) ExcludeMeter(m);
}

void IncludeMeters(const std::string& text) {
  for (int m : MeterList(text, "--include")) IncludeMeter(m);
}

// --- The job as the options describe it -------------------------------------------

struct Request {
  bool json = false;
  std::string endConnectionText;
  std::string plusSplitText;
  FileOptions files;
};

void SetFamily(const std::string& value) {
  const std::string family = Trim(value);
  if (SameIgnoringCase(family, "turbine")) {
    SetMeterFamily(Job(), false);
  } else if (SameIgnoringCase(family, "ultrasonic")) {
    SetMeterFamily(Job(), true);
  } else {
    throw BadInput("--family: " + QuotedText(value) + " is not turbine or ultrasonic");
  }
}

void SetMaterialByName(const std::string& value) {
  const int material = IndexInNameList(kPipeMaterialNames, Trim(value));
  if (material < 0) throw BadInput("--material: unknown material " + QuotedText(value));
  SetMaterial(Job(), static_cast<cPipeMaterial>(material), Trim(value));
}

void SetScheduleByName(const std::string& value) {
  const int schedule = IndexInNameList(kPipeScheduleNames, Trim(value));
  if (schedule < 0) throw BadInput("--schedule: unknown schedule " + QuotedText(value));
  SetSchedule(Job(), static_cast<cPipeSchedule>(schedule));
}

void SetFlangeByName(const std::string& value) {
  for (int i = 0; i < 10; ++i) {
    if (SameIgnoringCase(FlangeText(i), Trim(value))) {
      SetFlange(Job(), static_cast<FlangeRating>(i));
      return;
    }
  }
  throw BadInput("--flange: unknown flange class " + QuotedText(value));
}

void SetCrnByName(const std::string& value) {
  const int crn = IndexInNameList(kCrnNames, Trim(value));
  if (crn < 0) throw BadInput("--crn: unknown approval " + QuotedText(value));
  Job().crn = static_cast<CRN>(crn);
}

void SetRangeAlerts(const std::string& value) {
  const std::string v = Trim(value);
  if (SameIgnoringCase(v, "on")) {
    UPrefs().RangeAlerts = true;
  } else if (SameIgnoringCase(v, "off")) {
    UPrefs().RangeAlerts = false;
  } else {
    throw BadInput("--range-alerts: " + QuotedText(value) + " is not on or off");
  }
}

// An option that changes the job: its name, its help, and what it does with one value.
// The options are applied in the order the user gave them, as the pages apply entries.
struct JobOption {
  const char* name;
  const char* help;
  void (*apply)(const std::string& value, const Request& request);
};

// An option whose action needs only its value.
template <void (*Action)(const std::string&)>
void ValueOnly(const std::string& value, const Request&) {
  Action(value);
}

// --analysis FILE: a laboratory analysis as the natural gas's composition (mole
// fractions); its C6+ goes by --c6-split when given.
void SetAnalysisFile(const std::string& path, const Request& request) {
  PlusSplit split = kHexanesPlusSplit;
  if (!request.plusSplitText.empty()) {
    std::string problem;
    const std::optional<PlusSplit> read = ReadPlusSplit(request.plusSplitText, &problem);
    if (!read) throw BadInput("--c6-split: " + problem);
    split = *read;
  }
  const AnalysisRead analysis = ReadAnalysisFile(path, split);
  if (!analysis.ok) throw BadInput("--analysis: " + analysis.problem);
  EnterAnalysis(Job(), analysis.slate);
}

void SetEndConnectionByNumber(const std::string& value, const Request& request) {
  SetEndConnection(Job(), static_cast<cEndConnections>(ReadWholeNumber(value, 1, 4, "--end-connection")),
                   request.endConnectionText);
}

const JobOption kJobOptions[] = {
    {"--fluid", "GasGCN, GasMF, GasAir or GasTcPc", ValueOnly<SetFluidByName>},
    {"--slate", "natural-gas composition, SYM=X,... (mole fractions)", ValueOnly<SetSlateText>},
    {"--analysis", "natural gas by mole fractions from a laboratory analysis file (CSV, TSV or text)",
     SetAnalysisFile},
    {"--gcn", "gravity, %CO2, %N2 of natural gas: GR,CO2PCT,N2PCT", ValueOnly<SetGcnText>},
    {"--generic", "generic gas, chosen as the fluid: TC,PC,OMEGA,MR (unit texts allowed)", ValueOnly<SetGenericText>},
    {"--set", "NAME=TEXT for an input value, e.g. Qbmax=400 ft3/min", ValueOnly<SetByName>},
    {"--family", "turbine or ultrasonic", ValueOnly<SetFamily>},
    {"--meter", "meter model 0-38, chosen by hand", ValueOnly<SelectMeterByNumber>},
    {"--exclude", "meters the selection may not use: N[,N...]", ValueOnly<ExcludeMeters>},
    {"--include", "meters the selection may use: N[,N...]", ValueOnly<IncludeMeters>},
    {"--material", "pipe material identifier, e.g. SS316US", ValueOnly<SetMaterialByName>},
    {"--schedule", "pipe schedule identifier, e.g. Sch80", ValueOnly<SetScheduleByName>},
    {"--flange", "flange class, e.g. \"ANSI 600\"", ValueOnly<SetFlangeByName>},
    {"--end-connection", "1 raised face, 2 ring type joint, 3 pipe thread, 4 other", SetEndConnectionByNumber},
    {"--crn", "ASMEnone, ASMEb311, ASMEb313 or ASMEother", ValueOnly<SetCrnByName>},
    {"--range-alerts", "on or off", ValueOnly<SetRangeAlerts>},
};

void AddJobOptions(CLI::App& sub, Request& request) {
  for (const JobOption& option : kJobOptions)
    sub.add_option(option.name, option.help)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  sub.add_option("--end-connection-text", request.endConnectionText, "text of end connection 4");
  sub.add_option("--c6-split", request.plusSplitText,
                 "shares of an analysis's C6+ given to nC6,nC7,nC8 (default 47.466,35.34,17.194)");
  sub.add_flag("--json", request.json, "write JSON");
}

void StartJob(const CLI::App& sub, const Request& request) {
  InitSizing();
  ReadJobFiles(request.files);
  std::map<const CLI::Option*, std::size_t> used;
  for (const CLI::Option* opt : sub.parse_order()) {
    const std::string name = "--" + opt->get_single_name();
    const auto* option = std::find_if(std::begin(kJobOptions), std::end(kJobOptions),
                                      [&name](const JobOption& o) { return name == o.name; });
    if (option == std::end(kJobOptions)) continue;
    const std::size_t index = used[opt]++;
    if (index < opt->results().size()) option->apply(opt->results()[index], request);
  }
}

// --- Output ----------------------------------------------------------------------

// Writes JSON with every real as a 17-significant-digit number (null when not finite).
void WriteJson(std::ostream& out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: {
      out << '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out << ',';
        first = false;
        out << Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) << ':';
        WriteJson(out, item);
      }
      out << '}';
      break;
    }
    case Json::value_t::array: {
      out << '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out << ',';
        first = false;
        WriteJson(out, item);
      }
      out << ']';
      break;
    }
    case Json::value_t::number_float: {
      const double x = value.get<double>();
      if (!std::isfinite(x)) {
        out << "null";
      } else {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", x);
        out << buffer;
      }
      break;
    }
    default:
      out << value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

// The findings of a check as JSON: all their texts ("warnings"), their short words
// ("checks"), and each with whether it fails.
void AddFindingsJson(Json& out, const RangeVerdict& verdict) {
  Json warnings = Json::array(), checks = Json::array(), findings = Json::array();
  for (const RangeFinding& finding : verdict.findings) {
    warnings.push_back(finding.text);
    checks.push_back(finding.word);
    findings.push_back(Json{{"check", finding.word}, {"text", finding.text}, {"fails", finding.fails}});
  }
  out["range_ok"] = verdict.Passed();
  out["warnings"] = warnings;
  out["checks"] = checks;
  out["findings"] = findings;
}

std::string NameText(cMeter m) { return std::string(GetMeterSpec(m).name); }
std::string SizeText(cMeter m) { return std::string(GetMeterSpec(m).size); }

struct SizeResult {
  bool autoFound = true;  // --auto found a meter (true when not asked)
  RangeVerdict verdict;
  std::string regimeText;
  std::string positionText;
  FlowRegime regime = FlowRegime::NoVelocity;
};

Json DValJson(DVal dv) {
  return Json{{"mks", uDVgetMKS(dv)},
              {"text", uDVgetValStr(dv)},
              {"units", uDVgetUnits(dv)},
              {"valid", uDVgetRecord(dv).valid}};
}

Json SizeJson(const SizeResult& r) {
  SizingState& s = Job();
  Json dvals = Json::object();
  for (const JobValueRow& entry : kJobDValRows) dvals[std::string(entry.symbol)] = DValJson(s.*entry.dval);
  Json rvals = Json::object();
  for (const JobValueRow& entry : kJobRValRows) {
    const RVal rv = s.*entry.rval;
    rvals[std::string(entry.symbol)] = Json{{"value", RVgetLReal(rv)}, {"text", RVgetValStr(rv)}, {"valid", RVgetRecord(rv).valid}};
  }
  Json capacity = Json::array();
  for (const auto& row : CapacityCells(Job())) capacity.push_back(Json{row[0], row[1], row[2]});
  const int regime = static_cast<int>(r.regime);
  std::string regimeName;
  regimeName = std::string(kFlowRegimeNames[regime]);
  Json out{{"meter", static_cast<int>(s.meter)},
            {"auto_found", r.autoFound},
            {"meter_name", NameText(s.meter)},
            {"meter_size", SizeText(s.meter)},
            {"choice", ChoiceText(Job())},
            {"regime", regimeName},
              {"position_text", r.positionText},
              {"regime_text", r.regimeText},
              {"dvals", dvals},
              {"rvals", rvals},
              {"freq", s.FreqStr},
              {"rpm", s.RPMstr},
              {"capacity", capacity}};
  AddFindingsJson(out, r.verdict);
  return out;
}

std::string Shown(DVal dv) { return uDVgetValStr(dv) + " " + uDVgetUnits(dv); }

// "Range check: passed", or the verdict with every finding below it.
void WriteVerdictText(std::ostream& out, const RangeVerdict& verdict) {
  out << "Range check: " << verdict.Summary() << "\n";
  for (const RangeFinding& finding : verdict.findings) {
    std::string text = Trim(finding.text);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
      text.replace(at, 2, "\n   ");
    out << "  " << (finding.fails ? "" : "(caution) ") << text << "\n";
  }
}

void WriteSizeText(std::ostream& out, const SizeResult& r) {
  SizingState& s = Job();
  out << "Meter:    " << static_cast<int>(s.meter) << "  " << NameText(s.meter) << SizeText(s.meter)
      << "\n";
  out << "Choice:   " << ChoiceText(Job()) << "\n";
  if (!r.autoFound) out << "Auto select: no included meter of this family covers the worst-case flow\n";
  WriteVerdictText(out, r.verdict);
  auto row = [&out](const std::string& label, const std::string& value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "  %-22s ", label.c_str());
    out << buffer << value << "\n";
  };
  // The results at the crosshair, as the Details page groups them.
  const bool placeholder = IsPlaceholder(s.meter);
  for (const auto& [group, heading] : {std::pair{ResultGroup::Crosshair, "Crosshair:"},
                                       std::pair{ResultGroup::Gas, "Gas properties at crosshair:"}}) {
    out << heading << "\n";
    for (const JobValueRow* result : ResultsOf(group)) {
      const ShownValue shown = ShowValue(s, *result);
      const std::string text = shown.units.empty() ? shown.value : shown.value + " " + shown.units;
      row(std::string(result->caption), placeholder && result->needsMeter ? std::string("--") : text);
    }
  }
  out << "Meter info:\n";
  row("Model", NameText(s.meter));
  if (GetMeterSpec(s.meter).IsSonic == 0) {
    row("Pressure drop", Shown(s.DV_ppl));
    row("Frequency", Trim(s.FreqStr) + " Hz");
    row("Entrance velocity", Shown(s.DV_Vop));
    row("Rotor speed", Trim(s.RPMstr) + " RPM");
  } else {
    row("Velocity at cross hair", Shown(s.DV_Vop));
    row("at min range", Shown(s.DV_Vmin));
    row("at max range", Shown(s.DV_Vmax));
    row("at ext'd range", Shown(s.DV_Vext));
  }
  out << "Alerts:\n  " << r.positionText << "\n  " << Trim(r.regimeText) << "\n";
  const std::string flowUnit = uDVgetUnits(s.DV_Qb);
  const std::string pressureUnit = uDVgetUnits(s.DV_PgMax);
  const std::string captions[4] = {
      "std " + flowUnit + " at " + Trim(uDVgetValStr(s.DV_PgMax)) + " " + pressureUnit + " gauge,",
      "std " + flowUnit + " at " + Trim(uDVgetValStr(s.DV_PgMin)) + " " + pressureUnit + " gauge,",
      "std " + flowUnit + " at " + Trim(uDVgetValStr(s.DV_Pbase)) + " " + uDVgetUnits(s.DV_Pbase) +
          " absolute",
      "actual " + flowUnit};
  out << "Meter specifications:     Minimum    Maximum    Extended\n";
  const CapacityTable cells = CapacityCells(Job());
  for (int r2 = 0; r2 < 4; ++r2) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "  %10s %10s %10s  %s\n", Trim(cells[r2][0]).c_str(),
                  Trim(cells[r2][1]).c_str(), Trim(cells[r2][2]).c_str(), captions[r2].c_str());
    out << buffer;
  }
}

void RunSize(const CLI::App& sub, const Request& request, int action) {
  StartJob(sub, request);
  if (action != 0 && !SizeEnabled(Job())) {
    throw BadInput("sizing is not possible with these inputs (check the fluid and the ranges)");
  }
  SizeResult r;
  if (action == 1) r.autoFound = AutoSize(Job());
  if (action == 2) BiggerSize(Job());
  if (action == 3) SmallerSize(Job());
  // Without a selection, the meter's inside diameter and working pressure follow the
  // options given after it (a flange class, a temperature).
  if (action == 0) MeterFollowUp(Job());
  // As the Details page shows it: the point is computed for the current meter.
  PointCalc(Job());
  r.verdict = JobVerdict(Job());
  PointTexts(Job(), r.regimeText, r.positionText);
  r.regime = ClassifyPoint(Job(), Job().meter, uDVgetMKS(Job().DV_Qb), uDVgetMKS(Job().DV_Pf),
                           uDVgetMKS(Job().DV_Tf));
  if (request.json) {
    WriteJson(std::cout, SizeJson(r));
    std::cout << "\n";
  } else {
    WriteSizeText(std::cout, r);
  }
  WriteJobFiles(request.files);
}

Json CandidateJson(const CandidateRow& row, double worst) {
  Json out{{"meter", static_cast<int>(row.meter)},
           {"name", row.name},
           {"size", row.size},
           {"min_flow", row.minFlow},
           {"max_flow", row.maxFlow},
           {"ext_flow", row.extFlow},
           {"worst_flow", worst},
           {"velocity", row.velocity},
           {"pressure_drop", row.sonic ? Json() : Json(row.pressureDrop)},
           {"min_flow_velocity", row.sonic ? Json(row.minFlowVelocity) : Json()},
           {"working_pressure", row.workingPressureValid ? Json(row.workingPressure) : Json()},
           {"share", row.share}};
  AddFindingsJson(out, row.check);
  return out;
}

// "ok", "ok (extended range)" or the failed checks' words.
std::string CandidateVerdictText(const CandidateRow& row) {
  if (!row.Passes()) return row.Verdict();
  const std::string cautions = row.check.Words(false);
  return cautions.empty() ? "ok" : "ok (" + cautions + ")";
}

void WriteCandidatesText(std::ostream& out, const CandidateTable& table) {
  const SizingState& s = Job();
  const bool sonic = MeterIsSonic(Job());
  out << "Maximum actual flow: " << uDVshowMKS(table.worstFlow, s.DV_qv, 2) << " " << uDVgetUnits(s.DV_qv) << "\n";
  out << "Minimum actual flow: " << uDVshowMKS(table.leastFlow, s.DV_qv, 2) << " " << uDVgetUnits(s.DV_qv) << "\n";
  char buffer[320];
  const std::string flowUnit = uDVgetUnits(s.DV_qv);
  const std::string fourth = sonic ? "v min " + uDVgetUnits(s.DV_Vop) : "dP " + uDVgetUnits(s.DV_ppl);
  std::snprintf(buffer, sizeof buffer, "%5s  %-20s %-13s %12s %12s %12s %12s %12s %12s %6s  %s\n", "meter", "name",
                "size", ("min " + flowUnit).c_str(), ("max " + flowUnit).c_str(), ("ext " + flowUnit).c_str(),
                ("v " + uDVgetUnits(s.DV_Vop)).c_str(), fourth.c_str(), ("Pwork " + uDVgetUnits(s.DV_Pwork)).c_str(),
                "use %", "verdict");
  out << buffer;
  for (const CandidateRow& row : table.rows) {
    char share[24] = "--";
    if (std::isfinite(row.share)) std::snprintf(share, sizeof share, "%.0f", row.share * 100.0);
    const std::string last = sonic ? uDVshowMKS(row.minFlowVelocity, s.DV_Vop, 2) : uDVshowMKS(row.pressureDrop, s.DV_ppl, 2);
    std::snprintf(buffer, sizeof buffer, "%5d  %-20s %-13s %12s %12s %12s %12s %12s %12s %6s  %s\n",
                  static_cast<int>(row.meter), row.name.c_str(), Trim(row.size).c_str(),
                  uDVshowMKS(row.minFlow, s.DV_qv, 2).c_str(), uDVshowMKS(row.maxFlow, s.DV_qv, 2).c_str(),
                  uDVshowMKS(row.extFlow, s.DV_qv, 2).c_str(), uDVshowMKS(row.velocity, s.DV_Vop, 2).c_str(), last.c_str(),
                  row.workingPressureValid ? uDVshowMKS(row.workingPressure, s.DV_Pwork, 1).c_str() : "--",
                  share, CandidateVerdictText(row).c_str());
    out << buffer;
  }
}

void RunCandidates(const CLI::App& sub, const Request& request) {
  StartJob(sub, request);
  UpdateFluidProperties(Job());
  const CandidateTable table = EvaluateCandidates(Job(), UPrefs());
  // The files asked for describe the job with its meter's follow-up and point computed.
  MeterFollowUp(Job());
  PointCalc(Job());
  if (request.json) {
    Json rows = Json::array();
    for (const CandidateRow& row : table.rows) rows.push_back(CandidateJson(row, table.worstFlow));
    WriteJson(std::cout, rows);
    std::cout << "\n";
  } else {
    WriteCandidatesText(std::cout, table);
  }
  WriteJobFiles(request.files);
}

CommandRegistrar size_registrar([](CLI::App& app) {
  auto* sub = app.add_subcommand("size", "size a meter for a job given by options");
  auto request = std::make_shared<Request>();
  AddJobOptions(*sub, *request);
  AddFileOptions(*sub, request->files);
  CLI::Option* autoFlag = sub->add_flag("--auto")->description("choose the meter automatically");
  CLI::Option* biggerFlag = sub->add_flag("--bigger")->description("step to the next bigger included meter");
  CLI::Option* smallerFlag = sub->add_flag("--smaller")->description("step to the next smaller included meter");
  autoFlag->excludes(biggerFlag)->excludes(smallerFlag);
  biggerFlag->excludes(smallerFlag);
  sub->callback([sub, request, autoFlag, biggerFlag, smallerFlag] {
    const int action = autoFlag->count() ? 1 : biggerFlag->count() ? 2 : smallerFlag->count() ? 3 : 0;
    RunSize(*sub, *request, action);
  });
});

CommandRegistrar candidates_registrar([](CLI::App& app) {
  auto* sub = app.add_subcommand("candidates", "every included meter of the current family, checked");
  auto request = std::make_shared<Request>();
  AddJobOptions(*sub, *request);
  AddFileOptions(*sub, request->files);
  sub->callback([sub, request] { RunCandidates(*sub, *request); });
});

}  // namespace

}  // namespace qv4::cli
