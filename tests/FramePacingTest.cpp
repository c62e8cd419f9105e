/*
 * Checks two decisions about drawing the shipped run scene: how many frames a second to aim for,
 * and whether the picture has to be drawn again. The rate depends on the player's limit and on
 * whether the run is paused or over. The redraw check compares against what the pacing object last
 * saw, so the order of calls in that test matters.
 */
#include <gtest/gtest.h>

#include "app/FramePacing.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedGameScene.h"

namespace ravelmoor::testing {
namespace {

using FramePacingTest = ShippedGameScene;

// A run in play goes at the player's frame rate, up to the game's own; paused or over, it is a
// still screen of at most 30.
TEST_F(FramePacingTest, ARunInPlayGoesAtTheChosenRateAndEveryOtherScreenAtThirtyAtMost) {
  RunFrame();
  RenderSettings& settings = GetEngine().GetRender().Settings();
  // In play, a limit of 60 gives 59 and a limit of 30 stays 30. Paused or dead, the result is 30
  // even when the limit is 60.
  const struct {
    const char* what;
    int limit;
    bool paused, dead;
    int rate;
  } cases[] = {
      {"in play at 60", 60, false, false, 59},  {"in play at 30", 30, false, false, 30},
      {"paused at 60", 60, true, false, 30},    {"paused at 30", 30, true, false, 30},
      {"after the death", 60, false, true, 30},
  };
  for (const auto& c : cases) {
    // All three inputs are set on every turn, so nothing carries over from the case before.
    settings.SetFrameRateLimit(c.limit);
    GameManager::instance->paused = c.paused;
    GameManager::instance->dead = c.dead;
    EXPECT_EQ(FramePacing::Rate(GetEngine()), c.rate) << c.what;
  }
}

// A frame is drawn again only when it can look different from the one on show.
TEST_F(FramePacingTest, AStillScreenIsDrawnAgainOnlyWhenSomethingOnItChangesOrMoves) {
  const Viewport frame{1640, 740};
  // One object serves the whole test, because it remembers the last picture between calls.
  FramePacing pacing;
  RunFrame();
  EXPECT_TRUE(pacing.PictureChanged(GetEngine(), frame, false)) << "the first frame";
  EXPECT_FALSE(pacing.PictureChanged(GetEngine(), frame, false)) << "nothing happened since";
  RunFrame();
  EXPECT_TRUE(pacing.PictureChanged(GetEngine(), frame, false)) << "the run moved on";

  GetEngine().GetClock().SetTimeScale(0);  // the pause screen's stillness
  RunFrame();
  // The result is dropped on purpose: this call takes in the frame just run, so the next one
  // compares two frames with no game time between them.
  pacing.PictureChanged(GetEngine(), frame, false);
  RunFrame();
  EXPECT_FALSE(pacing.PictureChanged(GetEngine(), frame, false)) << "game time stood still";
  EXPECT_TRUE(pacing.PictureChanged(GetEngine(), frame, true)) << "the window asked";
  EXPECT_TRUE(pacing.PictureChanged(GetEngine(), {820, 370}, false)) << "another size";
  // Returns to the first size and uses up that change, so the label is the only difference tested
  // next.
  pacing.PictureChanged(GetEngine(), frame, false);

  GetWorld().Find("Canvas/HUD/ScoreDisplayer/TimeText")->GetComponent<Text>()->text = "12:34:56";
  // Game time is still stopped, so a frame passes without moving the run.
  RunFrame();
  EXPECT_TRUE(pacing.PictureChanged(GetEngine(), frame, false)) << "a label changed";
  EXPECT_FALSE(pacing.PictureChanged(GetEngine(), frame, false));

  Camera* camera = GetEngine().GetRender().RenderingCamera();
  ASSERT_NE(camera, nullptr);
  Transform& placement = camera->Object().GetTransform();
  // No frame runs after the move, so the check must read the camera's place at the moment of the
  // call.
  placement.SetPosition(placement.Position() + Vector3(0, 1, 0));
  EXPECT_TRUE(pacing.PictureChanged(GetEngine(), frame, false)) << "the camera moved";
}

}  // namespace
}  // namespace ravelmoor::testing
