#pragma once

#include <vector>

namespace ravelmoor {

// A designer curve: keys of (time, value) with optional slopes. Between two keys it follows a
// cubic Hermite segment when both slopes are given and a straight line otherwise; before the
// first key and after the last it holds their values.
class Curve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inSlope = 0;
    float outSlope = 0;
    bool hasSlopes = false;
    bool operator==(const Key&) const = default;
  };

  Curve() = default;
  explicit Curve(std::vector<Key> keys);

  float Evaluate(float time) const;
  const std::vector<Key>& Keys() const { return keys_; }
  bool operator==(const Curve&) const = default;

 private:
  std::vector<Key> keys_;  // sorted by time
};

}  // namespace ravelmoor
