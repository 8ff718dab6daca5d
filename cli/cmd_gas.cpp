// qv4cli gas: one gas at one flowing point through the mixture engine, as the sizing
// engine computes it (GERG-2008 for natural gas and air, Peng-Robinson for a generic gas).
// The gas options are read as qv4cli size reads them (cli/job_entries.h), into a new
// job: the same checks and the same messages.
#include <cmath>
#include <cstdio>
#include <limits>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/entry_text.h"
#include "cli/job_entries.h"
#include "gas/components.h"
#include "gas/generic_gas.h"
#include "gas/gerg2008.h"
#include "gas/gross.h"
#include "gas/mix_engine.h"
#include "gas/zmethods.h"
#include "sizing/sizing_state.h"

namespace qv4::cli {
namespace {

// Base conditions of code 0 (60 F, 14.73 psia).
constexpr double kDefaultTbase = 288.7055555555556;
constexpr double kDefaultPbase = 101559.77492836994;

// The options as typed: the numbers are read by Compute.
struct Options {
  std::optional<std::string> slate, gcn, generic;
  bool air = false, json = false;
  std::string t, p;
  std::optional<std::string> tbase, pbase;
};

// The point and the gas data read from the options, in MKS.
struct Point {
  double t = 0.0, p = 0.0, tbase = kDefaultTbase, pbase = kDefaultPbase;
};

// One block of results: tag and MKS value, in tag order.
struct Block {
  std::string name;
  std::vector<std::pair<PropTag, double>> values;
};

struct Result {
  std::string fluid, method;
  std::vector<Block> blocks;
  Omens omens = 0;
  std::string omensText;
};

const EntryRange kAbove0{0.0, std::numeric_limits<double>::infinity(), true};

// A temperature, pressure or molar mass above 0: a number in its MKS unit (K, Pa,
// kg/kmol), or a number and a unit ("60 F", "50 bar").
double Positive(std::string_view text, std::string_view units, const std::string& what) {
  return ReadValueText(text, units, "gas: " + what, kAbove0);
}

Block MixBlock(const char* name, int first, int last, GasValue (*reader)(PropTag, Mix), Mix mix) {
  Block block{name, {}};
  for (int t = first; t <= last; ++t) block.values.push_back({PropTag(t), reader(PropTag(t), mix).value});
  return block;
}

Result MixtureResult(const Point& o, const std::string& fluid, const Slate& slate, bool estimated) {
  InstallMethods(GergBaseZProc, GergFlowingZProc, ZMethod::GergDetailed);
  const Mix mix = NewMix(ZMethod::GergDetailed, 0, fluid);
  MixSetSlate(slate, mix);
  MixSetTbase(o.tbase, mix);
  MixSetPbase(o.pbase, mix);
  if (estimated) MixUpdate(mix);
  Result r{fluid, MixGetZmethodText(mix), {}, 0, {}};
  r.blocks.push_back(MixBlock("ideal", 0, 7, MixGetIdeal, mix));
  r.blocks.push_back(MixBlock("base", 17, 23, MixGetBase, mix));
  r.blocks.push_back(MixBlock("normal", 17, 23, MixGetNormal, mix));
  Block flowing{"flowing", {}};
  for (int t = 17; t <= 23; ++t) flowing.values.push_back({PropTag(t), MixGetFlowing(PropTag(t), o.p, o.t, mix).value});
  r.blocks.push_back(flowing);
  r.blocks.push_back(MixBlock("heat", 19, 36, MixGetHeat, mix));
  r.blocks.push_back(MixBlock("gross", 42, 50, MixGetGross, mix));
  r.omens = MixGetFlowing(PropTag::Z, o.p, o.t, mix).omens;
  r.omensText = MixOmensText(r.omens);
  KillMix(mix);
  return r;
}

Result GenericResult(const Point& o, const std::string& text) {
  SetGenericText(text);
  const SizingState& s = Job();
  const double v[] = {uDVgetMKS(s.DV_Tc), uDVgetMKS(s.DV_Pc), RVgetLReal(s.RV_W), uDVgetMKS(s.DV_Mr)};
  const GGas gas = GasNew(GasZMethod::ZPengR, 0, "generic gas");
  GasSetIdeal(v[0], PropTag::Tc, gas);
  GasSetIdeal(v[1], PropTag::Pc, gas);
  GasSetIdeal(v[2], PropTag::cW, gas);
  GasSetIdeal(v[3], PropTag::Mr, gas);
  GasSetTbase(o.tbase, gas);
  GasSetPbase(o.pbase, gas);
  GasUpdate(gas);
  // The update's warnings (base conditions outside the air correlation) are kept beside
  // the flowing evaluation's, which clears bit 0 when it converges.
  const Omens updateOmens = GasGetOmens(gas).omens;
  Result r{"generic gas", GasGetZmethodText(gas), {}, 0, {}};
  Block ideal{"ideal", {}}, base{"base", {}}, normal{"normal", {}}, flowing{"flowing", {}};
  for (int t = 0; t <= 7; ++t) ideal.values.push_back({PropTag(t), GasGetIdeal(PropTag(t), gas)});
  for (int t = 17; t <= 23; ++t) {
    base.values.push_back({PropTag(t), GasGetBase(PropTag(t), gas)});
    normal.values.push_back({PropTag(t), GasData(gas)->normal[t - 17]});
    flowing.values.push_back({PropTag(t), GetGasFlowing(PropTag(t), o.p, o.t, gas)});
  }
  r.blocks = {ideal, base, normal, flowing};
  r.omens = updateOmens | GasGetOmens(gas).omens;
  r.omensText = GasOmensText(r.omens);
  GasKill(gas);
  return r;
}

Result Compute(const Options& options) {
  Point o;
  o.t = Positive(options.t, "K", "--T");
  o.p = Positive(options.p, "pa", "--P");
  if (options.tbase) o.tbase = Positive(*options.tbase, "K", "--tbase");
  if (options.pbase) o.pbase = Positive(*options.pbase, "pa", "--pbase");
  InitSizing();  // the job whose fields read the gas options
  if (options.generic) return GenericResult(o, *options.generic);
  // A mixture's update needs base conditions inside the air correlation's range.
  if (o.tbase < kAirTmin || o.tbase > kAirTmax || o.pbase < kAirPmin || o.pbase > kAirPmax)
    throw BadInput("gas: base conditions must lie within 273.15-298.15 K and 71705.475849-110316.11669 Pa");
  if (options.air) return MixtureResult(o, "air", kAirSlate, false);
  if (options.gcn) {
    SetGcnText(*options.gcn);
    const SizingState& s = Job();
    Slate slate;
    EstimateSlate(slate, RVgetLReal(s.RV_pN2), RVgetLReal(s.RV_pCO2), RVgetLReal(s.RV_Gr), 0.0, ZMethod::SgergGCN);
    return MixtureResult(o, "natural gas (gravity, CO2, N2)", slate, true);
  }
  if (options.slate) return MixtureResult(o, "natural gas", ReadSlateOption(*options.slate), false);
  return MixtureResult(o, "natural gas", kDefaultNaturalGasSlate, false);
}

std::string Full(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

void PrintPlain(const Result& r) {
  std::cout << "fluid " << r.fluid << "\nmethod " << r.method << "\n";
  for (const Block& block : r.blocks) {
    std::cout << "[" << block.name << "]\n";
    for (auto [tag, value] : block.values)
      std::cout << PropTagIdentifier(tag) << " " << Full(value) << " " << PropTagUnitSI(tag) << "\n";
  }
  std::cout << "omens " << r.omens << " " << r.omensText << "\n";
}

void PrintJson(const Result& r) {
  nlohmann::ordered_json out;
  out["fluid"] = r.fluid;
  out["method"] = r.method;
  for (const Block& block : r.blocks) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (auto [tag, value] : block.values) values[std::string(PropTagIdentifier(tag))] = value;
    out[block.name] = values;
  }
  out["omens"] = r.omens;
  out["omens_text"] = r.omensText;
  std::cout << out.dump(2) << "\n";
}

void Setup(CLI::App& app) {
  auto options = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand("gas", "Gas properties at one flowing point");
  auto* slate = cmd->add_option("--slate", options->slate, "Composition SYM=X,SYM=X,... (mole fractions from 0 to 1, normalised by the engine)");
  auto* air = cmd->add_flag("--air", options->air, "Dry air");
  auto* gcn = cmd->add_option("--gcn", options->gcn, "Natural gas by gravity, %CO2 and %N2: GR,CO2PCT,N2PCT (as size takes it)");
  auto* generic = cmd->add_option("--generic", options->generic,
                                  "Generic gas by Peng-Robinson: TC,PC,OMEGA,MR (K, Pa, -, kg/kmol; unit texts allowed)");
  slate->excludes(air, gcn, generic);
  air->excludes(gcn, generic);
  gcn->excludes(generic);
  cmd->add_option("--T", options->t, "Flowing temperature, K, or with a unit: \"60 F\"")->required();
  cmd->add_option("--P", options->p, "Flowing pressure (absolute), Pa, or with a unit: \"50 bar\"")->required();
  cmd->add_option("--tbase", options->tbase, "Base temperature, K or with a unit (default 60 F)");
  cmd->add_option("--pbase", options->pbase, "Base pressure, Pa or with a unit (default 14.73 psia)");
  cmd->add_flag("--json", options->json, "Write one JSON object");
  cmd->callback([options] {
    const Result result = Compute(*options);
    options->json ? PrintJson(result) : PrintPlain(result);
  });
}

const CommandRegistrar kRegistrar{Setup};

}  // namespace
}  // namespace qv4::cli
