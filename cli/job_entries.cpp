#include "cli/job_entries.h"

#include <string_view>
#include <utility>

#include "cli/command.h"
#include "cli/entry_text.h"
#include "gas/mixture.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "sizing/job_entry.h"
#include "values/entry.h"
#include "values/text.h"

namespace qv4::cli {

void EnterDVal(const char* name, DVal SizingState::*member, const std::string& text) {
  const EntryOutcome entered = EnterJobValue(Job(), member, text);
  if (!entered.stored) throw BadInput(std::string(name) + ": " + entered.problem);
}

void EnterRVal(const char* name, RVal SizingState::*member, const std::string& text, const char* warning) {
  const EntryOutcome entered = EnterJobValue(Job(), member, text);
  if (!entered.stored) {
    std::string message = std::string(name) + ": " + entered.problem;
    if (warning) message += std::string(" (") + warning + ")";
    throw BadInput(message);
  }
}

const char* FluidsPageWarning(const char* name) {
  const std::string_view n(name);
  if (n == "RV_Gr") return "Gas gravity must be between 0.55 and 1.1";
  if (n == "RV_pCO2") return "%CO2 must be between 0 and 30";
  if (n == "RV_pN2") return "%N2 must be between 0 and 50";
  return nullptr;
}

void AfterNaturalGasEntry() {
  if (UpdateGCN(Job(), false)) UpdateGCN(Job(), true);
}

Slate ReadSlateOption(const std::string& text) {
  const SlateText read = ReadSlateText(text);
  if (!read.ok) throw BadInput("--slate: " + read.problem);
  return read.slate;
}

void SetGcnText(const std::string& text) {
  const auto items = SplitList(text);
  if (items.size() != 3) throw BadInput("--gcn needs GR,CO2PCT,N2PCT");
  const std::pair<const char*, RVal SizingState::*> targets[] = {
      {"RV_Gr", &SizingState::RV_Gr}, {"RV_pCO2", &SizingState::RV_pCO2}, {"RV_pN2", &SizingState::RV_pN2}};
  for (int i = 0; i < 3; ++i) {
    EnterRVal(targets[i].first, targets[i].second, items[i], FluidsPageWarning(targets[i].first));
    AfterNaturalGasEntry();
  }
}

void SetGenericText(const std::string& text) {
  const auto items = SplitList(text);
  if (items.size() != 4) throw BadInput("--generic needs TC,PC,OMEGA,MR");
  // The critical data describe the gas to size: without this a natural gas was sized
  // (and could pass) while the data given waited unused.
  if (Job().fluid != cFluid::GasTcPc) SetFluid(Job(), cFluid::GasTcPc);
  EnterDVal("DV_Tc", &SizingState::DV_Tc, items[0]);
  EnterDVal("DV_Pc", &SizingState::DV_Pc, items[1]);
  EnterRVal("RV_W", &SizingState::RV_W, items[2], nullptr);
  EnterDVal("DV_Mr", &SizingState::DV_Mr, items[3]);
}

}  // namespace qv4::cli
