#include "cli/job_entries.h"

#include <string_view>
#include <utility>

#include "cli/command.h"
#include "cli/entry_text.h"
#include "gas/mixture.h"
#include "sizing/dispatch.h"
#include "sizing/entry_ranges.h"
#include "values/entry.h"
#include "values/text.h"

namespace qv4::cli {

void EnterDVal(const char* name, DVal SizingState::*member, const std::string& text) {
  const DVal dv = Job().*member;
  const EntryCheck check = CheckDValEntry(text, dv, EntryRangeOf(member));
  if (!check.ok) throw BadInput(std::string(name) + ": " + check.problem);
  if (!uDVsetValStr(check.text, dv)) throw BadInput(std::string(name) + " refused " + QuotedText(text));
}

void EnterRVal(const char* name, RVal SizingState::*member, const std::string& text, const char* warning) {
  const RVal rv = Job().*member;
  const EntryCheck check = CheckRValEntry(text, rv, EntryRangeOf(member));
  if (!check.ok || !RVsetValStr(check.text, rv)) {
    std::string message = std::string(name) + ": " + (check.ok ? "refused " + QuotedText(text) : check.problem);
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
  if (UpdateGCN(false)) UpdateGCN(true);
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
  EnterDVal("DV_Tc", &SizingState::DV_Tc, items[0]);
  EnterDVal("DV_Pc", &SizingState::DV_Pc, items[1]);
  EnterRVal("RV_W", &SizingState::RV_W, items[2], nullptr);
  EnterDVal("DV_Mr", &SizingState::DV_Mr, items[3]);
}

}  // namespace qv4::cli
