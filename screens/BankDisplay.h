#pragma once

#include <string>

namespace ravelmoor {

// "Bank : N" for a balance: N is NearestWholeFloat of it written without decimals or grouping,
// past ten million too. No sign after it.
std::string BankDisplay(double totalCurrency);

}  // namespace ravelmoor
