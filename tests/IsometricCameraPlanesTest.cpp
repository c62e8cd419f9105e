#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

// The run scene's isometric camera, held over the tallest blocks of the city with the offset it
// keeps from the player, must show the same picture as a camera whose clip planes are far out
// of the way: a plane through a tower shows as a flat cut face or a triangle of sky.
class IsometricCameraPlanesTest : public ShippedGameScene {
 protected:
  void SetUp() override {
    ShippedGameScene::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    if (!window_.Open("IsometricCameraPlanesTest", kWidth, kHeight, false, WindowMode::Offscreen, error)) {
      GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << error;
    }
    renderer_ = std::make_unique<Renderer>(GetEngine().GetRender());
    ASSERT_TRUE(renderer_->Initialise(error)) << error;
    GetEngine().GetInput().SetScreenSize(kWidth, kHeight);
  }

  std::vector<std::uint8_t> Draw() {
    renderer_->RenderFrame({kWidth, kHeight}, 0);
    std::vector<std::uint8_t> pixels;
    renderer_->ReadPixels(pixels);
    return pixels;
  }

  Window window_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(IsometricCameraPlanesTest, NothingInTheViewIsCutOverTheTowers) {
  RunFrame();
  GameObject& cameraObject = *GetWorld().Find("IsometricCamera");
  Camera& camera = *cameraObject.GetComponent<Camera>();
  CameraFollow& follow = *cameraObject.GetComponent<CameraFollow>();
  ASSERT_TRUE(follow.carTransform) << "the camera follows the player";
  // The offset it keeps from the player; held still from here on, so it cannot wander off.
  const Vector3 offset = follow.AbsoluteInitCameraPosition();
  follow.SetEnabled(false);
  // Shadows are fitted to the planes; compared without them, only what is drawn differs.
  GetEngine().GetRender().Settings().SetShadowQuality(ShadowQuality::Disable);
  const float nearPlane = camera.nearClipPlane, farPlane = camera.farClipPlane;

  // A tower block at each focus, from behind the player to far in front of them: toward the
  // bottom of the picture, the towers rise toward the camera.
  const Vector3 away = Vector3{offset.x, 0, offset.z}.Normalized() * -1.0f;
  for (const char* block : {"Block_27_-27", "Block_-27_27"}) {
    const GameObject* tower = GetWorld().Find("City/Blocks/" + std::string(block));
    ASSERT_NE(tower, nullptr) << block;
    for (float beyond : {-8.0f, 0.0f, 8.0f, 16.0f, 24.0f}) {
      const Vector3 focus = tower->GetTransform().Position() + away * beyond;
      cameraObject.GetTransform().SetPosition(focus + offset);
      camera.nearClipPlane = nearPlane;
      camera.farClipPlane = farPlane;
      const std::vector<std::uint8_t> shipped = Draw();
      camera.nearClipPlane = -2000;
      camera.farClipPlane = 2000;
      const std::vector<std::uint8_t> unbounded = Draw();
      ASSERT_EQ(shipped.size(), unbounded.size());

      int differing = 0;
      for (std::size_t at = 0; at + 3 < shipped.size(); at += 4) {
        const int difference = std::abs(shipped[at] - unbounded[at]) + std::abs(shipped[at + 1] - unbounded[at + 1]) +
                               std::abs(shipped[at + 2] - unbounded[at + 2]);
        if (difference > 60) ++differing;
      }
      EXPECT_LE(differing, kWidth * kHeight / 500)
          << block << " " << beyond << " beyond the focus: " << differing
          << " pixels change when the clip planes move out of the way; near " << nearPlane << ", far " << farPlane;
    }
  }
}

}  // namespace
}  // namespace ravelmoor::testing
