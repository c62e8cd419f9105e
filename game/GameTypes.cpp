/*
 * Fills the type registry with the game's types by name, then gives the engine a callback that
 * describes the running game as named figures. The callback starts from the live singletons
 * (LevelManager, GameManager, PoliceSpawner and GameInit) and reads their fields, the pursuit
 * statistics and the HUD labels. It owns nothing and changes nothing in the game. A missing object
 * leads to a zero, false or empty figure, so the same keys are set in a menu as in a run.
 */
#include "game/GameTypes.h"

#include "audio/AudioMixerSettings.h"
#include "audio/EngineSoundLayers.h"
#include "audio/ImpactSound.h"
#include "audio/ListenerScript.h"
#include "audio/MusicController.h"
#include "cameras/CameraFollow.h"
#include "cameras/GamePlayCameraSwitch.h"
#include "cameras/MainMenuCameraControls.h"
#include "cameras/ThirdPersonCamera.h"
#include "crashes/BonusDisplay.h"
#include "crashes/BreakableItems.h"
#include "crashes/BurnedModel.h"
#include "crashes/DeepWater.h"
#include "crashes/DestroyOverTime.h"
#include "crashes/EnemyCollisionCheck.h"
#include "crashes/PlayerCollisionCheck.h"
#include "game/ApplicationLink.h"
#include "game/GameInit.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "garage/AchievementData.h"
#include "garage/CarStats.h"
#include "garage/CheatButton.h"
#include "garage/ColorChange.h"
#include "garage/ColorPallete.h"
#include "garage/EnviornmentData.h"
#include "garage/EnviornmentPurchaseSystem.h"
#include "garage/GarageFigures.h"
#include "garage/PaintPalettes.h"
#include "garage/PlayerData.h"
#include "garage/ProfileScreen.h"
#include "garage/SelectedVehicleDisplay.h"
#include "garage/VehiclePurchaseSystem.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/StateReport.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "police/AI_Police.h"
#include "police/AI_Test.h"
#include "police/HeliBomb.h"
#include "police/Helicopter.h"
#include "police/HelicopterRaptor.h"
#include "police/PoliceSpawner.h"
#include "police/PoolManager.h"
#include "police/PoolObject.h"
#include "replay/BestRunReplay.h"
#include "replay/ReplayControls.h"
#include "screens/CanvasHandler.h"
#include "screens/GFX.h"
#include "screens/GameOverScreen.h"
#include "screens/MainMenuHandler.h"
#include "screens/PauseScreen.h"
#include "screens/PrivacyPolicyScreen.h"
#include "screens/Restart.h"
#include "screens/SaveProblemNotice.h"
#include "screens/SceneManagement.h"
#include "screens/SettingsScreen.h"
#include "screens/SplashScreen.h"
#include "services/AdsManager.h"
#include "services/AdvertPanel.h"
#include "services/ConsentDialog.h"
#include "services/FirebaseMyScript.h"
#include "services/GPGS_AchievementsManager.h"
#include "services/GPGS_Manager.h"
#include "services/LeaderboardScreen.h"
#include "services/RewardAdsHandler.h"
#include "services/RewardCompleteWindow.h"
#include "services/ServicesFigures.h"
#include "services/ServicesLink.h"
#include "vehicles/CarController.h"
#include "vehicles/DisplayVehicle.h"
#include "vehicles/DriveAbleScriptHandler.h"
#include "vehicles/DummyController.h"
#include "vehicles/MyInputManager.h"
#include "vehicles/PlayerScript.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {

