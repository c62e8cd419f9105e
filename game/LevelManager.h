#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The run manager of a run scene: score, cash and heat while the driver sits in a vehicle, the
// time pay, the growing bonuses that escalate the pursuit, and the end of the run.
class LevelManager : public Component {
 public:
  inline static SingletonSlot<LevelManager> Instance;

  float score = 0;  // seconds survived in a vehicle
  int cash = 0;     // earned in this run, banked by the game-over screen
  float heat = 0;   // +1 per second in a vehicle, up to maxHeat
  float maxHeat = 25;
  Ref<GameObject> gameOverScreen;
  Ref<GameObject> gamePauseScreen;
  float bonusTimerElapsed = 0;  // seconds between bonuses; designers set it above 0
  float cashReward = 57;        // the next bonus payment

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

  bool AlreadyDead() const { return alreadyDead; }
  float BonusTimer() const { return bonusTimer; }

  static void Describe(TypeBuilder<LevelManager>& type);

 private:
  void StartMusic();
  void BeginEndOfRun();
  void AdvanceInVehicle(float deltaTime);
  void PayBonus();
  void HideRunControls();

  bool alreadyDead = false;
  float bonusTimer = 0;  // seconds since the last bonus
};

}  // namespace ravelmoor
