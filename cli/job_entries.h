// The gas of a job as qv4cli's options give it, read into the job as the Fluids page
// reads its entries: each value checked against its field's range, with the page's
// warnings. qv4cli size and qv4cli gas both read their gas options here, so that an
// option is refused the same way, with the same message, by either.
#pragma once

#include <string>

#include "gas/components.h"
#include "sizing/sizing_state.h"

namespace qv4::cli {

// An edit's text into a job DVal: a number in the DVal's units, or a number followed by
// a unit of its dimension, within the field's physical range. A refused entry is bad
// input naming the value and saying what it expects.
void EnterDVal(const char* name, DVal SizingState::*member, const std::string& text);
// The same for a job RVal; warning (when given) is the page's sentence for the field.
void EnterRVal(const char* name, RVal SizingState::*member, const std::string& text, const char* warning);

// The Fluids page's warning for its gravity, CO2 and N2 entries; null for other names.
const char* FluidsPageWarning(const char* name);
// After an accepted gravity, CO2 or N2 entry the Fluids page derives the composition.
void AfterNaturalGasEntry();

// --slate SYM=X,...: a composition in mole fractions (0 to 1, not all 0).
Slate ReadSlateOption(const std::string& text);
// --gcn GR,CO2PCT,N2PCT into RV_Gr, RV_pCO2 and RV_pN2.
void SetGcnText(const std::string& text);
// --generic TC,PC,OMEGA,MR into DV_Tc, DV_Pc, RV_W and DV_Mr.
void SetGenericText(const std::string& text);

}  // namespace qv4::cli
