/*
 * Checks GamePlayCameraSwitch: which of two cameras it enables, the shadow distance that goes with
 * each, and the GameManager flag it reads at start-up and flips on a switch. The tests build a
 * scene as JSON, load it, run one frame so that start-up takes effect, then look at the results.
 * The game state carries over from one loaded scene to the next, so the looping tests set the flag
 * again after each load and before that first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameTypes.h"
#include "cameras/GamePlayCameraSwitch.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// Both cameras carry a listener, as cameras do out of the box; the switch sits last.
std::string SwitchScene(bool thirdPerson) {
  return std::string(R"({"objects": [
    {"name": "GameManager", "components": [{"type": "GameManager", "thirdPersonCamera": )") +
         (thirdPerson ? "true" : "false") + R"(}]},
    {"name": "Isometric", "components": [{"type": "Camera", "orthographic": true}, {"type": "AudioListener"}]},
    {"name": "ThirdPerson", "components": [{"type": "Camera"}, {"type": "AudioListener"}]},
    {"name": "Switch", "components": [{"type": "GamePlayCameraSwitch", "isometricCamera": "Isometric",
      "thirdPersonCamera": "ThirdPerson"}]}]})";
}

class CameraSwitchTest : public EngineFixture {
 protected:
  CameraSwitchTest() { RegisterGameTypes(GetEngine()); }

  // The component pointer is dereferenced unchecked, so the named object must carry a Camera.
  Camera& CameraOf(std::string_view name) { return *Find(name).GetComponent<Camera>(); }
  AudioListener& ListenerOf(std::string_view name) { return *Find(name).GetComponent<AudioListener>(); }
  float ShadowDistance() { return GetEngine().GetRender().Settings().ShadowDistance(); }
  GamePlayCameraSwitch& Switch() { return *Find("Switch").GetComponent<GamePlayCameraSwitch>(); }

  // One choice has to show in four places at once: one camera on, the other off, the engine
  // rendering from the first, and a shadow distance of 90 for third person or 500 for isometric.
  void ExpectShowing(bool thirdPerson, const std::string& label) {
    EXPECT_EQ(CameraOf("Isometric").IsEnabled(), !thirdPerson) << label;
    EXPECT_EQ(CameraOf("ThirdPerson").IsEnabled(), thirdPerson) << label;
    EXPECT_EQ(Camera::Rendering(GetEngine()), &CameraOf(thirdPerson ? "ThirdPerson" : "Isometric")) << label;
    EXPECT_EQ(ShadowDistance(), thirdPerson ? 90 : 500) << label;
  }
};

TEST_F(CameraSwitchTest, StartUpShowsTheSavedChoiceWithBothListenersOff) {
  for (const bool thirdPerson : {false, true}) {
    const std::string label = thirdPerson ? "third-person saved" : "isometric saved";
    ASSERT_TRUE(LoadScene(SwitchScene(thirdPerson))) << (errors.empty() ? "" : errors.back());
    GameManager::instance->thirdPersonCamera = thirdPerson;  // the game state outlives the first scene
    // 150 is neither 90 nor 500, so the distance checked below has to be set by this pass's
    // start-up and cannot be left over from the pass before.
    GetEngine().GetRender().Settings().SetShadowDistance(150);
    RunFrames(1);
    EXPECT_TRUE(GamePlayCameraSwitch::Instance.Holds(Switch())) << label;
    ExpectShowing(thirdPerson, label);
    EXPECT_FALSE(ListenerOf("Isometric").IsEnabled()) << label;
    EXPECT_FALSE(ListenerOf("ThirdPerson").IsEnabled()) << label;
    EXPECT_EQ(GameManager::instance->thirdPersonCamera, thirdPerson) << label << ": start-up only reads the flag";
  }
}

TEST_F(CameraSwitchTest, SwitchingByNameFlipsTheSavedChoiceAndTwiceComesBack) {
  for (const bool thirdPerson : {false, true}) {
    const std::string label = thirdPerson ? "from third-person" : "from isometric";
    ASSERT_TRUE(LoadScene(SwitchScene(thirdPerson)));
    GameManager::instance->thirdPersonCamera = thirdPerson;
    RunFrames(1);
    // The HUD's camera control calls the operation by name.
    Switch().Invoke("SwitchCamera", 0);
    RunFrames(1);
    EXPECT_EQ(GameManager::instance->thirdPersonCamera, !thirdPerson) << label;
    ExpectShowing(!thirdPerson, label + ", switched once");
    Switch().Invoke("SwitchCamera", 0);
    RunFrames(1);
    EXPECT_EQ(GameManager::instance->thirdPersonCamera, thirdPerson) << label;
    ExpectShowing(thirdPerson, label + ", switched twice");
  }
  // The streamed text is evaluated only when the check fails, and then errors holds at least one
  // entry, so front() is valid.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CameraSwitchTest, ASecondSwitchInTheSceneLeavesTheSlotToTheFirst) {
  // Neither switch names a camera, since only the claim on Instance matters here; First stands
  // earlier in the scene and keeps it.
  ASSERT_TRUE(LoadScene(R"({"objects": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "First", "components": [{"type": "GamePlayCameraSwitch"}]},
    {"name": "Second", "components": [{"type": "GamePlayCameraSwitch"}]}]})"));
  RunFrames(1);
  EXPECT_TRUE(GamePlayCameraSwitch::Instance.Holds(*Find("First").GetComponent<GamePlayCameraSwitch>()));
}

}  // namespace
}  // namespace ravelmoor::testing
