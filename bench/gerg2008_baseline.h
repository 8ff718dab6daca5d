// The GERG-2008 density root as it stood before Newton steps (commit a5bc0f4): the
// temperature terms by one pow per exponent, the pressure alone, and the outward
// bracket with Brent's method to 1e-6 mol/dm3. Kept so that the benchmark measures the
// engine's root against it in the same run.
#pragma once

#include "gas/gerg2008.h"

namespace qv4::baseline {

// Same meaning as GergDensity. The work area's composition terms come from
// GergCompositionTerms; its temperature cache is then the baseline's own, so a work
// area given to this function is not to be given to GergDensity as well.
void GergDensity(GergWork& work, double P, double T, double& density, double& Z);

}  // namespace qv4::baseline
