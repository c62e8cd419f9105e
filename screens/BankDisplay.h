#pragma once

#include <string>

namespace ravelmoor {

// A balance as the screens show it: converted to a 32-bit float and rounded to the nearest whole
// number, halves to the even neighbour (2.5 shows 2, 3.5 shows 4), without grouping.
std::string CashDisplay(double totalCurrency);

// "Bank : N" for a balance, N as CashDisplay gives it. No sign after it.
std::string BankDisplay(double totalCurrency);

}  // namespace ravelmoor
