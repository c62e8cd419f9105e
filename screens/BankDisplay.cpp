#include "screens/BankDisplay.h"

#include <cmath>
#include <cstdio>

namespace ravelmoor {

std::string CashDisplay(double totalCurrency) {
  // nearbyint rounds in the default mode, to nearest with ties to even.
  const float rounded = std::nearbyint(static_cast<float>(totalCurrency));
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(rounded == 0 ? 0.0f : rounded));
  return digits;
}

std::string BankDisplay(double totalCurrency) { return "Bank : " + CashDisplay(totalCurrency); }

}  // namespace ravelmoor
