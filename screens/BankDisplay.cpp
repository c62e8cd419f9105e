/*
 * Writes a balance as label text, rounded to a whole float first.
 */
#include "screens/BankDisplay.h"

#include <cstdio>

#include "screens/WholeNumberText.h"

namespace ravelmoor {

std::string BankDisplay(double totalCurrency) {
  // Even the largest float, 39 digits long, fits with its sign.
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(NearestWholeFloat(totalCurrency)));
  return std::string("Bank : ") + digits;
}

}  // namespace ravelmoor
