#include <gtest/gtest.h>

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
    RegisterTestVehicleTypes(GetEngine());
    EXPECT_TRUE(LoadScene(R"({"objects": [{"name": "Input", "components": [{"type": "MyInputManager"}]}]})"));
  }
  Input& GetInput() { return GetEngine().GetInput(); }
  float SteerAfter(float x, float y) {
    GetInput().PointerDown(x, y);
    RunFrames(1);
    return MyInputManager::Instance->GetSteerInput();
  }
};

struct PointerCase {
  const char* where;
  float x, y;
  float previous;  // the steering held the frame before
  float steerInput;
};

TEST_F(MyInputManagerTest, ThePointerSteersByScreenHalfAndTheTopBandAndCentreKeepTheSteering) {
  ASSERT_TRUE(MyInputManager::Instance);
  // Even width 1640: half is 820. Odd width 1641: half is still 820 (whole-number division), so
  // 820.5 is on the right half, not the centre.
  for (const int width : {1640, 1641}) {
    GetInput().SetScreenSize(width, 740);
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
  EXPECT_EQ(SteerAfter(1500, 700), 1) << "in the top band the pointer keeps the steering; the key is not read";
  GetInput().PointerUp();
  GetInput().SetKey("Left", false);
  GetInput().SetKey("D", true);
  RunFrames(1);
  EXPECT_EQ(MyInputManager::Instance->steerInput, 1) << "D alone";
}

TEST_F(MyInputManagerTest, TheFirstInputManagerOfTheSceneKeepsTheSlot) {
  MyInputManager* first = MyInputManager::Instance.Get();
  ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "MyInputManager"}]},
                                        {"name": "B", "components": [{"type": "MyInputManager"}]}]})"));
  EXPECT_NE(MyInputManager::Instance.Get(), first) << "the earlier scene's manager counts as none";
  EXPECT_EQ(MyInputManager::Instance.Get(), Find("A").GetComponent<MyInputManager>());
}

}  // namespace
}  // namespace ravelmoor::testing