// A string here is a contract with content files, separate from the C++ identifier. A class can be
// renamed in code as long as its literal stays as it is; changing the literal means changing the
// content that uses it. A name also has to be entered before content using it can be resolved to a
// type.
void RegisterGameTypes(TypeRegistry& types) {
  // Catalogues and settings.
  types.Register<Players>("Players");
  types.Register<PlayerData>("PlayerData");
  types.Register<Environments>("Environments");
  // Content has to use this exact spelling, as it does for EnviornmentPurchaseSystem below;
  // correcting the literal alone would break the match.
  types.Register<EnviornmentData>("EnviornmentData");
  types.Register<Achievement>("Achievement");
  types.Register<AchievementData>("AchievementData");
  types.Register<GFX>("GFX");
  types.Register<PaintPalettes>("PaintPalettes");
  // Objects that live for the whole application.
  types.Register<GameManager>("GameManager");
  types.Register<SaveLoad>("SaveLoad");
  types.Register<MusicController>("MusicController");
  types.Register<ListenerScript>("ListenerScript");
  types.Register<AudioMixerSettings>("AudioMixerSettings");
  types.Register<EngineSoundLayers>("EngineSoundLayers");
  types.Register<ImpactSound>("ImpactSound");
  types.Register<AdsManager>("AdsManager");
  types.Register<FirebaseMyScript>("FirebaseMyScript");
  types.Register<GPGS_AchievementsManager>("GPGS_AchievementsManager");
  types.Register<AdvertPanel>("AdvertPanel");
  types.Register<ApplicationLink>("ApplicationLink");
  // Objects of one run scene.
  types.Register<GameInit>("GameInit");
  // LevelManager, GameManager, ApplicationLink and GameInit are also entered by
  // RegisterGameStateTypes under the same strings, so a name changed in one function has to change
  // in the other.
  types.Register<LevelManager>("LevelManager");
  types.Register<PoolObject>("PoolObject");
  types.Register<PoolManager>("PoolManager");
  types.Register<PoliceSpawner>("PoliceSpawner");
  types.Register<Helicopter>("Helicopter");
  types.Register<HelicopterRaptor>("HelicopterRaptor");
  types.Register<HeliBomb>("HeliBomb");
  types.Register<AI_Test>("AI_Test");
  types.Register<AI_Police>("AI_Police");
  types.Register<BonusDisplay>("BonusDisplay");
  // Crashes, wrecks and breakable scenery.
  types.Register<DeepWater>("DeepWater");
  types.Register<EnemyCollisionCheck>("EnemyCollisionCheck");
  types.Register<BurnedModel>("BurnedModel");
  types.Register<PlayerCollisionCheck>("PlayerCollisionCheck");
  types.Register<BreakableItems>("BreakableItems");
  types.Register<DestroyOverTime>("DestroyOverTime");
  // The run's screens.
  types.Register<CanvasHandler>("CanvasHandler");
  // Screens and the way between scenes.
  types.Register<SplashScreen>("SplashScreen");
  types.Register<SceneManagement>("SceneManagement");
  types.Register<Restart>("Restart");
  types.Register<MainMenuHandler>("MainMenuHandler");
  types.Register<PrivacyPolicyScreen>("PrivacyPolicyScreen");
  types.Register<PauseScreen>("PauseScreen");
  types.Register<GameOverScreen>("GameOverScreen");
  types.Register<ReplayControls>("ReplayControls");
  types.Register<BestRunReplay>("BestRunReplay");
  types.Register<SettingsScreen>("SettingsScreen");
  types.Register<SaveProblemNotice>("SaveProblemNotice");
  // Outside services: consent, reward controls, sign-in and the leaderboard.
  types.Register<ConsentDialog>("ConsentDialog");
  types.Register<RewardAdsHandler>("RewardAdsHandler");
  types.Register<RewardCompleteWindow>("RewardCompleteWindow");
  types.Register<GPGS_Manager>("GPGS_Manager");
  types.Register<LeaderboardScreen>("LeaderboardScreen");
  types.Register<ServicesLink>("ServicesLink");
  // Vehicles and the driver.
  types.Register<PlayerSpawner>("PlayerSpawner");
  types.Register<CarController>("CarController");
  types.Register<MyInputManager>("MyInputManager");
  types.Register<DriveAbleScriptHandler>("DriveAbleScriptHandler");
  types.Register<DummyController>("DummyController");
  types.Register<PlayerScript>("PlayerScript");
  types.Register<DisplayVehicle>("DisplayVehicle");
  // Cameras.
  types.Register<CameraFollow>("CameraFollow");
  types.Register<ThirdPersonCamera>("ThirdPersonCamera");
  types.Register<GamePlayCameraSwitch>("GamePlayCameraSwitch");
  types.Register<MainMenuCameraControls>("MainMenuCameraControls");
  // Outside a run.
  types.Register<SelectedVehicleDisplay>("SelectedVehicleDisplay");
  // The spelling is part of the content name, as with EnviornmentData above.
  types.Register<ColorPallete>("ColorPallete");
  types.Register<ColorChange>("ColorChange");
  types.Register<CarStats>("CarStats");
  types.Register<VehiclePurchaseSystem>("VehiclePurchaseSystem");
  types.Register<EnviornmentPurchaseSystem>("EnviornmentPurchaseSystem");
  types.Register<ProfileScreen>("ProfileScreen");
  types.Register<CheatButton>("CheatButton");
}

