#include "ui/value_tips.h"

#include "ui/page.h"

namespace qv4::ui {

QString TipText(const char* text, DVal SizingState::*unit) {
  QString tip = QString::fromUtf8(text);
  if (unit) tip += ", in " + FromJobText(uDVgetUnits(Job().*unit));
  return tip;
}

void ShowValueTips(Page& page, std::span<const ValueTip> tips) {
  for (const ValueTip& tip : tips) page.SetTip(tip.id, TipText(tip.text, tip.unit));
}

}  // namespace qv4::ui
