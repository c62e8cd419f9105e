/*
 * Checks how Input turns held keys and stick deflection into the Horizontal and Vertical axis
 * values. Keys and stick are set directly, with no SDL events, and the axis is read straight back
 * without any frame step. The table tests build a new Input for each case, so nothing held in one
 * case reaches the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/input/Input.h"

namespace ravelmoor {
namespace {

// Names the held keys in failure messages: Left and A give "Left+A", and an empty list gives "no
// key".
std::string Joined(const std::vector<std::string>& keys) {
  std::string joined;
  for (const std::string& key : keys) joined += (joined.empty() ? "" : "+") + key;
  return joined.empty() ? "no key" : joined;
}

TEST(InputAxisTest, HorizontalFromArrowsAndAD) {
  struct Case {
    std::vector<std::string> held;
    float expected;
  };
  // Opposite keys cancel to 0, also across the two sets, as with A and Right. Two keys for the
  // same side still give -1, not -2.
  const Case cases[] = {
      {{}, 0},
      {{"Left"}, -1},
      {{"A"}, -1},
      {{"Right"}, 1},
      {{"D"}, 1},
      {{"Left", "Right"}, 0},
      {{"A", "Right"}, 0},
      {{"Left", "A"}, -1},
      {{"Up", "Space", "W"}, 0},
      {{"a"}, 0},  // key names are exact: SDL calls the A key "A"
  };
  for (const Case& c : cases) {
    Input input;
    for (const std::string& key : c.held) input.SetKey(key, true);
    EXPECT_EQ(input.GetAxis("Horizontal"), c.expected) << Joined(c.held);
  }
}

TEST(InputAxisTest, ReleasingAKeyTakesItsPushAway) {
  Input input;
  input.SetKey("Left", true);
  input.SetKey("Right", true);
  // Right was held all along, so letting go of Left must give 1 at once; the keys have to be
  // remembered one by one, not as a single last direction.
  input.SetKey("Left", false);
  EXPECT_EQ(input.GetAxis("Horizontal"), 1);
  input.SetKey("Right", false);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
}

TEST(InputAxisTest, TheStickReadsZeroInsideTheDeadZoneAndRisesToFullBeyondIt) {
  struct Case {
    float deflection;
    float expected;
  };
  // The dead zone is 0.2 of full deflection; beyond it the rest is stretched over 0 to 1.
  const Case cases[] = {
      {0, 0}, {0.1f, 0}, {-0.2f, 0},    {0.2f, 0}, {0.6f, 0.5f}, {-0.6f, -0.5f},
      {1, 1}, {-1, -1},  {0.28f, 0.1f}, {3, 1},    {-3, -1},
  };
  for (const Case& c : cases) {
    Input input;
    input.SetStickX(c.deflection);
    EXPECT_NEAR(input.GetAxis("Horizontal"), c.expected, 1e-6) << "stick at " << c.deflection;
  }
}

TEST(InputAxisTest, AHeldKeyWinsOverTheStick) {
  Input input;
  input.SetStickX(0.9f);
  input.SetKey("Left", true);
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
  input.SetKey("Left", false);
  // The stick's value was kept while the key overrode it: (0.9 - 0.2) / 0.8 = 0.875.
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.875f, 1e-6);
}

TEST(InputAxisTest, AnUnknownAxisReadsZeroAndIsLoggedOnce) {
  Log log;
  log.SetStderrEnabled(false);
  std::vector<std::string> warnings;
  log.AddSink([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) warnings.emplace_back(message);
  });
  Input input(&log);
  // A key and the stick are both pushed, so the zeros below come from the unknown name and not
  // from idle input.
  input.SetKey("Up", true);
  input.SetStickX(1);
  EXPECT_EQ(input.GetAxis("Throttle"), 0);
  // Axis names are case-sensitive, so this one is unknown too, yet it adds no second warning.
  EXPECT_EQ(input.GetAxis("horizontal"), 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "no input axis named \"Throttle\"; it reads 0 (the axes are \"Horizontal\" and \"Vertical\")");
}

TEST(InputAxisTest, VerticalFromArrowsWSAndTheStickForward) {
  struct Case {
    std::vector<std::string> held;
    float stickY;
    float expected;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{"Up"}, 0, 1},
      {{"W"}, 0, 1},
      {{"Down"}, 0, -1},
      {{"S"}, 0, -1},
      {{"Up", "S"}, 0, 0},
      {{"Left", "Right", "A", "D"}, 0, 0},  // steering keys do not throttle
      {{}, 0.6f, 0.5f},
      {{}, -1, -1},
      {{}, 0.2f, 0},      // inside the dead zone
      {{"Down"}, 1, -1},  // a held key wins over the stick
  };
  for (const Case& c : cases) {
    Input input;
    for (const std::string& key : c.held) input.SetKey(key, true);
    input.SetStickY(c.stickY);
    input.SetStickX(0.9f);  // sideways stick does not leak into Vertical
    EXPECT_NEAR(input.GetAxis("Vertical"), c.expected, 1e-6) << Joined(c.held) << ", stick forward " << c.stickY;
  }
}

}  // namespace
}  // namespace ravelmoor
