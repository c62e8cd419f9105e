#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class GameManager;

// The run manager of a run scene: score, cash and heat while the player lives, in a vehicle or
// on foot, the time pay, the growing bonuses that escalate the pursuit, and the end of the run.
class LevelManager : public Component {
 public:
  inline static SingletonSlot<LevelManager> Instance;

  float score = 0;  // seconds survived
  int cash = 0;     // earned in this run, banked by the game-over screen
  float heat = 0;   // +1 per second, up to maxHeat
  float maxHeat = 25;
  Ref<GameObject> gameOverScreen;
  Ref<GameObject> gamePauseScreen;
  float bonusTimerElapsed = 0;  // seconds between bonuses; designers set it above 0
  float cashReward = 57;        // the next bonus payment
  // World units: a body that sinks below this has left the world (off an edge, through the
  // ground) and ends the run as a crash does; under the lowest ground of any place.
  float worldFloor = -50;

  void Awake() override { Instance.RegisterIfVacant(*this); }
  void Start() override;
  void Update() override;

  void AddCurrency(int currencyToAdd);
  void StartingBonus();
  void TimeCurrency();
  void RunAdTimer();
  void GameOverScreenDisplay();
  void CallInterstitial();
  void CompareScore(float score);
  void AddToTotalCurrency(int currentCurrency);

  // True when the run scene's world floor lies above this height; without a run, never.
  static bool BelowTheWorld(float height);

  bool AlreadyDead() const { return alreadyDead; }
  float BonusTimer() const { return bonusTimer; }

  static void Describe(TypeBuilder<LevelManager>& type);

 private:
  void StartMusic();
  void BeginEndOfRun();
  static bool PlayerInPlay(const GameManager& game);
  void AdvanceRun(float deltaTime);
  void PayBonus();
  void HideRunControls();

  bool alreadyDead = false;
  float bonusTimer = 0;  // seconds since the last bonus
};

}  // namespace ravelmoor
