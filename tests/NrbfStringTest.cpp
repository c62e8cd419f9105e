/*
 * Checks that strings written by NrbfWriter carry the right length prefix and read back unchanged
 * through NrbfReader, and that the reader keeps its first error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/NrbfReader.h"
#include "persistence/NrbfWriter.h"

namespace ravelmoor::testing {
namespace {

// The length prefix is 7-bit groups, low group first, the high bit meaning "more".
TEST(NrbfStringTest, LengthPrefixIsSevenBitGroupsLowFirstAndReadsBack) {
  struct Case {
    std::size_t length;
    std::vector<std::uint8_t> prefix;
  };
  // 300 is 2 * 128 + 44: the low group 44 (0x2c) with the high bit set is 0xac, then 0x02 follows.
  // 128, 16384 and 2097152 are the first lengths to need two, three and four bytes.
  const Case cases[] = {
      {0, {0x00}},
      {1, {0x01}},
      {127, {0x7f}},
      {128, {0x80, 0x01}},
      {300, {0xac, 0x02}},
      {16383, {0xff, 0x7f}},
      {16384, {0x80, 0x80, 0x01}},
      {2097152, {0x80, 0x80, 0x80, 0x01}},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'r');
    std::vector<std::uint8_t> out;
    NrbfWriter(out).String(text);
    ASSERT_EQ(out.size(), c.prefix.size() + c.length) << "length " << c.length;
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())),
              c.prefix)
        << "length " << c.length;
    NrbfReader reader(out);
    EXPECT_EQ(reader.String("a name"), text) << "length " << c.length;
    EXPECT_FALSE(reader.Failed()) << reader.Error();
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

TEST(NrbfStringTest, UnicodeLengthCountsBytesNotCharacters) {
  const std::string text = "Ravelmoor \xc3\xa9t\xc3\xa9";  // two two-byte characters
  std::vector<std::uint8_t> out;
  NrbfWriter(out).String(text);
  // The text has 13 characters but 15 bytes. Being under 128, the length fits in the first byte.
  EXPECT_EQ(out[0], text.size());
  NrbfReader reader(out);
  EXPECT_EQ(reader.String("a name"), text);
}

TEST(NrbfStringTest, FirstFailureSticksAndLaterReadsReturnZeros) {
  const std::vector<std::uint8_t> bytes = {0x01, 0x02};
  NrbfReader reader(bytes);
  EXPECT_EQ(reader.Int32("the count"), 0);
  // One byte would fit in the two left, but the earlier failure still makes this return 0. The
  // failed read consumed nothing, so the offset stays at 0.
  EXPECT_EQ(reader.Byte("a byte"), 0);
  EXPECT_EQ(reader.ErrorOffset(), 0u);
  EXPECT_EQ(reader.Error(), "the file ends inside the count (4 bytes needed, 2 left)");
  EXPECT_EQ(reader.Offset(), 0u);
}

}  // namespace
}  // namespace ravelmoor::testing
