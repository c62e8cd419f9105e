/*
 * Checks a seeded random number generator, first its exact raw output and then the bounds and
 * spread of its ranges. Whole-number ranges leave out their upper bound, while real ones may
 * return it; the argument types choose between the two. Each test seeds its own Random with a
 * fixed number, so the statistical checks draw the same values on each run and do not fail by
 * chance now and then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/maths/Random.h"

namespace ravelmoor {
namespace {

// The generator is taken by reference and moves on, so a second Draw continues the sequence where
// the first stopped.
std::vector<std::uint32_t> Draw(Random& random, int count) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(random.NextUint32());
  return values;
}

TEST(RandomTest, MatchesThePublishedPcg32Output) {
  // The PCG authors' demo output for seed 42 on stream 54, the stream every Random uses.
  Random random(42);
  EXPECT_EQ(Draw(random, 6),
            (std::vector<std::uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e}));
}

TEST(RandomTest, ASeedFixesTheSequence) {
  Random first(20240611);
  Random second(20240611);
  Random other(20240612);
  const std::vector<std::uint32_t> sequence = Draw(first, 100);

  EXPECT_EQ(Draw(second, 100), sequence);
  EXPECT_NE(Draw(other, 100), sequence);

  // By now first is 100 draws along, so equal output proves that Seed discards that progress.
  first.Seed(20240611);
  EXPECT_EQ(Draw(first, 100), sequence) << "Seed must restart the sequence";
}

TEST(RandomTest, WholeNumbersCoverASmallRangeButNeverItsUpperBound) {
  struct Case {
    int minInclusive;
    int maxExclusive;
  };
  // The ranges include one with a single value, one across zero and one at each end of int, where
  // careless arithmetic would overflow.
  const Case cases[] = {{0, 1}, {0, 2}, {-3, 4}, {10, 17}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
  Random random(7);
  for (const Case& range : cases) {
    SCOPED_TRACE("Range(" + std::to_string(range.minInclusive) + ", " + std::to_string(range.maxExclusive) + ")");
    // One counter per value: {-3, 4} has 7, with -3 counted at index 0 and 3 at index 6.
    std::vector<int> hits(static_cast<std::size_t>(range.maxExclusive - range.minInclusive));
    // With at most 7 values, each is expected about 285 times or more, so a count of zero means a
    // real gap.
    for (int i = 0; i < 2000; ++i) {
      const int value = random.Range(range.minInclusive, range.maxExclusive);
      ASSERT_GE(value, range.minInclusive);
      ASSERT_LT(value, range.maxExclusive);
      ++hits[static_cast<std::size_t>(value - range.minInclusive)];
    }
    for (std::size_t offset = 0; offset < hits.size(); ++offset) {
      EXPECT_GT(hits[offset], 0) << "never drew " << range.minInclusive + static_cast<int>(offset);
    }
  }
}

TEST(RandomTest, AnEmptyWholeNumberRangeGivesItsLowerBound) {
  Random random(3);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, -2), 5);
  // The bounds must be compared before they are subtracted: INT_MIN - INT_MAX does not fit in an
  // int.
  EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, TheWidestWholeNumberRangeStaysInside) {
  Random random(11);
  int lowest = INT_MAX;
  int highest = INT_MIN;
  for (int i = 0; i < 10000; ++i) {
    // The span is 2^32 - 1, more than an int can hold, so it has to be worked out in a wider or
    // unsigned type.
    const int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // Both halves of the range come up.
  EXPECT_LT(lowest, INT_MIN / 2);
  EXPECT_GT(highest, INT_MAX / 2);
}

TEST(RandomTest, WholeNumbersFromAHugeRangeAreUnbiased) {
  // A span of 3 * 2^30 is where shortcuts show most: taking the draw modulo the span makes the
  // lowest third twice as likely, and scaling without redrawing doubles every third value.
  const int minInclusive = INT_MIN;
  // The sum is done in 64 bits because 3 * 2^30 exceeds INT_MAX; the result, 2^30, fits in an int
  // again.
  const int maxExclusive = static_cast<int>(std::int64_t{INT_MIN} + 3 * (std::int64_t{1} << 30));
  struct Case {
    const char* name;
    std::function<bool(std::int64_t offset)> selects;
  };
  const Case cases[] = {
      {"the lowest third", [](std::int64_t offset) { return offset < (std::int64_t{1} << 30); }},
      {"every third value", [](std::int64_t offset) { return offset % 3 == 0; }},
  };
  for (const Case& share : cases) {
    SCOPED_TRACE(share.name);
    Random random(99);
    const int draws = 30000;
    int selected = 0;
    for (int i = 0; i < draws; ++i) {
      // Widened before subtracting, as an offset can reach 3 * 2^30 - 1.
      const std::int64_t offset = static_cast<std::int64_t>(random.Range(minInclusive, maxExclusive)) - minInclusive;
      if (share.selects(offset)) ++selected;
    }
    // Either shortcut would give a share of 2/4 = 0.5, far outside the tolerance, while chance
    // moves a fair share by only about 0.003 at 30000 draws.
    EXPECT_NEAR(static_cast<double>(selected) / draws, 1.0 / 3.0, 0.02);
  }
}

TEST(RandomTest, RealNumbersStayWithinTheirBoundsAndSpreadAcrossThem) {
  struct Case {
    float minInclusive;
    float maxInclusive;
  };
  const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 7.0f}, {-1e-3f, 1e-3f}, {100.0f, 100.5f}, {-1e6f, 1e6f}};
  Random random(5);
  for (const Case& range : cases) {
    SCOPED_TRACE("Range(" + std::to_string(range.minInclusive) + ", " + std::to_string(range.maxInclusive) + ")");
    // Each extreme starts at the opposite bound, so the first draw replaces it or equals it.
    float lowest = range.maxInclusive;
    float highest = range.minInclusive;
    for (int i = 0; i < 10000; ++i) {
      const float value = random.Range(range.minInclusive, range.maxInclusive);
      ASSERT_GE(value, range.minInclusive);
      ASSERT_LE(value, range.maxInclusive);
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    const float width = range.maxInclusive - range.minInclusive;
    // For 0 to 1 this asks for a draw below 0.01 and one above 0.99; about 100 of the 10000 draws
    // should fall in each of these strips.
    EXPECT_LT(lowest, range.minInclusive + width * 0.01f);
    EXPECT_GT(highest, range.maxInclusive - width * 0.01f);
  }
}

TEST(RandomTest, RealNumbersFromAPointRangeAreThatPoint) {
  Random random(8);
  // The f suffixes select the real-number overload. Both values are exact in binary, so plain
  // equality is enough.
  EXPECT_EQ(random.Range(3.25f, 3.25f), 3.25f);
  EXPECT_EQ(random.Range(-0.5f, -0.5f), -0.5f);
}

TEST(RandomTest, ValueStaysWithinZeroAndOne) {
  Random random(13);
  for (int i = 0; i < 10000; ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
  }
}

}  // namespace
}  // namespace ravelmoor
