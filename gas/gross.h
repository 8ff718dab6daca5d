// Gross characterisation: a natural gas known by relative density gr, volumetric gross
// heating value hs and its CO2 and N2 fractions becomes a full slate by linear
// correlations (four variants, named by the gross Z methods), and the gross-method
// update of a mixture.
#pragma once

#include "gas/mixture.h"

namespace qv4 {

// Quantities the correlations estimate.
enum class EstimateSpecies : int { N2, C1, C2, C3, nC4, iC4, C5, C6plus };

// Inputs of one estimate: the variant (SgergGCN, SgergHCN, SgergGHC or SgergGHN), gr,
// hs (J/m3) and the CO2 and N2 mole fractions.
struct EstimateInputs {
  ZMethod variant;
  double gr;
  double hs;
  double xCO2;
  double xN2;
};

// x_k of the variant's correlation; another variant raises "GAS1.Estimate() invalid
// method" (number 2). N2 is estimated by the GHC and GHN tables only.
double Estimate(EstimateSpecies k, const EstimateInputs& inputs);

// A normalised 29-component slate (absolute values) from the gross values.
void EstimateSlate(Slate& slate, double xN2, double xCO2, double gr, double hs, ZMethod variant);

// Update of a gross-method mixture: estimated slate, mixing rules (given values kept),
// air at the relative-density reference, the gross base procedure at 25 C, normal,
// metering-reference and base conditions. The gross block holds the inputs (gr, hs,
// fractions, and mrg and hng when non-zero) and is not recomputed.
void UpdateViaGross(Mix mix);

}  // namespace qv4
