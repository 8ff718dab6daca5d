#include "ui/verdict_label.h"

#include "ui/page.h"

#include <QLabel>
#include <QPalette>

namespace qv4::ui {

QString VerdictText(const RangeVerdict& verdict) {
  QString text = FromJobText(verdict.Summary());
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

QString FindingsText(const RangeVerdict& verdict) {
  QStringList lines;
  for (const RangeFinding& finding : verdict.findings) {
    QString line = FromJobText(finding.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    if (!finding.fails) line.prepend(QStringLiteral("Caution: "));
    lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

void ShowVerdict(QLabel* label, const RangeVerdict& verdict) {
  // Dark enough to read on the window's background: red for a failure, amber for a
  // caution, green for a clean pass.
  const QColor colour = !verdict.Passed()               ? QColor(170, 30, 20)
                        : !verdict.Words(false).empty() ? QColor(150, 95, 0)
                                                        : QColor(20, 120, 40);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setText(VerdictText(verdict));
  label->setToolTip(verdict.findings.empty() ? QStringLiteral("The job's ranges pass every check against the meter")
                                            : FindingsText(verdict));
}

}  // namespace qv4::ui
