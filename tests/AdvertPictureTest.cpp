#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Image.h"
#include "standins/AdvertPanel.h"
#include "standins/HouseAdvert.h"
#include "tests/support/CheapGraphicsContent.h"
#include "tests/support/CommandRun.h"
#include "tests/support/PngImage.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

// The application's advert panel on the shipped content, showing house adverts straight away.
class AdvertPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("advert-pictures");
    game_ = std::make_unique<ShippedEngine>(folder_ / "data");
    ASSERT_TRUE(game_->Start("MainMenu"));
    panel_ = game_->GetWorld().FindComponent<AdvertPanel>();
    ASSERT_NE(panel_, nullptr);
    panel_->interstitialCloseAfter = 0;
  }
  void TearDown() override {
    game_.reset();
    std::filesystem::remove_all(folder_);
  }
  PictureLibrary& Pictures() { return game_->GetEngine().GetRender().Pictures(); }
  // Puts house advert `index` on the panel and takes it off again; what its picture side showed.
  const Sprite* Show(int index) {
    AdvertShowing showing;
    showing.houseAdvert = index;
    EXPECT_TRUE(panel_->Present(std::move(showing)));
    const Sprite* shown = panel_->art.Get()->picture;
    shownDrawing_ = panel_->drawing.Get()->IsActiveSelf();
    shownColor_ = panel_->art.Get()->color;
    panel_->CloseAdvert();
    EXPECT_FALSE(panel_->IsShowing());
    return shown;
  }

  std::filesystem::path folder_;
  std::unique_ptr<ShippedEngine> game_;
  AdvertPanel* panel_ = nullptr;
  bool shownDrawing_ = false;
  Color shownColor_;
};

TEST_F(AdvertPictureTest, EachHouseAdvertShowsItsOwnInstalledPicture) {
  std::set<const Sprite*> seen;
  for (int index = 0; index < static_cast<int>(kHouseAdverts.size()); ++index) {
    const HouseAdvert& advert = kHouseAdverts[static_cast<std::size_t>(index)];
    std::string problem;
    const Sprite* installed = Pictures().Find(advert.picture, problem);
    ASSERT_NE(installed, nullptr) << problem;
    EXPECT_EQ(Show(index), installed) << advert.headline;
    EXPECT_FALSE(shownDrawing_) << advert.headline << ": the flat drawing is hidden over a picture";
    EXPECT_EQ(shownColor_.r, 1) << advert.headline << ": the picture is not tinted";
    seen.insert(installed);
  }
  EXPECT_EQ(seen.size(), kHouseAdverts.size());
  EXPECT_THAT(game_->problems, ::testing::IsEmpty());
}

// A build without pictures, or a picture lost from the install: the advert still shows, as the
// flat drawing on its accent, and the missing file is named once however often it is shown.
TEST_F(AdvertPictureTest, AnAdvertWithoutItsPictureShowsTheDrawingAndSaysSoOnce) {
  std::filesystem::create_directories(folder_ / "empty");
  Pictures().SetFolder(folder_ / "empty");
  const HouseAdvert& docks = kHouseAdverts[1];
  for (int shown = 0; shown < 2; ++shown) {
    EXPECT_EQ(Show(1), nullptr);
    EXPECT_TRUE(shownDrawing_);
    EXPECT_FLOAT_EQ(shownColor_.g, docks.accent->g);
  }
  ASSERT_EQ(game_->problems.size(), 1u);
  EXPECT_THAT(game_->problems[0], HasSubstr("no picture for the advert \"SALTMARSH DOCKS\""));
  EXPECT_THAT(game_->problems[0], HasSubstr("HouseAdvertSaltmarshDocks.png"));
}

// Through the game binary: the garage's free-cash control brings up a rewarded house advert,
// which one the services' seed decides (a vehicle's for seed 4, a place's for seed 2).
class GameBinaryAdvertTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("binary-adverts"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  PngImage ShotOfTheAdvert(int seed) {
    const std::filesystem::path script = folder_ / "input.txt";
    const std::filesystem::path shot = folder_ / ("advert-" + std::to_string(seed) + ".png");
    std::ofstream(script) << "1.2 press RewardCashButton\n";
    if (content_.empty()) content_ = CheapGraphicsContent(folder_, CheapFrame::Full);
    const CommandRun run = RunCommand(
        std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + (folder_ / ("data-" + std::to_string(seed))).string() +
            "' --content '" + content_.string() + "' --offscreen --scene Garage --seed " + std::to_string(seed) +
            " --input '" + script.string() + "' --at 1.5 --screenshot '" + shot.string() + "'",
        folder_);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return PngImage::Read(shot);
  }

  std::filesystem::path folder_;
  std::filesystem::path content_;  // shadows off: the panel covers the garage, and frames cost less
};

// Mean difference in levels of 255 between the shot's picture side (the left 0.6 of a 1640 × 740
// frame, the picture's own size) and the picture, below the ADVERT badge's corner.
double PictureSideDifference(const PngImage& shot, const PngImage& picture) {
  double total = 0;
  int samples = 0;
  for (int y = 120; y < picture.height; y += 7) {
    for (int x = 0; x < picture.width; x += 7) {
      const std::uint8_t* a = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
      const std::uint8_t* b = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
      for (int channel = 0; channel < 3; ++channel) total += std::abs(a[channel] - b[channel]);
      ++samples;
    }
  }
  return total / (samples * 3);
}

struct AdvertShotCase {
  int seed;
  const char* picture;
};

TEST_F(GameBinaryAdvertTest, TheAdvertOnScreenIsItsOwnInstalledPicture) {
  for (const AdvertShotCase& c :
       {AdvertShotCase{4, "HouseAdvertHeathCruiser"}, AdvertShotCase{2, "HouseAdvertSaltmarshDocks"}}) {
    const PngImage shot = ShotOfTheAdvert(c.seed);
    ASSERT_EQ(shot.width, 1640) << "seed " << c.seed;
    ASSERT_EQ(shot.height, 740);
    for (const HouseAdvert& advert : kHouseAdverts) {
      const PngImage picture = PngImage::Read(PictureLibrary::FindFolder() / (std::string(advert.picture) + ".png"));
      ASSERT_EQ(picture.width, HouseAdvert::kPictureWidth) << advert.picture;
      ASSERT_EQ(picture.height, HouseAdvert::kPictureHeight) << advert.picture;
      const double difference = PictureSideDifference(shot, picture);
      if (advert.picture == c.picture) {
        EXPECT_LT(difference, 3) << "seed " << c.seed << " shows " << advert.picture;
      } else {
        EXPECT_GT(difference, 15) << "seed " << c.seed << " is not " << advert.picture;
      }
    }
  }
}

}  // namespace
}  // namespace ravelmoor::testing
