// Tooltips that say what a control of a page is and, for a value, the unit it is shown
// in now (the display units change on the Units page, so the tips are set on showing).
#pragma once

#include "sizing/sizing_state.h"

#include <QString>

#include <cstdint>
#include <span>

namespace qv4::ui {

class Page;

struct ValueTip {
  std::uint32_t id;
  const char* text;
  DVal SizingState::*unit = nullptr;  // the job value whose display unit the control shows
};

// The text with ", in <unit>" (the display unit of unit, where it names a value) after
// its first part, what the control is: before a "; ..." that says how to type into it.
QString TipText(const char* text, DVal SizingState::*unit = nullptr);
// Sets each control's tooltip (and its caption's) to its TipText.
void ShowValueTips(Page& page, std::span<const ValueTip> tips);

}  // namespace qv4::ui
