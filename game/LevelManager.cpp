/*
 * Runs one play-through from start to game over. Start clears the counters and schedules the pay;
 * Update then adds score, heat and bonus time per frame until GameManager's dead flag is seen.
 * That flag triggers the end of the run once, which hides controls and schedules the advert step
 * and the game-over screen. Run cash stays here, while the best score, total money and advert
 * counters live in GameManager and outlast the run. Delayed calls go by method name, so they
 * depend on the names listed in Describe.
 */
#include "game/LevelManager.h"

#include <string>

#include "audio/MusicController.h"
#include "crashes/BonusDisplay.h"
#include "game/GameInit.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/maths/SaturatingAdd.h"
#include "platform/time/GameClock.h"
#include "police/PoliceSpawner.h"
#include "services/AdsManager.h"
#include "services/FirebaseMyScript.h"
#include "vehicles/DummyController.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {
namespace {

// The run scene must hold every collaborator; a missing one is reported once and skipped.
template <class T>
T* Required(const SingletonSlot<T>& slot, Log& log, const char* what) {
  if (T* live = slot.Get()) return live;
  // The key is built from the collaborator's name, such as "LevelManager.PoliceSpawner", so each
  // missing kind gets its own single warning even when asked for on every frame. Callers must
  // still handle the null.
  log.WarningOnce(std::string("LevelManager.") + what,
                  std::string("LevelManager: no ") + what + " in the run scene; add one to the scene");
  return nullptr;
}

constexpr float kBonusStep = 750;           // each bonus pays this much more than the one before
constexpr float kSpawnTimeStep = 0.25f;     // seconds taken off the spawn interval per bonus
constexpr float kShortestSpawnTime = 1.5f;  // seconds

}  // namespace

void LevelManager::Start() {
  score = 0;
  cash = 0;
  alreadyDead = false;
  // GameManager outlives the scene, so a death left over from the last run would otherwise end
  // this one on its first Update.
  if (GameManager* game = Required(GameManager::instance, GetLog(), "GameManager")) game->dead = false;
  // First pay after 5 seconds, then one each 5 seconds.
  InvokeRepeating("TimeCurrency", 5, 5);
  StartMusic();
  cashReward = 57;
  Invoke("StartingBonus", 1);
  if (bonusTimerElapsed <= 0) {
    GetLog().WarningOnce(
        "LevelManager.bonusTimerElapsed",
        "LevelManager on " + Object().Path() +
            ": bonusTimerElapsed is not above 0, so every frame pays a bonus; set the interval in seconds");
  }
  if (FirebaseMyScript* analytics = Required(FirebaseMyScript::Instance, GetLog(), "FirebaseMyScript")) {
    analytics->LevelEvent(GetWorld().ActiveSceneName());
  }
}

void LevelManager::StartMusic() {
  MusicController* music = Required(MusicController::Instance, GetLog(), "MusicController");
  if (!music) return;
  music->SettingMusic();
  music->StartSirenRoutine();
  music->LevelStartMusicSettings();
}

// The frame that notices the death still passes through AdvanceRun if the player counts as in
// play; from the next frame on, alreadyDead stops everything here, the advert timer included.
void LevelManager::Update() {
  const GameManager* game = Required(GameManager::instance, GetLog(), "GameManager");
  if (!game || game->paused || alreadyDead) return;
  if (game->dead) BeginEndOfRun();
  if (PlayerInPlay(*game)) AdvanceRun(GetClock().DeltaTime());
  RunAdTimer();
}

void LevelManager::BeginEndOfRun() {
  // The screen comes 4 seconds after death and the advert step below after 1, so the advert
  // counter is settled before the screen appears.
  Invoke("GameOverScreenDisplay", 4);
  HideRunControls();
  if (MusicController* music = Required(MusicController::Instance, GetLog(), "MusicController")) {
    music->StartRoutine("FadeToStopMusics");
  }
  Invoke("CallInterstitial", 1);
  // The latch that makes this method run once per run; without it each later frame would schedule
  // another screen and count the advert counter down again.
  alreadyDead = true;
  if (FirebaseMyScript* analytics = Required(FirebaseMyScript::Instance, GetLog(), "FirebaseMyScript")) {
    analytics->DeathEvent(GetWorld().ActiveSceneName());
  }
}

void LevelManager::HideRunControls() {
  GameInit* hub = Required(GameInit::Instance, GetLog(), "GameInit");
  CanvasHandler* hud = hub ? hub->canvasHandler.Get() : nullptr;
  if (!hud) {
    GetLog().WarningOnce("LevelManager.canvasHandler", "LevelManager: the GameInit hub has no canvasHandler; set it");
    return;
  }
  if (GameObject* tab = hud->newsChannelTab.Get()) tab->SetActive(false);
  if (GameObject* button = hud->pauseButton.Get()) button->SetActive(false);
}

void LevelManager::AdvanceRun(float deltaTime) {
  score += deltaTime;
  if (heat < maxHeat) heat += deltaTime;
  // Cuts off the overshoot of the last step: with a maximum of 25, heat 24.99 plus a 0.02 second
  // frame gives 25.01 and is set back to 25.
  if (heat >= maxHeat) heat = maxHeat;
  bonusTimer += deltaTime;
  if (bonusTimer >= bonusTimerElapsed) PayBonus();
}

