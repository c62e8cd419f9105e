/*
 * Checks that a DisplayVehicle spins about the vertical at its own rate whatever the frame length,
 * without tilting or drifting. Each case loads a scene anew with its rotateSpeed written into the
 * JSON.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

class DisplayVehicleTest : public EngineFixture {
 protected:
  DisplayVehicleTest() { RegisterGameTypes(GetEngine()); }
};

TEST_F(DisplayVehicleTest, TurnsAboutItsVerticalAxisAtRotateSpeedDegreesPerSecond) {
  struct Case {
    float rotateSpeed;
    float frame;
    int frames;
    float turned;  // degrees, in [0, 360)
  };
  // The expected angle is speed times frame length times frames: 90 * 0.02 * 10 = 18, and -45 *
  // 0.02 * 50 = -45, which is 315 in the range used.
  const Case cases[] = {{90, 0.02f, 10, 18}, {20, 0.05f, 20, 20}, {-45, 0.02f, 50, 315}, {0, 0.02f, 10, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Showroom", "position": [2, 0, 1], "rotation": [0, 30, 0],
      "components": [{"type": "DisplayVehicle", "rotateSpeed": )" +
                          std::to_string(c.rotateSpeed) + "}]}]}"));
    RunFrames(c.frames, c.frame);
    const Transform& shown = Find("Showroom").GetTransform();
    float turned = shown.EulerAngles().y - 30;
    if (turned < 0) turned += 360;
    // Rounding can leave an unturned object a hair below 30 degrees, read as almost 360; this
    // brings it back to about 0.
    if (turned > 359.99f) turned -= 360;
    EXPECT_NEAR(turned, c.turned, 1e-2) << "rotateSpeed " << c.rotateSpeed;
    EXPECT_NEAR(shown.Up().y, 1, 1e-5) << "stays upright";
    EXPECT_EQ(shown.Position(), Vector3(2, 0, 1));
  }
}

}  // namespace
}  // namespace ravelmoor::testing
