/*
 * Draws the run scene offscreen and checks that a tower between the camera and the player fades
 * until the player shows through, and looks as before once nothing is kept in sight. What is
 * visible is found by drawing the same view with and without an object and comparing the pixels.
 * Fades follow the game time given to each frame, so the tests step that time forward by hand. The
 * second test compares two renderers of one render world, each with its own progress through the
 * fade.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cameras/CameraFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/host/Window.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "tests/support/ShippedGameScene.h"

namespace ravelmoor::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 144;

using Picture = std::vector<std::uint8_t>;

// Takes the index of a pixel's first byte and ignores the fourth. The limit applies to the sum of
// three channels: a change of 8 in each gives 24 and still counts as equal, 25 counts as
// different.
bool Differs(const Picture& a, const Picture& b, std::size_t at) {
  return std::abs(a[at] - b[at]) + std::abs(a[at + 1] - b[at + 1]) + std::abs(a[at + 2] - b[at + 2]) > 24;
}

// The run scene's isometric camera, keeping its offset from the player parked just behind a
// tower block, so that the tower stands between the two.
class SeeThroughSceneryTest : public ShippedGameScene {
 protected:
  void SetUp() override {
    ShippedGameScene::SetUp();
    // A fatal failure only returns from the function it happens in, so the base SetUp can fail and
    // still come back here.
    if (HasFatalFailure()) return;
    std::string error;
    if (!window_.Open("SeeThroughSceneryTest", kWidth, kHeight, false, WindowMode::Offscreen, error)) {
      // Returns from SetUp and keeps the body from running, so a machine without such a context
      // reports a skip instead of a failure.
      GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << error;
    }
    renderer_ = std::make_unique<Renderer>(GetEngine().GetRender());
    ASSERT_TRUE(renderer_->Initialise(error)) << error;
    GetEngine().GetInput().SetScreenSize(kWidth, kHeight);
  }

  Picture Draw(double gameTime) {
    renderer_->RenderFrame({kWidth, kHeight}, gameTime);
    Picture pixels;
    renderer_->ReadPixels(pixels);
    return pixels;
  }

  Window window_;
  // Made once the window is open, and declared after it so that it is destroyed first, while the
  // window's OpenGL context still exists.
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(SeeThroughSceneryTest, ATowerBetweenTheCameraAndThePlayerFadesAndComesBack) {
  RunFrame();
  GameObject& cameraObject = *GetWorld().Find("IsometricCamera");
  Camera& camera = *cameraObject.GetComponent<Camera>();
  CameraFollow& follow = *cameraObject.GetComponent<CameraFollow>();
  ASSERT_TRUE(follow.carTransform) << "the camera follows the player";
  GameObject& player = *follow.carTransform;
  EXPECT_EQ(camera.keepInSight.Get(), &player) << "the chase camera keeps its player in sight";
  follow.SetEnabled(false);
  // Without shadows, hiding the player or the tower changes only their own pixels.
  GetEngine().GetRender().Settings().SetShadowQuality(ShadowQuality::Disable);

  GameObject* tower = GetWorld().Find("City/Blocks/Block_27_-27");
  ASSERT_NE(tower, nullptr);
  const Vector3 offset = follow.AbsoluteInitCameraPosition();
  // The level direction from the camera's side to the far side. The player is parked 24 units
  // beyond the tower's centre, so a camera placed at the player plus the offset looks back across
  // the tower.
  const Vector3 away = Vector3{offset.x, 0, offset.z}.Normalized() * -1.0f;
  Vector3 parked = tower->GetTransform().Position() + away * 24.0f;
  // Keeps the player's own height instead of taking over the tower's.
  parked.y = player.GetTransform().Position().y;
  player.GetTransform().SetPosition(parked);
  // Remembered so that the fade can be turned off with Reset and on again with the same object.
  const Ref<GameObject> followed = camera.keepInSight;

  // The isometric view, and a perspective one from farther along the same line, above the tower.
  const struct {
    const char* view;
    bool orthographic;
    float distance;  // times the isometric offset
    // The isometric row copies the camera's own planes here, before the loop overwrites them.
    float nearPlane, farPlane;
  } views[] = {{"isometric", true, 1, camera.nearClipPlane, camera.farClipPlane},
               {"perspective", false, 3, 0.3f, 1000}};
  // Runs on through both views because the renderer is shared: the first view ends at 1 s and the
  // second begins at 2 s, so time never goes back.
  double time = 0;
  for (const auto& view : views) {
    SCOPED_TRACE(view.view);
    camera.orthographic = view.orthographic;
    camera.fieldOfView = 20;
    camera.nearClipPlane = view.nearPlane;
    camera.farClipPlane = view.farPlane;
    cameraObject.GetTransform().SetPosition(parked + offset * view.distance);

    // The player's pixels: where the picture changes when the player goes, with the tower gone.
    camera.keepInSight.Reset();
    tower->SetActive(false);
    const Picture clear = Draw(time);
    player.SetActive(false);
    const Picture clearEmpty = Draw(time);
    player.SetActive(true);
    tower->SetActive(true);
    std::vector<std::size_t> playerPixels;
    for (std::size_t at = 0; at + 3 < clear.size(); at += 4) {
      if (Differs(clear, clearEmpty, at)) playerPixels.push_back(at);
    }
    // Enough pixels for the shares below to mean something, and never a division by zero.
    ASSERT_GT(playerPixels.size(), 40U) << "the player is in the picture";
    // The share, from 0 to 1, of the player's pixels on which two pictures differ. With and
    // without the player it tells how much of the player is seen; between two moments it tells how
    // far the fade has moved.
    const auto shownOn = [&](const Picture& with, const Picture& without) {
      std::size_t shown = 0;
      for (std::size_t at : playerPixels) shown += Differs(with, without, at) ? 1 : 0;
      return static_cast<double>(shown) / static_cast<double>(playerPixels.size());
    };

    const Picture opaque = Draw(time);
    player.SetActive(false);
    const Picture opaqueEmpty = Draw(time);
    player.SetActive(true);
    EXPECT_LT(shownOn(opaque, opaqueEmpty), 0.05) << "the tower hides the player when nothing fades";

    camera.keepInSight = followed;
    Draw(time + 0.05);
    const Picture starting = Draw(time + 0.1);
    for (double t = 0.15; t < 0.5; t += 0.05) Draw(time + t);
    const Picture faded = Draw(time + 0.5);
    player.SetActive(false);
    // A millisecond is too short for the tower to change visibly, so the difference from the last
    // picture is the player's.
    const Picture fadedEmpty = Draw(time + 0.5 + 1e-3);
    player.SetActive(true);
    EXPECT_GT(shownOn(faded, fadedEmpty), 0.6) << "the player is seen through the tower";
    EXPECT_GT(shownOn(starting, opaque), 0.2) << "half way through the fade, after 0.1 s";
    EXPECT_GT(shownOn(starting, faded), 0.2) << "and eases in, not at once";

    camera.keepInSight.Reset();
    for (double t = 0.55; t < 1; t += 0.05) Draw(time + t);
    // Compares every byte, which is stricter than Differs: a tower left just short of solid would
    // fail.
    EXPECT_TRUE(Draw(time + 1) == opaque) << "with nothing kept in sight, the tower is drawn exactly as before";
    time += 2;
  }
}

// Frames only prepared move a fade on as drawn ones do, and the scenery they merged is drawn
// later: half way through the tower's fade, the first frame drawn after prepared ones is the
// frame drawn after every one was drawn.
TEST_F(SeeThroughSceneryTest, AFrameAfterPreparedOnesIsTheFrameAfterDrawnOnes) {
  RunFrame();
  GameObject& cameraObject = *GetWorld().Find("IsometricCamera");
  Camera& camera = *cameraObject.GetComponent<Camera>();
  CameraFollow& follow = *cameraObject.GetComponent<CameraFollow>();
  ASSERT_TRUE(follow.carTransform);
  follow.SetEnabled(false);
  GameObject* tower = GetWorld().Find("City/Blocks/Block_27_-27");
  ASSERT_NE(tower, nullptr);
  const Vector3 offset = follow.AbsoluteInitCameraPosition();
  Vector3 parked = tower->GetTransform().Position() + Vector3{offset.x, 0, offset.z}.Normalized() * -24.0f;
  parked.y = follow.carTransform->GetTransform().Position().y;
  follow.carTransform->GetTransform().SetPosition(parked);
  cameraObject.GetTransform().SetPosition(parked + offset);
  const Ref<GameObject> followed = camera.keepInSight;

  camera.keepInSight.Reset();
  const Picture opaque = Draw(0);
  // Shares the scene with the fixture's renderer but keeps its own fade, so the two can be led
  // through the same times in different ways.
  Renderer prepared(GetEngine().GetRender());
  std::string error;
  ASSERT_TRUE(prepared.Initialise(error)) << error;
  // Matches the drawn frame at 0 s, so both renderers start from a solid tower before the player
  // is kept in sight.
  prepared.PrepareFrame({kWidth, kHeight}, 0);
  camera.keepInSight = followed;
  // Covers 0.05 and 0.1 s. The bound lies clear of both 0.1 and 0.15, so rounding cannot add or
  // drop a step.
  for (double t = 0.05; t < 0.12; t += 0.05) {
    Draw(t);
    prepared.PrepareFrame({kWidth, kHeight}, t);
  }
  const Picture drawn = Draw(0.15);
  prepared.RenderFrame({kWidth, kHeight}, 0.15);
  Picture afterPrepared;
  prepared.ReadPixels(afterPrepared);
  // Without this the next check could pass on two pictures in which nothing had faded.
  EXPECT_FALSE(drawn == opaque) << "the tower is fading";
  EXPECT_TRUE(afterPrepared == drawn);
}

}  // namespace
}  // namespace ravelmoor::testing
