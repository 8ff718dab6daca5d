#include "ui/verdict_label.h"

#include "ui/page.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>

namespace qv4::ui {

namespace {

// Keeps a label's text to its width: the whole text, when it does not fit, cut with an
// ellipsis and put at the head of the tooltip. Redone whenever the label is resized or
// given a new text through SetText.
class Elider : public QObject {
public:
  explicit Elider(QLabel* label) : QObject(label), label_(label) { label->installEventFilter(this); }

  void SetText(const QString& text, const QString& tip) {
    text_ = text;
    tip_ = tip;
    Apply();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == label_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) Apply();
    return false;
  }

private:
  void Apply() {
    const QString shown = label_->fontMetrics().elidedText(text_, Qt::ElideRight, label_->contentsRect().width());
    label_->setText(shown);
    if (shown == text_)
      label_->setToolTip(tip_);
    else
      label_->setToolTip(tip_.isEmpty() ? text_ : text_ + QStringLiteral("\n\n") + tip_);
  }

  QLabel* label_;
  QString text_, tip_;
};

}  // namespace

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
  const QString tip = verdict.findings.empty() ? QStringLiteral("The job's ranges pass every check against the meter")
                                               : FindingsText(verdict);
  if (auto* elider = label->findChild<Elider*>(QString(), Qt::FindDirectChildrenOnly)) {
    elider->SetText(VerdictText(verdict), tip);
    return;
  }
  label->setText(VerdictText(verdict));
  label->setToolTip(tip);
}

void ElideVerdict(QLabel* label) {
  if (!label->findChild<Elider*>(QString(), Qt::FindDirectChildrenOnly)) new Elider(label);
}

}  // namespace qv4::ui