void LevelManager::PayBonus() {
  // Set to zero, not reduced by the interval, so time past the mark is dropped and a long frame
  // pays one bonus at most.
  bonusTimer = 0;
  PoliceSpawner* spawner = Required(PoliceSpawner::instance, GetLog(), "PoliceSpawner");
  if (spawner) spawner->numberOfCarsToSpawn += 1;
  AddCurrency(static_cast<int>(cashReward));
  if (BonusDisplay* display = Required(BonusDisplay::Instance, GetLog(), "BonusDisplay"))
    display->ShowBonus(cashReward);
  if (MusicController* music = Required(MusicController::Instance, GetLog(), "MusicController")) {
    if (AudioSource* siren = music->policeSiren2.Get()) siren->Play();
  }
  // Raised after paying and showing, so the display matches the payment. With the starting bonus
  // already paid, the payments run 750, 1500, 2250 and so on.
  cashReward += kBonusStep;
  if (spawner) {
    spawner->policeSpawnTime -= kSpawnTimeStep;
    // At 1.6 seconds the step gives 1.35, which becomes 1.5; from then on bonuses raise the quota
    // and the pay but no longer the pace.
    if (spawner->policeSpawnTime <= kShortestSpawnTime) spawner->policeSpawnTime = kShortestSpawnTime;
  }
}

// On foot as in a vehicle: the walker is chased and paid for his time as a driver is.
bool LevelManager::PlayerInPlay(const GameManager& game) {
  if (game.inCar) return true;
  const GameObject* player = PlayerSpawner::instance ? PlayerSpawner::instance->player.Get() : nullptr;
  // On foot, the player object must be active along with its parents and carry a DummyController;
  // a missing spawner or player counts as not in play.
  return player && player->IsActiveInHierarchy() && player->GetComponent<DummyController>();
}

bool LevelManager::BelowTheWorld(float height) {
  const LevelManager* run = Instance.Get();
  return run && height < run->worldFloor;
}

void LevelManager::AddCurrency(int currencyToAdd) {
  // Counted before the HUD is looked up, so the money is kept even when there is no canvas to
  // animate.
  cash += currencyToAdd;
  GameInit* hub = Required(GameInit::Instance, GetLog(), "GameInit");
  if (CanvasHandler* hud = hub ? hub->canvasHandler.Get() : nullptr) hud->CashPopAnimation();
}

void LevelManager::StartingBonus() {
  // The fraction is dropped: 57 in a normal run.
  AddCurrency(static_cast<int>(cashReward));
  // Replaces the opening amount instead of adding to it, so the first timed bonus pays 750 and not
  // 807.
  cashReward = kBonusStep;
}

void LevelManager::TimeCurrency() {
  // Not gated on the pause flag: a repeating call already stands still at a time scale of 0.
  const GameManager* game = Required(GameManager::instance, GetLog(), "GameManager");
  // Adds up to 600 a minute in play. The call keeps repeating after death, and the dead flag is
  // what stops the pay.
  if (game && !game->dead && PlayerInPlay(*game)) AddCurrency(50);
}

void LevelManager::RunAdTimer() {
  GameManager* game = Required(GameManager::instance, GetLog(), "GameManager");
  // The timer waits until the counter is used up; it then runs down and is held at 0.
  if (!game || game->adCounter > 0) return;
  if (game->adTimer > 0) game->adTimer -= GetClock().DeltaTime();
  if (game->adTimer <= 0) game->adTimer = 0;
}

void LevelManager::GameOverScreenDisplay() {
  if (GameObject* screen = gameOverScreen.Get()) {
    screen->SetActive(true);
  } else {
    GetLog().WarningOnce(
        "LevelManager.gameOverScreen",
        "LevelManager on " + Object().Path() + ": gameOverScreen is not set; the run cannot end on screen");
  }
}

void LevelManager::CallInterstitial() {
  GameManager* game = Required(GameManager::instance, GetLog(), "GameManager");
  if (!game) return;
  // From 3, the first two calls leave 2 and 1 and return; the third reaches 0, asks for an advert
  // and starts again at 3.
  game->adCounter = SaturatingAdd(game->adCounter, -1);
  if (game->adCounter > 0) return;
  // The counter restarts whether or not an advert could be shown.
  if (AdsManager* ads = Required(AdsManager::Instance, GetLog(), "AdsManager")) ads->ShowInterstitialAd();
  game->adCounter = 3;
}

void LevelManager::CompareScore(float newScore) {
  GameManager* game = Required(GameManager::instance, GetLog(), "GameManager");
  // A score equal to the record leaves it unchanged.
  if (game && newScore > game->highestScore) game->highestScore = newScore;
}

void LevelManager::AddToTotalCurrency(int currentCurrency) {
  if (GameManager* game = Required(GameManager::instance, GetLog(), "GameManager"))
    game->totalCurrency += currentCurrency;
}

void LevelManager::Describe(TypeBuilder<LevelManager>& type) {
  type.Field("score", &LevelManager::score)
      .Field("cash", &LevelManager::cash)
      .Field("heat", &LevelManager::heat)
      .Field("maxHeat", &LevelManager::maxHeat)
      .Field("gameOverScreen", &LevelManager::gameOverScreen)
      .Field("gamePauseScreen", &LevelManager::gamePauseScreen)
      .Field("bonusTimerElapsed", &LevelManager::bonusTimerElapsed)
      .Field("cashReward", &LevelManager::cashReward)
      .Field("worldFloor", &LevelManager::worldFloor);
  // Invoke and InvokeRepeating above use these strings, so a method renamed here must be renamed
  // in those calls too.
  type.Method("StartingBonus", &LevelManager::StartingBonus)
      .Method("TimeCurrency", &LevelManager::TimeCurrency)
      .Method("RunAdTimer", &LevelManager::RunAdTimer)
      .Method("GameOverScreenDisplay", &LevelManager::GameOverScreenDisplay)
      .Method("CallInterstitial", &LevelManager::CallInterstitial);
}

}  // namespace ravelmoor
