/*
 * Makes arbitrary bytes fit for a log line by walking them one UTF-8 character at a time.
 * PrintableCharacterLength decides for all three public functions whether the next character may
 * stand as it is, so they agree on what needs escaping. A length of 0 makes the two that produce
 * text escape a single byte and try again at the next one.
 */
#include "platform/QuotedText.h"

namespace ravelmoor {
namespace {

// The length of the UTF-8 character at the front of `text` if it is well formed and not a
// control character, otherwise 0.
std::size_t PrintableCharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unchecked, so `text` must not be empty; the callers' loop conditions see
  // to that.
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  std::size_t length = 0;
  char32_t code = 0;
  // 0xc0 and 0xc1 are left out because they could only begin overlong forms.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3f);
  }
  // Indexed by length, the lowest code that needs that many bytes. The bytes e0 80 80 decode to 0,
  // below 0x800, and are refused as overlong.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  // C1 controls: some terminals take U+009B as the start of an escape sequence.
  if (code <= 0x9f) return 0;
  return length;
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0f];
}

}  // namespace

std::string QuotedText(std::string_view text, char quote) {
  std::string quoted(1, quote);
  std::size_t at = 0;
  // The limit is checked only between characters, so one starting at byte 199 is kept whole and
  // may run up to three bytes past it.
  while (at < text.size() && at < kQuotedTextLimit) {
    const std::size_t length = PrintableCharacterLength(text.substr(at));
    if (length == 0) {
      AppendEscapedByte(quoted, static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    if (text[at] == quote || text[at] == '\\') quoted += '\\';
    quoted.append(text.substr(at, length));
    at += length;
  }
  if (at < text.size()) return quoted + "..." + quote + " (" + std::to_string(text.size()) + " bytes)";
  return quoted + quote;
}

bool IsPrintableText(std::string_view text) {
  // Empty text skips the loop and counts as printable.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PrintableCharacterLength(text.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string PrintableText(std::string_view text) {
  std::string printable;
  printable.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PrintableCharacterLength(text.substr(at));
    if (length == 0) {
      // Newlines and tabs are escaped too, as \x0a and \x09, so the result stays on one line.
      // Quotes and backslashes pass unchanged.
      AppendEscapedByte(printable, static_cast<unsigned char>(text[at]));
      ++at;
    } else {
      printable.append(text.substr(at, length));
      at += length;
    }
  }
  return printable;
}

}  // namespace ravelmoor
