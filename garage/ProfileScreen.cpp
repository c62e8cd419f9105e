/*
 * Writes the player's totals into four labels each time the screen is enabled. OnEnable reaches
 * the statistics and both catalogues through the GameManager, and builds each line from scratch.
 * Show and Hide only switch the object on and off; the filling follows from the switching on.
 */
#include "garage/ProfileScreen.h"

#include <string>

#include "game/GameManager.h"
#include "garage/AchievementData.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayerData.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"

namespace ravelmoor {
namespace {

// A label the scene leaves unset is skipped, so the others are still filled.
void SetText(const Ref<Text>& label, std::string text) {
  if (Text* shown = label.Get()) shown->text = std::move(text);
}

}  // namespace

void ProfileScreen::OnEnable() {
  const GameManager* game = GameManager::instance.Get();
  const AchievementData* statistics = game ? game->achievementData : nullptr;
  if (!statistics) {
    GetLog().WarningOnce(
        "ProfileScreen.statistics",
        "ProfileScreen on " + Object().Path() + ": no GameManager with achievementData; the labels stay as designed");
    return;
  }
  // The totals are catalogue sizes, while the unlocked counts are the statistics' own counters and
  // are not recounted from the purchased flags. A missing catalogue counts as 0, so three unlocked
  // vehicles would read "(3/0)".
  const std::size_t vehicles = game->playerData ? game->playerData->players.size() : 0;
  const std::size_t places = game->envData ? game->envData->enviornments.size() : 0;
  SetText(numberOfVehiclesUnlockedText, "Vehicles Unlocked (" + std::to_string(statistics->numberOfCarsUnlocked) + "/" +
                                            std::to_string(vehicles) + ")");
  SetText(numberOfEnvUnlockedText, "Enviornments Unlocked (" + std::to_string(statistics->numberOfEnvUnlocked) + "/" +
                                       std::to_string(places) + ")");
  SetText(numberOfPoliceCarDestroyedText,
          "Police Cars Destroyed (" + std::to_string(statistics->policeCarsDestroyed) + ")");
  SetText(numberOfPoliceVanDestroyedText,
          "Police Vans Destroyed (" + std::to_string(statistics->policeVansDestroyed) + ")");
}

void ProfileScreen::Describe(TypeBuilder<ProfileScreen>& type) {
  type.Field("numberOfVehiclesUnlockedText", &ProfileScreen::numberOfVehiclesUnlockedText)
      .Field("numberOfEnvUnlockedText", &ProfileScreen::numberOfEnvUnlockedText)
      .Field("numberOfPoliceCarDestroyedText", &ProfileScreen::numberOfPoliceCarDestroyedText)
      .Field("numberOfPoliceVanDestroyedText", &ProfileScreen::numberOfPoliceVanDestroyedText);
  type.Method("Show", &ProfileScreen::Show).Method("Hide", &ProfileScreen::Hide);
}

}  // namespace ravelmoor
