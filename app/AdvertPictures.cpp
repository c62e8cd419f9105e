/*
 * Makes one PNG for each entry of kHouseAdverts, picking the route by whether the advert names a
 * vehicle. With one, the garage scene is stepped to that vehicle on its stand; without one, the
 * advert's own scene is drawn from the preview camera. Both routes share one ScenePicture and use
 * it in the same order: settle the scene, aim the camera, write the file. An advert that fails
 * turns the overall result false but does not stop the loop.
 */
#include "app/AdvertPictures.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/ScenePicture.h"
#include "garage/PlayerData.h"
#include "garage/VehiclePurchaseSystem.h"
#include "platform/Engine.h"
#include "platform/QuotedText.h"
#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "standins/HouseAdvert.h"

namespace ravelmoor {
namespace {

constexpr const char* kGarageScene = "Garage";
// The garage's object that frames the stand alone, with the garage camera's field of view.
constexpr const char* kStandCamera = "AdvertCamera";
constexpr float kStandFieldOfView = 46;

// The garage is stepped on to the vehicle as a player would, with its paint put back to the
// factory's first; the catalogue is restored after, as the later pictures' runs read it.
bool PictureVehicle(Engine& engine, ScenePicture& picture, const HouseAdvert& advert,
                    const std::filesystem::path& file) {
  // Comes first because the lookup below searches the world for the garage's component, which is
  // there once the scene has been loaded.
  if (!picture.Settle(kGarageScene)) return false;
  auto* garage = engine.GetWorld().FindComponent<VehiclePurchaseSystem>();
  PlayerData* catalogue = garage ? garage->playerData : nullptr;
  if (!catalogue) {
    std::cerr << "error: --environment-pictures: no garage with a vehicle catalogue in " << QuotedText(kGarageScene)
              << " for the advert " << QuotedText(advert.headline) << "\n";
    return false;
  }
  const auto entry = std::find_if(catalogue->players.begin(), catalogue->players.end(),
                                  [&](const Players& player) { return player.carName == advert.vehicle; });
  if (entry == catalogue->players.end()) {
    std::cerr << "error: --environment-pictures: the advert " << QuotedText(advert.headline) << " shows the vehicle "
              << QuotedText(advert.vehicle) << ", which is not in the vehicle catalogue\n";
    return false;
  }
  // The whole list is copied before the paint changes, so the assignment after Write undoes them
  // whether or not the picture was made. An early return added between the two would have to put
  // the copy back itself.
  const std::vector<Players> kept = catalogue->players;
  entry->primaryColorCode = entry->defaultPrimaryColor;
  entry->secondaryColorCode = entry->defaultSecondaryColor;
  // The vehicle's index in the catalogue is the garage's target. With currentVehicle at 1,
  // position 3 enters the first loop and position 0 the second; when they are equal neither runs.
  // Both loops rely on Next and Previous to move currentVehicle.
  const int position = static_cast<int>(entry - catalogue->players.begin());
  while (garage->currentVehicle < position) garage->Next();
  while (garage->currentVehicle > position) garage->Previous();
  picture.UseCamera(kGarageScene, kStandCamera, kStandFieldOfView);
  const bool made = picture.Write({HouseAdvert::kPictureWidth, HouseAdvert::kPictureHeight}, file);
  catalogue->players = kept;
  return made;
}

bool PicturePlace(Engine& engine, ScenePicture& picture, const HouseAdvert& advert, const std::filesystem::path& file) {
  const std::string scene(advert.scene);
  // Checked before Settle so that the message can name the advert as well as the scene.
  if (!engine.GetContent().HasScene(scene)) {
    std::cerr << "error: --environment-pictures: the advert " << QuotedText(advert.headline) << " shows the scene "
              << QuotedText(scene) << ", which the content does not have\n";
    return false;
  }
  if (!picture.Settle(scene)) return false;
  picture.UseCamera(scene, ScenePicture::kPreviewCamera, ScenePicture::kPreviewFieldOfView);
  return picture.Write({HouseAdvert::kPictureWidth, HouseAdvert::kPictureHeight}, file);
}

}  // namespace

bool RenderAdvertPictures(Engine& engine, ScenePicture& picture, const std::filesystem::path& folder) {
  // Set before the first scene settles, so that the input's screen has the same size as the
  // pictures written.
  engine.GetInput().SetScreenSize(HouseAdvert::kPictureWidth, HouseAdvert::kPictureHeight);
  bool allMade = true;
  for (const HouseAdvert& advert : kHouseAdverts) {
    const std::filesystem::path file = folder / (std::string(advert.picture) + ".png");
    const bool made = advert.vehicle.empty() ? PicturePlace(engine, picture, advert, file)
                                             : PictureVehicle(engine, picture, advert, file);
    if (made) {
      std::cout << "pictured the advert " << advert.picture << " in " << file.string() << "\n";
    } else {
      allMade = false;
    }
  }
  return allMade;
}

}  // namespace ravelmoor
