// The range check's verdict in a label: "Passed", "Passed, with caution: ..." or
// "Failed: ...", coloured by the verdict, with every finding in its tooltip (or that
// there is none). The Meter and Details pages show the job's verdict this way.
#pragma once

#include "sizing/range_check.h"

#include <QString>

class QLabel;

namespace qv4::ui {

// The verdict's summary as the label shows it (capitalised).
QString VerdictText(const RangeVerdict& verdict);
// Every finding, one per line (for a tooltip or a message box).
QString FindingsText(const RangeVerdict& verdict);
void ShowVerdict(QLabel* label, const RangeVerdict& verdict);

}  // namespace qv4::ui