void AddGameStateFigures(Engine& engine) {
  // The lambda captures nothing and looks up each singleton again on every call. It can therefore
  // be installed before a run exists, and it holds no pointer to a manager that went away with its
  // scene.
  engine.AddStateProvider([](StateReport& state) {
    const LevelManager* run = LevelManager::Instance.Get();
    // The fallback has the type of the field, here float, so both branches of the conditional give
    // the figure one type whether or not a run is live.
    state.Set("score", run ? run->score : 0.0f);
    // Money earned in this run alone; "bank" below is the total that
    // LevelManager::AddToTotalCurrency adds to.
    state.Set("cash", run ? run->cash : 0);
    state.Set("heat", run ? run->heat : 0.0f);
    state.Set("maxHeat", run ? run->maxHeat : 0.0f);
    // Taken from the screen object, not from the death flag. LevelManager shows the screen 4
    // seconds after it notices the death, so "dead" is true for a while before "gameOver" is. A
    // run without a screen set reports false.
    const GameObject* gameOverScreen = run ? run->gameOverScreen.Get() : nullptr;
    state.Set("gameOver", gameOverScreen && gameOverScreen->IsActiveSelf());
    const GameManager* game = GameManager::instance.Get();
    // The fallback is 0.0 and not 0.0f, which makes this figure a double, unlike the float figures
    // around it.
    state.Set("bank", game ? game->totalCurrency : 0.0);
    state.Set("gems", game ? game->gemCount : 0);
    // LevelManager raises this through CompareScore, not while the score climbs, so "score" can
    // stand above "best" during a record run.
    state.Set("best", game ? game->highestScore : 0.0f);
    // The test on game comes first, so the flag is not read through a null pointer; without a
    // manager the three flags are false.
    state.Set("dead", game && game->dead);
    state.Set("inCar", game && game->inCar);
    state.Set("paused", game && game->paused);
    // Counts down by one at the end of a run and goes back to 3 when it reaches 0; see
    // LevelManager::CallInterstitial.
    state.Set("adCounter", game ? game->adCounter : 0);
    // LevelManager::RunAdTimer lets this run down while adCounter is 0 or less, so it stands still
    // as long as "adCounter" is positive.
    state.Set("adTimer", game ? game->adTimer : 0.0f);
    const PoliceSpawner* spawner = PoliceSpawner::instance.Get();
    // The size of the spawner's current list, in contrast to the spawn counts below. The cast
    // gives both branches the type int, as size() is unsigned.
    state.Set("policeInPlay", spawner ? static_cast<int>(spawner->policeCars.size()) : 0);
    // The sum of the three figures that follow: 5 cars, 2 vans and 1 tank give 8. A further kind
    // of police vehicle would need its own term here as well as its own key.
    state.Set("policeSpawned", spawner ? spawner->CarsSpawned() + spawner->VansSpawned() + spawner->TanksSpawned() : 0);
    state.Set("policeSpawnedCars", spawner ? spawner->CarsSpawned() : 0);
    state.Set("policeSpawnedVans", spawner ? spawner->VansSpawned() : 0);
    state.Set("policeSpawnedTanks", spawner ? spawner->TanksSpawned() : 0);
    state.Set("policeWrecked", spawner ? spawner->VehiclesWrecked() : 0);
    // Quota and interval show how far the pursuit has escalated: each bonus in
    // LevelManager::PayBonus adds 1 to the quota and takes 0.25 seconds off the interval, down to
    // 1.5.
    state.Set("quota", spawner ? spawner->numberOfCarsToSpawn : 0);
    state.Set("spawnInterval", spawner ? spawner->policeSpawnTime : 0.0f);
    // Reached through the game manager, so these counts do not depend on a live run or spawner.
    // Either a missing manager or a manager without statistics leads to 0.
    const AchievementData* statistics = game ? game->achievementData : nullptr;
    state.Set("policeCarsDestroyed", statistics ? statistics->policeCarsDestroyed : 0);
    state.Set("policeVansDestroyed", statistics ? statistics->policeVansDestroyed : 0);
    // The HUD as the player reads it: the label texts and the meter's fill.
    const GameInit* hub = GameInit::Instance.Get();
    // Each step tests the one before it, so a break anywhere in the chain from hub to canvas to
    // label ends in a null pointer and not in a crash.
    const CanvasHandler* hud = hub ? hub->canvasHandler.Get() : nullptr;
    const Text* scoreText = hud ? hud->scoreText.Get() : nullptr;
    const Text* cashText = hud ? hud->currencyText.Get() : nullptr;
    const Image* heatMeter = hud ? hud->heat.Get() : nullptr;
    // Both branches are written as string_view so that the conditional has one type. The view
    // looks into the label's own text, which has to outlive its use.
    state.Set("hud.score", scoreText ? std::string_view(scoreText->text) : std::string_view());
    state.Set("hud.cash", cashText ? std::string_view(cashText->text) : std::string_view());
    // The fill as drawn on the meter, while "heat" and "maxHeat" above are the raw numbers;
    // comparing them shows whether the HUD follows the run.
    state.Set("hud.heat", heatMeter ? heatMeter->fillAmount : 0.0f);
  });
  // These take the engine and not the report, so they are called once at set-up, outside the
  // callback above.
  AddGarageFigures(engine);
  AddServicesFigures(engine);
}

}  // namespace ravelmoor
