#include "ui/value_tips.h"

#include "ui/page.h"

namespace qv4::ui {

QString TipText(const char* text, DVal SizingState::*unit) {
  QString tip = QString::fromUtf8(text);
  if (!unit) return tip;
  // After what the control is, before how to type into it: "Least gauge pressure, in psi; ...".
  const qsizetype what = tip.indexOf(QLatin1Char(';'));
  return tip.insert(what < 0 ? tip.size() : what, ", in " + FromJobText(uDVgetUnits(Job().*unit)));
}

void ShowValueTips(Page& page, std::span<const ValueTip> tips) {
  for (const ValueTip& tip : tips) page.SetTip(tip.id, TipText(tip.text, tip.unit));
}

}  // namespace qv4::ui
