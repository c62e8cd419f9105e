#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/maths/Curve.h"

namespace ravelmoor {
namespace {

// A curve is evaluated at numbers the simulation made: a NaN from a far centre of mass once sent
// the key search past the last key.
TEST(CurveTest, AnyInputGivesAValueOfTheCurvesOwnRange) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const Curve linear({{0, 1}, {1, 3}, {2, 2}});
  const Curve smooth({{0, 1, 0, 2, true}, {1, 3, 2, 0, true}, {2, 2, 0, 0, true}});
  const Curve single({{5, 7}});
  const struct {
    const char* what;
    float time;
  } inputs[] = {
      {"NaN", std::numeric_limits<float>::quiet_NaN()},
      {"-NaN", -std::numeric_limits<float>::quiet_NaN()},
      {"+inf", kInfinity},
      {"-inf", -kInfinity},
      {"huge", 3e38f},
      {"-huge", -3e38f},
      {"a key's time", 1},
      {"between keys", 1.5f},
  };
  for (const auto& input : inputs) {
    for (const Curve* curve : {&linear, &smooth}) {
      const float value = curve->Evaluate(input.time);
      EXPECT_TRUE(value >= 1 && value <= 3.5f) << input.what << " gave " << value;
    }
    EXPECT_EQ(single.Evaluate(input.time), 7) << input.what;
  }
  EXPECT_EQ(linear.Evaluate(kInfinity), 2);
  EXPECT_EQ(linear.Evaluate(-kInfinity), 1);
}

}  // namespace
}  // namespace ravelmoor
