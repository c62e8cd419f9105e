/*
 * Parses text as one floating-point number with fast_float, through a single template behind both
 * overloads.
 */
#include "platform/DecimalText.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <system_error>

namespace ravelmoor {

namespace {

// Parses into a local, so a failure cannot leave a half-made value. "2x" stops before the end, and
// "inf" parses but is not finite.
template <class Number>
bool ParseWhole(std::string_view text, Number& value) {
  Number parsed = 0;
  const char* end = text.data() + text.size();
  const fast_float::from_chars_result result = fast_float::from_chars(text.data(), end, parsed);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

bool ParseDecimal(std::string_view text, double& value) { return ParseWhole(text, value); }

bool ParseDecimal(std::string_view text, float& value) { return ParseWhole(text, value); }

}  // namespace ravelmoor
