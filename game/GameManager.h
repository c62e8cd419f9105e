#pragma once

#include <string>

#include "game/GameDifficulty.h"
#include "platform/core/Component.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
struct AchievementData;
struct EnviornmentData;
struct GFX;
struct PlayerData;

// The one game state of the application: the flags of the current run, the banked money, the
// best score, the player's choices, the shared catalogues and the advert pacing. It survives
// every scene load; a later copy reloads the save file into the first and then destroys itself.
class GameManager : public Component {
 public:
  inline static SingletonSlot<GameManager> instance;

  bool cheatModeActivted = false;  // while set, the save file is neither written nor read
  bool policyAccepted = false;
  bool tutorialComplete = false;  // the first-run hint has been seen and dismissed
  bool paused = false;
  bool dead = false;         // the player was killed in this run
  bool inGarge = false;      // the menu camera shows the garage
  bool inCar = false;        // the driver sits in a vehicle; only then does a run pay and heat up
  float highestScore = 0;    // seconds survived in the best run
  double totalCurrency = 0;  // banked cash, whole amounts
  int modifyCoupon = 0;      // carried by the save file, used by nothing
  int gemCount = 0;
  GameDifficulty gameDifficulty = GameDifficulty::None;
  int selectedCar = 0;
  int selectedEnv = 0;
  int selectedGameMusic = 0;
  PlayerData* playerData = nullptr;
  EnviornmentData* envData = nullptr;
  GFX* gfxFile = nullptr;
  AchievementData* achievementData = nullptr;
  bool gpgsActivate = false;
  bool thirdPersonCamera = false;
  bool debugMode = false;
  int adCounter = 0;  // deaths left until the next full-screen advert
  float adTimer = 0;  // seconds; the save file carries it

  void Awake() override;
  void OnFocusLost() override;
  void OnQuit() override;

  void ResetAdTimer() { adTimer = adAfterSec; }
  void StopTimeScale();
  void ResumeTimeScale();
  void PauseGame() { paused = true; }
  void ResumeGame() { paused = false; }
  void UnlockAllEnvironments();
  void UnlockAllVehicles();
  void FreeCoinsReward();
  void FreeGemReward();

  // "mm:ss:hh" in single precision: 61.5 gives 01:01:50; minutes are not capped.
  static std::string TimeDisplayUpdate(float myTime);

  static void Describe(TypeBuilder<GameManager>& type);

 private:
  void SaveProgress();
  void ConfirmReward();

  float adAfterSec = 60;
};

}  // namespace ravelmoor
