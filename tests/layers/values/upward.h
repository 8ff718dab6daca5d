// A values module reaching up into the gas layer, for the layering check's own test.
#include "values/dval.h"
#include "gas/mixture.h"
