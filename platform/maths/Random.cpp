#include "platform/maths/Random.h"

namespace ravelmoor {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// Every Random uses the same stream, so a seed alone fixes the sequence.
constexpr std::uint64_t kStream = 54;

}  // namespace

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  increment_ = (kStream << 1u) | 1u;
  NextUint32();
  state_ += seed;
  NextUint32();
}

std::uint32_t Random::NextUint32() {
  const std::uint64_t previous = state_;
  state_ = previous * kMultiplier + increment_;
  const auto xorShifted = static_cast<std::uint32_t>(((previous >> 18u) ^ previous) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(previous >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply and keep the high half; redraw the few low halves that would favour some results.
  std::uint64_t product = static_cast<std::uint64_t>(NextUint32()) * span;
  auto lowHalf = static_cast<std::uint32_t>(product);
  if (lowHalf < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (lowHalf < threshold) {
      product = static_cast<std::uint64_t>(NextUint32()) * span;
      lowHalf = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32u));
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Dividing by the largest draw rather than 2^32 lets both bounds come up.
  const double t = NextUint32() / 4294967295.0;
  const double low = minInclusive;
  return static_cast<float>(low + (static_cast<double>(maxInclusive) - low) * t);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace ravelmoor
