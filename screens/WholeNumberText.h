#pragma once

#include <string>

namespace ravelmoor {

// A balance converted to a 32-bit float and rounded to the nearest whole number with halves to
// the even neighbour (2.5 gives 2, 3.5 gives 4); never -0.
float NearestWholeFloat(double value);

// Cash and gems as the garage screens show them: NearestWholeFloat written in the general format
// of a float, plain digits without grouping below ten million, seven significant digits with an
// exponent from there on (12345678 shows 1.234568E+07).
std::string WholeNumberText(double value);

}  // namespace ravelmoor
