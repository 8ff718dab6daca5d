#include "gas/mixture.h"
  #  include "report/report.h"
#include <QString>
// #include "files/sizing_file.h" is a comment, not an include.
void Compute() { PointCalc(Job()); }
// Job() in a comment is no call.
SizingState& Job() { return job; }
