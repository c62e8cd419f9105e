/*
 * Formats a balance for display as a whole number. The value is narrowed to float and rounded,
 * then written as plain digits or, from ten million on, in exponent form with the mantissa's
 * trailing zeros removed. NaN shows as 0 and infinities as words.
 */
#include "screens/WholeNumberText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ravelmoor {
namespace {

constexpr float kPlainDigitsBelow = 1e7f;  // a float's seven significant digits

// "1.234500E+07" -> "1.2345E+07", "1.000000E+07" -> "1E+07".
std::string TrimMantissa(const char* scientific) {
  const char* exponent = std::strchr(scientific, 'E');
  std::string mantissa(scientific, exponent);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  return mantissa + exponent;
}

}  // namespace

// Narrowing comes before rounding: 2.50000001 becomes 2.5f and so gives 2.
float NearestWholeFloat(double value) {
  // nearbyint rounds in the default mode, to nearest with ties to even.
  const float rounded = std::nearbyint(static_cast<float>(value));
  // -0.4 rounds to -0, which equals 0 and is replaced by plain 0.
  return rounded == 0 ? 0.0f : rounded;
}

std::string WholeNumberText(double value) {
  float rounded = NearestWholeFloat(value);
  if (std::isnan(rounded)) rounded = 0;
  char digits[64];
  if (std::isinf(rounded)) return rounded > 0 ? "Infinity" : "-Infinity";
  // Tested after rounding, so 9999999.7 counts as ten million and shows 1E+07.
  if (std::fabs(rounded) < kPlainDigitsBelow) {
    std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(rounded));
    return digits;
  }
  std::snprintf(digits, sizeof digits, "%.6E", static_cast<double>(rounded));
  return TrimMantissa(digits);
}

}  // namespace ravelmoor
