#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ravelmoor {

// Text that came from outside (a file, a flag, a save) as an error line shows it: in quotes
// (double unless another mark is given), that mark and backslashes escaped, control bytes, C1
// controls and bytes that are not UTF-8 as \xNN, and cut at a character boundary after
// kQuotedTextLimit bytes with the whole length given:
//   "Fog\x1b[2J"   "aaaa...aaa..." (10485760 bytes)
std::string QuotedText(std::string_view text, char quote = '"');

// Only the bytes that could act on a terminal escaped as \xNN, nothing cut: for whole log lines.
std::string PrintableText(std::string_view text);
// Whether PrintableText would change anything.
bool IsPrintableText(std::string_view text);

inline constexpr std::size_t kQuotedTextLimit = 200;

}  // namespace ravelmoor
