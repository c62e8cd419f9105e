/*
 * Draws a modal panel twice in an offscreen window and compares the two pictures pixel by pixel.
 * Each case loads its scene, presses buttons in order until the panel is up and takes the first
 * picture; then the camera is moved and the screen behind is switched off for the second. No game
 * frame runs in between, so the differences come from those changes. A difference inside the panel
 * means that it lets something through, while a large one around it proves that the comparison
 * could have noticed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/host/Window.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ShippedGameScene.h"

namespace ravelmoor::testing {
namespace {

constexpr int kWidth = 820;
constexpr int kHeight = 370;  // half of 1640 x 740 in each direction

using Picture = std::vector<std::uint8_t>;

// A press after `after` seconds of play, or as soon as the button can be pressed from then on.
struct Press {
  const char* button;
  double after = 0;
};

// A modal panel, opened the way a player opens it.
struct PanelCase {
  const char* name;
  const char* scene;
  std::vector<Press> presses;
  const char* panel;   // the panel that nothing may show through
  const char* behind;  // a screen under it, taken away for the second picture; may be null
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const PanelCase& panelCase, std::ostream* out) { *out << panelCase.name; }

// The panel is drawn twice: once as the player sees it, once with the world seen from elsewhere
// and the screen under it gone. Inside the panel not one pixel may change.
class OpaquePanelsTest : public ShippedGameScene, public ::testing::WithParamInterface<PanelCase> {
 protected:
  OpaquePanelsTest() { sceneName_ = GetParam().scene; }

  void SetUp() override {
    ShippedGameScene::SetUp();
    // An ASSERT in the base SetUp returns only from that function, so its failure has to be looked
    // for here.
    if (HasFatalFailure()) return;
    std::string error;
    if (!window_.Open("OpaquePanelsTest", kWidth, kHeight, false, WindowMode::Offscreen, error)) {
      GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << error;
    }
    renderer_ = std::make_unique<Renderer>(GetEngine().GetRender());
    ASSERT_TRUE(renderer_->Initialise(error)) << error;
    renderer_->AddOverlayPass(GetEngine().GetUi().Pass());
    GetEngine().GetInput().SetScreenSize(kWidth, kHeight);
  }
  void TearDown() override {
    // TearDown runs even after a skipped or failed SetUp, when renderer_ may still be null. The
    // pass comes off while the renderer still exists, and the renderer goes before the base
    // TearDown and while window_ is still there.
    if (renderer_) renderer_->RemoveOverlayPass(GetEngine().GetUi().Pass());
    renderer_.reset();
    ShippedGameScene::TearDown();
  }

  // Runs the game until the button can be pressed and presses it; false after a minute without.
  bool PressWhenShown(const char* button) {
    for (int frame = 0; frame < 59 * 60; ++frame) {
      if (GetEngine().GetUi().PressButton(button) == UiSystem::PressResult::Pressed) return true;
      RunFrame();
    }
    return false;
  }

  // Advances nothing in the game: it lays out the UI, renders at the clock's present time and
  // reads the picture back. Two calls in a row use the same time, so time-driven effects do not
  // count as differences.
  Picture Draw() {
    GetEngine().GetUi().Layout(kWidth, kHeight);
    renderer_->RenderFrame({kWidth, kHeight}, GetEngine().GetClock().Time());
    Picture pixels;
    renderer_->ReadPixels(pixels);
    return pixels;
  }

  Window window_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_P(OpaquePanelsTest, NothingBehindAModalPanelShowsThroughIt) {
  const PanelCase& panelCase = GetParam();
  for (const Press& press : panelCase.presses) {
    RunSeconds(press.after);
    ASSERT_TRUE(PressWhenShown(press.button)) << press.button;
  }
  RunSeconds(1);
  GameObject* panel = GetWorld().Find(panelCase.panel);
  ASSERT_NE(panel, nullptr) << panelCase.panel;
  ASSERT_TRUE(panel->IsActiveInHierarchy()) << panelCase.panel << " is not shown";

  const Picture seen = Draw();
  Camera* camera = GetEngine().GetRender().RenderingCamera();
  ASSERT_NE(camera, nullptr);
  Transform& view = camera->Object().GetTransform();
  // The view is moved directly and no frame runs afterwards, so a script that steers the camera
  // gets no chance to move it back.
  view.SetPosition(view.Position() + Vector3{37, 11, -23});
  if (panelCase.behind) {
    GameObject* behind = GetWorld().Find(panelCase.behind);
    ASSERT_NE(behind, nullptr) << panelCase.behind;
    // The screen behind must not be a parent of the panel, or the panel would vanish with it; in
    // the cases below the two sit on separate branches under Canvas.
    behind->SetActive(false);
  }
  const Picture changed = Draw();

  // Pixels, bottom row first; two in from the panel's edges, where its border is smoothed.
  const UiRect rect = panel->GetComponent<RectTransform>()->ScreenRect();
  // Both ranges leave out their upper end. A panel at x 100 with width 200 gives left 102 and
  // right 298, so columns 102 to 297 count as inside, 196 of them.
  const int left = static_cast<int>(rect.x) + 2, right = static_cast<int>(rect.x + rect.width) - 2;
  const int bottom = static_cast<int>(rect.y) + 2, top = static_cast<int>(rect.y + rect.height) - 2;
  int changedInside = 0, changedOutside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Four bytes per pixel, row after row; the fourth is left out of the comparison. Pixel (10,
      // 2) starts at (2 * 820 + 10) * 4 = 6600.
      const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
      const bool differs =
          seen[at] != changed[at] || seen[at + 1] != changed[at + 1] || seen[at + 2] != changed[at + 2];
      const bool inside = x >= left && x < right && y >= bottom && y < top;
      if (inside) {
        changedInside += differs ? 1 : 0;
      } else {
        ++outside;
        changedOutside += differs ? 1 : 0;
      }
    }
  }
  // Guards against an empty pass: if moving the camera changed nothing, zero changes inside would
  // prove nothing. With 200000 pixels outside, more than 20000 must differ.
  EXPECT_GT(changedOutside, outside / 10) << "the screen behind changed around the panel";
  EXPECT_EQ(changedInside, 0) << "pixels of " << panelCase.panel << " that followed the screen behind, of "
                              << (right - left) * (top - bottom);
}

// The case name becomes part of the test name, so it must be unique. In the last case the second
// CloseAdButton press comes at least nine seconds after the reward button.
INSTANTIATE_TEST_SUITE_P(
    Panels, OpaquePanelsTest,
    ::testing::Values(PanelCase{"Consent", "MainMenu", {}, "Canvas/ConsentDialog/Dialog/Panel", "Canvas/MenuPanel"},
                      PanelCase{"PrivacyNotice",
                                "MainMenu",
                                {{"ConsentAgreeButton"}},
                                "Canvas/PrivacyPolicyScreen/Panel",
                                "Canvas/MenuPanel"},
                      PanelCase{"Settings",
                                "MainMenu",
                                {{"ConsentAgreeButton"}, {"AcceptButton"}, {"SettingsButton"}},
                                "Canvas/SettingsScreen/Panel",
                                "Canvas/MenuPanel"},
                      PanelCase{"Profile",
                                "MainMenu",
                                {{"ConsentAgreeButton"}, {"AcceptButton"}, {"ProfileButton"}},
                                "Canvas/ProfileScreen/Panel",
                                "Canvas/MenuPanel"},
                      PanelCase{"Leaderboard",
                                "MainMenu",
                                {{"ConsentAgreeButton"}, {"AcceptButton"}, {"LeaderboardButton"}},
                                "Canvas/LeaderboardScreen/Panel",
                                "Canvas/MenuPanel"},
                      PanelCase{"Pause", "GameScene", {{"PauseButton"}}, "Canvas/PauseScreen/Panel", "Canvas/HUD"},
                      PanelCase{
                          "GameOver", "GameScene", {{"CloseAdButton"}}, "Canvas/GameOverScreen/Panel", "Canvas/HUD"},
                      PanelCase{"RewardOverTheGameOver",
                                "GameScene",
                                {{"CloseAdButton"}, {"RewardCashButton"}, {"CloseAdButton", 9}},
                                "Canvas/RewardAdCompleteWindow/Panel",
                                "Canvas/GameOverScreen"}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelmoor::testing
