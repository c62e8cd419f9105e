#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "persistence/SaveDataCodec.h"

// Any input: the reader must not crash, hang or over-allocate, and must say where it stopped.
// Accepted input: what we read we can write, and what we write reads back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ravelmoor::SaveDataCodec;
  const ravelmoor::SaveDecodeResult read = SaveDataCodec::Decode(std::span<const std::uint8_t>(data, size));
  if (!read.data) {
    if (read.error.empty() || read.errorOffset > size) {
      std::fprintf(stderr, "rejected without a reason or past the end: offset %zu of %zu\n", read.errorOffset, size);
      std::abort();
    }
    return 0;
  }
  const std::vector<std::uint8_t> written = SaveDataCodec::Encode(*read.data);
  const ravelmoor::SaveDecodeResult reread = SaveDataCodec::Decode(written);
  if (!reread.data) {
    std::fprintf(stderr, "our own stream is rejected at byte %zu: %s\n", reread.errorOffset, reread.error.c_str());
    std::abort();
  }
  if (SaveDataCodec::Encode(*reread.data) != written) {
    std::fprintf(stderr, "writing what we read back gives other bytes\n");
    std::abort();
  }
  return 0;
}
