/*
 * Keeps the application's state across scenes and ties it to the save file. Awake settles which
 * copy holds the singleton slot, applies the picture settings and loads the save through SaveLoad,
 * which must be registered by then. Losing focus and quitting both write it back. Advert rewards
 * change the balance first and then ask the current scene's GameInit to confirm them.
 */
#include "game/GameManager.h"

#include <cmath>
#include <cstdio>

#include "game/GameInit.h"
#include "garage/AchievementData.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayerData.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/maths/SaturatingAdd.h"
#include "platform/render/RenderWorld.h"
#include "platform/time/GameClock.h"
#include "screens/GFX.h"

namespace ravelmoor {
namespace {

// A whole number as at least two digits, the sign before them: 5 gives 05, -3 gives -03.
void AppendTwoDigits(std::string& text, float wholeNumber) {
  // The sign is printed apart from the digits because %02lld counts it in the width: -3 would come
  // out as -3 instead of -03.
  const long long value = static_cast<long long>(wholeNumber);
  // Room enough: a long long has at most 19 digits, plus the sign and the terminator.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%s%02lld", value < 0 ? "-" : "", value < 0 ? -value : value);
  text += digits;
}

}  // namespace

void GameManager::Awake() {
  // A copy brought by a later scene still reloads the save file into the first before it goes.
  if (!instance.RegisterIfVacant(*this)) {
    GetWorld().Destroy(Object());
  } else if (gfxFile) {
    // The settings' frame and shadows from launch: opening the settings screen never changes the picture.
    gfxFile->ApplyResolution(GetEngine().GetRender().Settings());
    gfxFile->ApplyShadows(GetEngine().GetRender().Settings());
  }
  GetWorld().DontDestroyOnLoad(Object());
  GetClock().SetTargetFrameRate(59);
  // Loading follows the registration above, as the data has to land in the copy that holds the
  // slot.
  if (SaveLoad* save = SaveLoad::instance.Get()) {
    save->Load();
  } else {
    GetLog().WarningOnce("GameManager.saveLoad", "GameManager on " + Object().Path() +
                                                     ": no SaveLoad yet, so the save file was not loaded; place "
                                                     "the SaveLoad object before the GameManager");
  }
}

// Saves here as well as on quitting, since some systems end an application in the background
// without a regular quit.
void GameManager::OnFocusLost() { SaveProgress(); }

void GameManager::OnQuit() { SaveProgress(); }

void GameManager::SaveProgress() {
  if (SaveLoad* save = SaveLoad::instance.Get()) {
    save->Save();
  } else {
    GetLog().WarningOnce("GameManager.save", "GameManager: no SaveLoad in the application; progress is not saved");
  }
}

void GameManager::StopTimeScale() { GetClock().SetTimeScale(0); }

// Returns to scale 1, not to whatever was set before, and stops are not counted: one resume ends
// any number of them.
void GameManager::ResumeTimeScale() { GetClock().SetTimeScale(1); }

void GameManager::UnlockAllEnvironments() {
  if (!envData) {
    GetLog().WarningOnce("GameManager.envData", "GameManager: envData is not set; nothing to unlock");
    return;
  }
  // Taken by reference, so the shared catalogue itself changes. Nothing is written to the save
  // file here; that waits for the next save.
  for (Environments& environment : envData->enviornments) environment.purchased = true;
}

void GameManager::UnlockAllVehicles() {
  if (!playerData) {
    GetLog().WarningOnce("GameManager.playerData", "GameManager: playerData is not set; nothing to unlock");
    return;
  }
  for (Players& vehicle : playerData->players) vehicle.purchased = true;
}

void GameManager::FreeCoinsReward() {
  // A double holds whole amounts exactly up to 2^53, so this sum needs no overflow guard, unlike
  // the int gem count.
  totalCurrency += 100;
  ConfirmReward();
}

void GameManager::FreeGemReward() {
  // Close to the limit the sum stops there: a count 2 below the largest int ends at the largest
  // int, not 3 past it.
  gemCount = SaturatingAdd(gemCount, 5);
  ConfirmReward();
}

// Called after the balance has changed, so a scene without a hub loses only the confirmation, not
// the reward.
void GameManager::ConfirmReward() {
  if (GameInit* hub = GameInit::Instance.Get()) {
    hub->RewardCompleted();
  } else {
    GetLog().WarningOnce("GameManager.hub",
                         "GameManager: no GameInit in this scene to confirm the advert reward; add the scene hub");
  }
}

// Traced for 3725.5: 3725.5 / 60 is about 62.09, so 62 minutes; the remainder 5.5 gives 5 seconds;
// 372550 modulo 100 gives 50 hundredths. The text is 62:05:50, with no hours split off.
std::string GameManager::TimeDisplayUpdate(float myTime) {
  // Every step stays in float, as the displayed hundredths depend on it (3599.99 shows 59:59:99).
  const float minutes = std::floor(myTime / 60.0f);
  const float seconds = std::floor(std::fmod(myTime, 60.0f));
  // The rounding of this product matters: 3599.99 is stored as about 3599.98999, and times 100 it
  // rounds to 359999 in float, which gives 99. In double it would stay just below and give 98.
  const float scaled = myTime * 100.0f;
  const float hundredths = std::floor(std::fmod(scaled, 100.0f));
  std::string text;
  AppendTwoDigits(text, minutes);
  text += ':';
  AppendTwoDigits(text, seconds);
  text += ':';
  AppendTwoDigits(text, hundredths);
  return text;
}

// The strings are separate from the C++ names, so a member can be renamed while its string stays.
// adAfterSec is not listed and keeps its built-in 60, the value ResetAdTimer puts into adTimer.
void GameManager::Describe(TypeBuilder<GameManager>& type) {
  type.Field("cheatModeActivted", &GameManager::cheatModeActivted)
      .Field("policyAccepted", &GameManager::policyAccepted)
      .Field("tutorialComplete", &GameManager::tutorialComplete)
      .Field("paused", &GameManager::paused)
      .Field("dead", &GameManager::dead)
      .Field("inGarge", &GameManager::inGarge)
      .Field("inCar", &GameManager::inCar)
      .Field("highestScore", &GameManager::highestScore)
      .Field("totalCurrency", &GameManager::totalCurrency)
      .Field("modifyCoupon", &GameManager::modifyCoupon)
      .Field("gemCount", &GameManager::gemCount)
      .Field("gameDifficulty", &GameManager::gameDifficulty)
      .Field("selectedCar", &GameManager::selectedCar)
      .Field("selectedEnv", &GameManager::selectedEnv)
      .Field("selectedGameMusic", &GameManager::selectedGameMusic)
      .Field("playerData", &GameManager::playerData)
      .Field("envData", &GameManager::envData)
      .Field("gfxFile", &GameManager::gfxFile)
      .Field("achievementData", &GameManager::achievementData)
      .Field("gpgsActivate", &GameManager::gpgsActivate)
      .Field("thirdPersonCamera", &GameManager::thirdPersonCamera)
      .Field("debugMode", &GameManager::debugMode)
      .Field("adCounter", &GameManager::adCounter)
      .Field("adTimer", &GameManager::adTimer);
  type.Method("ResetAdTimer", &GameManager::ResetAdTimer)
      .Method("StopTimeScale", &GameManager::StopTimeScale)
      .Method("ResumeTimeScale", &GameManager::ResumeTimeScale)
      .Method("PauseGame", &GameManager::PauseGame)
      .Method("ResumeGame", &GameManager::ResumeGame)
      .Method("UnlockAllEnvironments", &GameManager::UnlockAllEnvironments)
      .Method("UnlockAllVehicles", &GameManager::UnlockAllVehicles)
      .Method("FreeCoinsReward", &GameManager::FreeCoinsReward)
      .Method("FreeGemReward", &GameManager::FreeGemReward);
}

}  // namespace ravelmoor
