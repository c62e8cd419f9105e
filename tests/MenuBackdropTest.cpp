/*
 * Loads the shipped content's menu backdrop in a real engine and checks the vehicle stand and the
 * menu camera. The fixture gives the engine a folder of its own and gathers log messages above
 * Info in a list, which the tests expect to stay empty. Load marks one catalogue entry as selected
 * and then loads the scene, in that order, so that the display finds the selection when it starts.
 * The tests then run frames and read the scene's objects.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "cameras/MainMenuCameraControls.h"
#include "game/GameManager.h"
#include "garage/PlayerData.h"
#include "garage/SelectedVehicleDisplay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/maths/Quaternion.h"
#include "platform/render/Camera.h"

namespace ravelmoor::testing {
namespace {

// The shipped menu backdrop in its preview scene, with the catalogue's selection set before the
// scene starts.
class MenuBackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("ravelmoor-backdrop-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    engine_ = std::make_unique<Engine>(EngineConfig{RAVELMOOR_CONTENT_DIR, folder_, 1});
    engine_->GetLog().SetStderrEnabled(false);
    engine_->GetLog().AddSink([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Info) problems.emplace_back(message);
    });
    RegisterGameTypes(*engine_);
    ASSERT_TRUE(engine_->GetContent().LoadProject());
  }
  void TearDown() override {
    // The engine goes first: its log sink writes to the problems list through this fixture, and
    // that list is declared after the engine and would be destroyed before it. The folder is
    // removed once nothing uses it.
    engine_.reset();
    std::filesystem::remove_all(folder_);
  }

  void Load(int selected) {
    auto& catalogue = static_cast<PlayerData&>(engine_->GetContent().GetAsset("VehicleCatalogue"));
    for (std::size_t i = 0; i < catalogue.players.size(); ++i) {
      // Clears the mark on the other entries as well, so just the requested one is selected
      // whatever the catalogue file says.
      catalogue.players[i].selected = static_cast<int>(i) == selected;
    }
    ASSERT_TRUE(engine_->GetWorld().LoadSceneNow("MenuBackdropPreview")) << (problems.empty() ? "" : problems.back());
  }
  void RunSeconds(double seconds) {
    // Time passes in frames of 1/59 s and a part frame is dropped, so 2 seconds are 118 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 59); ++frame) engine_->RunFrame(1.0 / 59);
  }
  GameObject& Find(const std::string& path) { return *engine_->GetWorld().Find(path); }

  std::unique_ptr<Engine> engine_;
  std::vector<std::string> problems;

 private:
  std::filesystem::path folder_;
};

class SelectedVehicleTest : public MenuBackdropTest, public ::testing::WithParamInterface<int> {};

// Each catalogue entry has its display object, the driver on foot too, and none of them drives,
// walks off the stand or claims to be the player's vehicle.
TEST_P(SelectedVehicleTest, TheSelectedVehicleStandsOnTheTurningStand) {
  Load(GetParam());
  RunSeconds(2);
  const SelectedVehicleDisplay& display = *Find("MenuBackdrop/Stand").GetComponent<SelectedVehicleDisplay>();
  // The display's list and the catalogue are matched by index, so they must be of the same length
  // before an index is used on either.
  ASSERT_EQ(display.cars.size(), GameManager::instance->playerData->players.size());
  EXPECT_EQ(display.Shown(), GetParam());
  for (std::size_t i = 0; i < display.cars.size(); ++i) {
    EXPECT_EQ(display.cars[i]->IsActiveSelf(), static_cast<int>(i) == GetParam()) << display.cars[i]->Name();
  }
  const GameObject& shown = *display.cars[GetParam()];
  // Two seconds have passed by now, so an object that still drove or walked would have left the
  // middle.
  EXPECT_NEAR(shown.GetTransform().LocalPosition().Length(), 0, 1e-4f) << "still at the middle of the turntable";
  EXPECT_FALSE(GameManager::instance->inCar);
  const Quaternion start = Find("MenuBackdrop/Stand/Turntable").GetTransform().Rotation();
  RunSeconds(1);
  // The stand turns 12 degrees a second; the half degree of slack covers the difference between
  // whole frames and the engine's own steps.
  EXPECT_NEAR(Quaternion::Angle(start, Find("MenuBackdrop/Stand/Turntable").GetTransform().Rotation()), 12, 0.5f);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SelectedVehicleTest, ::testing::Values(0, 3, 6, 7));

TEST_F(MenuBackdropTest, TheMenuCameraStartsInTheMainViewAndGlidesToTheGarage) {
  Load(0);
  engine_->RunFrame(1.0 / 59);
  GameObject& camera = Find("MenuBackdrop/MenuCamera");
  MainMenuCameraControls& controls = *camera.GetComponent<MainMenuCameraControls>();
  EXPECT_FALSE(controls.inGarage);
  EXPECT_EQ(controls.cam.Get(), camera.GetComponent<Camera>());
  EXPECT_TRUE(camera.GetComponent<Camera>() == Camera::Rendering(*engine_)) << "the backdrop's camera renders";
  EXPECT_NEAR((camera.GetTransform().Position() - controls.mainPosition).Length(), 0, 1e-4f);

  controls.SwitchCameraPosition();
  RunSeconds(3);
  EXPECT_TRUE(GameManager::instance->inGarge);
  // Three seconds of gliding bring the camera within 0.01 of the garage pose, which it approaches
  // by a share of the remaining way at each step.
  EXPECT_LT((camera.GetTransform().Position() - controls.garagePosition).Length(), 0.01f);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace ravelmoor::testing
