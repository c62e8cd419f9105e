/*
 * Checks how held pointers, fingers and keys become a steering value of -1, 0 or 1. Each test
 * changes the input state, runs a frame so that the manager reads it, and then looks at the
 * manager through its static Instance. Steering carries over from one frame to the next, so most
 * cases first steer to a known side and then apply the input under test. The fixtures differ in
 * their scene: one holds the manager alone, the other adds a canvas with a control that takes
 * touches.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestVehicle.h"
#include "vehicles/MyInputManager.h"

namespace ravelmoor::testing {
namespace {

class MyInputManagerTest : public EngineFixture {
 protected:
  MyInputManagerTest() {
    // The types have to be registered before the load, because the scene names its components by
    // type.
    RegisterTestVehicleTypes(GetEngine());
    EXPECT_TRUE(LoadScene(R"({"objects": [{"name": "Input", "components": [{"type": "MyInputManager"}]}]})"));
  }
  Input& GetInput() { return GetEngine().GetInput(); }
  // Leaves the pointer down, so a second call moves a held pointer instead of starting a new
  // press.
  float SteerAfter(float x, float y) {
    GetInput().PointerDown(x, y);
    RunFrames(1);
    return MyInputManager::Instance->GetSteerInput();
  }
};

struct PointerCase {
  const char* where;
  float x, y;
  // Only its sign is used, to pick the side that is pressed first.
  float previous;  // the steering held the frame before
  float steerInput;
};

TEST_F(MyInputManagerTest, ThePointerSteersByScreenHalfAndTheTopBandAndCentreKeepTheSteering) {
  ASSERT_TRUE(MyInputManager::Instance);
  // Even width 1640: half is 820. Odd width 1641: half is still 820 (whole-number division), so
  // 820.5 is on the right half, not the centre.
  for (const int width : {1640, 1641}) {
    GetInput().SetScreenSize(width, 740);
    // The previous steering is chosen so that keeping it and steering by the pointer's side give
    // different answers. The exact centre is tried from both sides, since one row alone could pass
    // by steering. Height counts from the bottom: on this 740 high screen the band begins at 540
    // inclusive, so 539.5 still steers.
    const PointerCase cases[] = {
        {"left half", 819.5f, 300, 1, -1},
        {"right half", 820.5f, 300, -1, 1},
        {"far left, bottom row", 0, 0, 1, -1},
        {"centre column, holding right", 820, 300, 1, 1},
        {"centre column, holding left", 820, 300, -1, -1},
        {"top band edge, left", 100, 540, 1, 1},
        {"just below the top band, left", 100, 539.5f, 1, -1},
        {"top band, right", 1500, 700, -1, -1},
    };
    for (const PointerCase& c : cases) {
      // Sets the previous steering from a point below the band. The pointer is not lifted before
      // the real press, because a frame without it would bring the steering back to 0.
      SteerAfter(c.previous > 0 ? 1500.0f : 100.0f, 100);
      EXPECT_EQ(SteerAfter(c.x, c.y), c.steerInput) << c.where << ", width " << width;
    }
    GetInput().PointerUp();
    RunFrames(1);
    EXPECT_EQ(MyInputManager::Instance->steerInput, 0) << "let go, width " << width;
  }
}

TEST_F(MyInputManagerTest, KeysSteerWhenNoPointerIsHeldAndThePointerWins) {
  GetInput().SetKey("Left", true);
  RunFrames(1);
  EXPECT_EQ(MyInputManager::Instance->steerInput, -1) << "arrow key alone";
  EXPECT_EQ(SteerAfter(1500, 100), 1) << "the pointer on the right half beats the left key";
  // The left key is still down here, so reading it would give -1.
  EXPECT_EQ(SteerAfter(1500, 700), 1) << "in the top band the pointer keeps the steering; the key is not read";
  GetInput().PointerUp();
  GetInput().SetKey("Left", false);
  GetInput().SetKey("D", true);
  RunFrames(1);
  EXPECT_EQ(MyInputManager::Instance->steerInput, 1) << "D alone";
}

// A run scene's HUD canvas with BRAKE where the game has it, in the top right corner.
class MyInputManagerTouchTest : public EngineFixture {
 protected:
  MyInputManagerTouchTest() {
    RegisterTestVehicleTypes(GetEngine());
    EXPECT_TRUE(LoadScene(R"({"objects": [
        {"name": "Input", "components": [{"type": "MyInputManager"}]},
        {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Brake", "layer": "UI", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1, 0], "anchorMax": [1, 1, 0], "pivot": [1, 1, 0],
             "anchoredPosition": [-40, -30, 0], "sizeDelta": [220, 150, 0]},
            {"type": "TouchButton", "buttonName": "Brake"}]}]}]})"));
  }
  Input& GetInput() { return GetEngine().GetInput(); }
};

// Where a finger goes, as fractions of the screen from the bottom-left; "brake" is BRAKE's middle.
struct Finger {
  float x, y;
  // When set, the fractions are ignored and the position comes from the control's rectangle.
  bool onBrake = false;
};

struct FingersCase {
  const char* what;
  float previous;               // the steering before
  // A frame runs after each finger, so the manager meets them one at a time and can tell which is
  // the latest.
  std::vector<Finger> fingers;  // put down in this order, all held
  float steerInput;
};

TEST_F(MyInputManagerTouchTest, AnyFingerOffTheControlsAndBelowTheBandSteersAtEveryRenderSize) {
  const Finger brake{0, 0, true};
  // At height 740 a finger at 0.6 is at 444, below the band's edge at 540, and one at 0.9 is at
  // 666, inside it. At height 370 the finger at 0.6 is at 222 and must still steer, which a band
  // of a fixed 200 pixels would prevent.
  const FingersCase cases[] = {
      {"40 % from the top, left", 1, {{0.2f, 0.6f}}, -1},
      {"40 % from the top, right", -1, {{0.8f, 0.6f}}, 1},
      {"in the top band, left", 1, {{0.2f, 0.9f}}, 1},
      {"BRAKE alone", -1, {brake}, -1},
      {"BRAKE, then a finger on the right", -1, {brake, {0.8f, 0.3f}}, 1},
      {"BRAKE, then a finger on the left", 1, {brake, {0.2f, 0.3f}}, -1},
      {"a finger on the left, then BRAKE", 1, {{0.2f, 0.3f}, brake}, -1},
      {"left, then right: the latest steers", -1, {{0.2f, 0.3f}, {0.8f, 0.3f}}, 1},
      {"right, then one in the band", -1, {{0.8f, 0.3f}, {0.2f, 0.95f}}, 1},
  };
  // All three sizes have the same shape, at scales 1, 0.75 and 0.5.
  for (const auto& [width, height] : {std::pair{1640, 740}, std::pair{1230, 555}, std::pair{820, 370}}) {
    GetInput().SetScreenSize(width, height);
    const float scale = static_cast<float>(width) / 1640;
    const auto at = [&](const Finger& finger) {
      // The middle follows from the scene: 40 + 220 / 2 = 150 in from the right and 30 + 150 / 2 =
      // 105 down from the top. That is (1490, 635) at full size and (745, 317.5) at 820 x 370.
      return finger.onBrake
                 ? Vector3(static_cast<float>(width) - 150 * scale, static_cast<float>(height) - 105 * scale, 0)
                 : Vector3(finger.x * static_cast<float>(width), finger.y * static_cast<float>(height), 0);
    };
    for (const FingersCase& c : cases) {
      const float before = c.previous;
      // A finger at the bottom edge sets the previous steering. Its id stays clear of the case's
      // own, which count up from 1.
      GetInput().FingerDown(99, before < 0 ? 1.0f : static_cast<float>(width - 1), 1);
      RunFrames(1);
      // No frame runs between this lift and the next finger, so the steering is not reset to 0 in
      // between.
      GetInput().FingerUp(99);
      ASSERT_EQ(MyInputManager::Instance->steerInput, before);
      std::int64_t id = 1;
      for (const Finger& finger : c.fingers) {
        GetInput().FingerDown(id++, at(finger).x, at(finger).y);
        RunFrames(1);
      }
      EXPECT_EQ(MyInputManager::Instance->steerInput, c.steerInput) << c.what << ", " << width << " x " << height;
      while (id > 1) GetInput().FingerUp(--id);
    }
  }
}

TEST_F(MyInputManagerTest, TheFirstInputManagerOfTheSceneKeepsTheSlot) {
  // Kept only to compare addresses after the load, never dereferenced.
  MyInputManager* first = MyInputManager::Instance.Get();
  ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "MyInputManager"}]},
                                        {"name": "B", "components": [{"type": "MyInputManager"}]}]})"));
  EXPECT_NE(MyInputManager::Instance.Get(), first) << "the earlier scene's manager counts as none";
  // B starts in the same scene and must not take the slot from A.
  EXPECT_EQ(MyInputManager::Instance.Get(), Find("A").GetComponent<MyInputManager>());
}

}  // namespace
}  // namespace ravelmoor::testing
