/*
 * Exercises the menu camera's glide between its main and garage views, and the game-state flag
 * that goes with the chosen view. A small scene supplies the save, manager and camera objects.
 * Some tests call Glide directly with a chosen step, which gives exact fractions to compare;
 * others run frames and let the engine drive it. Switching only changes the choice: the camera and
 * the manager's flag follow when the next step is taken.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "cameras/MainMenuCameraControls.h"
#include "platform/core/Transform.h"
#include "platform/maths/Quaternion.h"
#include "tests/support/GameRunFixture.h"

namespace ravelmoor::testing {
namespace {

// A menu camera that starts at the origin looking along +z, between a main view and a garage view.
constexpr std::string_view kMenu = R"({ "objects": [
  { "name": "SaveLoad", "components": [ { "type": "SaveLoad", "playerData": "TestVehicles",
      "enviornmentData": "TestEnvironments", "achievementData": "TestStatistics" } ] },
  { "name": "GameManager", "components": [ { "type": "GameManager", "playerData": "TestVehicles",
      "envData": "TestEnvironments", "achievementData": "TestStatistics" } ] },
  { "name": "MenuCamera", "components": [ { "type": "Camera" }, { "type": "MainMenuCameraControls",
      "mainPosition": [0, 2, -6], "mainRotation": [10, 0, 0], "inGarage": false,
      "garagePosition": [4, 1.5, 2], "garageRotation": [15, -90, 0], "cam": "MenuCamera", "timeMultiplier": 2 } ] }
] })";

class MainMenuCameraControlsTest : public GameRunFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadScene(kMenu, "MainMenu")); }
  MainMenuCameraControls& Controls() { return *Find("MenuCamera").GetComponent<MainMenuCameraControls>(); }
  Transform& Camera() { return Find("MenuCamera").GetTransform(); }
  bool InGarge() { return GameManager::instance->inGarge; }
};

struct GlideCase {
  float timeMultiplier;
  float deltaTime;
  float fraction;  // of the way to the chosen pose covered in one step
};

void PrintTo(const GlideCase& c, std::ostream* out) { *out << "rate " << c.timeMultiplier << " step " << c.deltaTime; }

class MenuCameraGlideTest : public MainMenuCameraControlsTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(MenuCameraGlideTest, OneStepCoversTheRateTimesTheStepCappedAtTheWholeWay) {
  MainMenuCameraControls& controls = Controls();
  controls.timeMultiplier = GetParam().timeMultiplier;
  controls.inGarage = true;
  // The start pose has to be read before Glide moves the camera, because the expected pose is a
  // blend from it.
  const Vector3 start = Camera().Position();
  const Quaternion startRotation = Camera().Rotation();
  const Quaternion garage = Quaternion::Euler(controls.garageRotation);
  controls.Glide(GetParam().deltaTime);

  const Vector3 expected = start + (controls.garagePosition - start) * GetParam().fraction;
  EXPECT_NEAR(Camera().Position().x, expected.x, 1e-5);
  EXPECT_NEAR(Camera().Position().y, expected.y, 1e-5);
  EXPECT_NEAR(Camera().Position().z, expected.z, 1e-5);
  const Quaternion turned = Quaternion::Lerp(startRotation, garage, GetParam().fraction);
  EXPECT_NEAR(Quaternion::Angle(Camera().Rotation(), turned), 0, 0.01);
  EXPECT_TRUE(InGarge());
}

// The fraction is rate times step, at most 1: 2 * 0.02 gives 0.04, 50 * 0.02 reaches the pose
// exactly, and 10 * 0.5 would be 5 but stops at 1. A rate of 0 leaves the camera where it is, yet
// the flag is still expected to be set.
INSTANTIATE_TEST_SUITE_P(Rates, MenuCameraGlideTest,
                         ::testing::Values(GlideCase{2, 0.02f, 0.04f}, GlideCase{10, 0.02f, 0.2f},
                                           GlideCase{50, 0.02f, 1}, GlideCase{10, 0.1f, 1}, GlideCase{10, 0.5f, 1},
                                           GlideCase{0, 0.02f, 0}));

TEST_F(MainMenuCameraControlsTest, TheCameraApproachesTheChosenPoseWithoutOvershooting) {
  RunSeconds(3);  // physics steps of 0.02 s, each closing 4 % of the way
  const Vector3 main = Controls().mainPosition;
  // The camera starts at the origin, so the whole way is the length of the main position. After
  // 150 steps 0.96^150, about 0.2 %, of it is left, well under the 1 % allowed.
  EXPECT_LT((Camera().Position() - main).Length(), 0.01f * main.Length());
  for (int step = 0; step < 100; ++step) {
    const float before = (Camera().Position() - main).Length();
    Controls().Glide(0.02f);
    // Equal distances pass, because close to the target a step can be too small to change the
    // rounded position.
    EXPECT_LE((Camera().Position() - main).Length(), before);
  }
  EXPECT_LT(Quaternion::Angle(Camera().Rotation(), Quaternion::Euler(Controls().mainRotation)), 0.5f);
}

TEST_F(MainMenuCameraControlsTest, ToggledTwiceInOneStepTheViewStaysTheMainOne) {
  RunFrames(1);
  Controls().SwitchCameraPosition();
  Controls().SwitchCameraPosition();
  RunFrames(5);
  EXPECT_FALSE(Controls().inGarage);
  EXPECT_FALSE(InGarge());
  // The main view lies at z -6 and the garage at z 2, so from a start at 0 a negative z can only
  // come from heading for the main view.
  EXPECT_LT(Camera().Position().z, 0) << "still on its way to the main view";
}

// The garage's paint taps read the flag: it must leave the garage the moment the player does.
TEST_F(MainMenuCameraControlsTest, TheGameStateFlagFollowsTheChosenViewAtTheNextStep) {
  Controls().SwitchCameraPosition();
  RunFrames(1);
  EXPECT_TRUE(InGarge());
  // The start is about 4.7 from the garage and a step closes 4 % of that, which leaves about 4.5.
  EXPECT_GT((Camera().Position() - Controls().garagePosition).Length(), 3) << "long before it arrives";

  RunSeconds(4);
  Controls().SwitchCameraPosition();
  EXPECT_TRUE(InGarge()) << "a switch shows from the next step";
  RunFrames(1);
  EXPECT_FALSE(InGarge());
  // The two views are about 9 apart, so the first step back covers roughly 0.36. The flag has
  // therefore changed while the camera is still beside the garage.
  EXPECT_LT((Camera().Position() - Controls().garagePosition).Length(), 0.5f) << "still near the garage";
}

}  // namespace
}  // namespace ravelmoor::testing
