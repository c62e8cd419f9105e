/*
 * Runs one table of texts through ParseDecimal for both double and float, checking the verdict and
 * the number stored. A second test covers a value that only the wider type can hold.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/DecimalText.h"

namespace ravelmoor {
namespace {

struct DecimalCase {
  std::string_view text;
  bool read;
  double value;  // when read
};

// The forms flags, input scripts and preferences are written in, and the near misses refused whole.
const DecimalCase kCases[] = {
    {"2.5", true, 2.5}, {"-0.25", true, -0.25}, {"60", true, 60}, {"1e3", true, 1000}, {"1E-2", true, 0.01},
    {".5", true, 0.5},  {"5.", true, 5},        {"", false, 0},   {" 2", false, 0},    {"2 ", false, 0},
    {"+2", false, 0},   {"2,5", false, 0},      {"2x", false, 0}, {"0x10", false, 0},  {"inf", false, 0},
    {"nan", false, 0},  {"1e999", false, 0},    {"-", false, 0},  {"e5", false, 0},    {"1.5.2", false, 0},
};

TEST(DecimalTextTest, ReadsWholeFiniteNumbersOnly) {
  for (const DecimalCase& decimal : kCases) {
    // A starting value that no row contains: still finding -7 after a refusal proves that the
    // output was left untouched.
    double wide = -7;
    float narrow = -7;
    EXPECT_EQ(ParseDecimal(decimal.text, wide), decimal.read) << "'" << decimal.text << "'";
    EXPECT_EQ(ParseDecimal(decimal.text, narrow), decimal.read) << "'" << decimal.text << "'";
    EXPECT_DOUBLE_EQ(wide, decimal.read ? decimal.value : -7) << "'" << decimal.text << "'";
    EXPECT_FLOAT_EQ(narrow, decimal.read ? static_cast<float>(decimal.value) : -7) << "'" << decimal.text << "'";
  }
}

// The largest float is about 3.4e38, so 1e39 must be refused there rather than become infinity,
// while a double holds it easily.
TEST(DecimalTextTest, AFloatOutOfItsRangeIsRefused) {
  float narrow = -7;
  EXPECT_FALSE(ParseDecimal("1e39", narrow));
  EXPECT_EQ(narrow, -7);
  double wide = 0;
  EXPECT_TRUE(ParseDecimal("1e39", wide));
  EXPECT_DOUBLE_EQ(wide, 1e39);
}

}  // namespace
}  // namespace ravelmoor
