#include "persistence/NrbfWriter.h"

#include <cassert>
#include <limits>

namespace ravelmoor {

void NrbfWriter::String(std::string_view text) {
  assert(text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
  // A ByteWriter string is the same: the length in 7-bit groups, low group first, then the bytes.
  out_.String(text);
}

}  // namespace ravelmoor
