#pragma once

#include <string_view>

namespace ravelmoor {

// A finite decimal number that is the whole of `text` ("2.5", "-1e3", not " 2", "+2", "2x" or
// "inf"), read the same whatever the C locale, into `value`; false leaves `value` alone. This is
// std::from_chars' syntax, which the phones' C++ library does not have for floating point.
bool ParseDecimal(std::string_view text, double& value);
bool ParseDecimal(std::string_view text, float& value);

}  // namespace ravelmoor
