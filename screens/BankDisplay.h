#pragma once

#include <string>

namespace ravelmoor {

// "Bank : N" for a balance: the balance as a 32-bit float rounded to the nearest whole number,
// halves to the even neighbour (2.5 shows 2, 3.5 shows 4). No sign after it.
std::string BankDisplay(double totalCurrency);

}  // namespace ravelmoor
