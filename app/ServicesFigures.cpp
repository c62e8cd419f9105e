/*
 * Registers a callback that writes the "services.*" figures into the state report each time the
 * engine runs it. It reads them from the live service singletons and keeps nothing between calls.
 */
#include "app/ServicesFigures.h"

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/StateReport.h"
#include "services/AdsManager.h"
#include "services/FirebaseMyScript.h"
#include "services/GPGS_AchievementsManager.h"

namespace ravelmoor {

void AddServicesFigures(Engine& engine) {
  // Instances are looked up inside the callback, so a service may appear or go after registration.
  // A missing one reports 0 or false, which keeps the set of keys the same in every report.
  engine.AddStateProvider([](StateReport& state) {
    const AdsManager* ads = AdsManager::Instance.Get();
    state.Set("services.interstitialsShown", ads ? ads->InterstitialsShown() : 0);
    state.Set("services.rewardedShown", ads ? ads->RewardedShown() : 0);
    state.Set("services.rewardsGranted", ads ? ads->RewardsGranted() : 0);
    const GameManager* game = GameManager::instance.Get();
    state.Set("services.signedIn", game && game->gpgsActivate);
    const FirebaseMyScript* analytics = FirebaseMyScript::Instance.Get();
    // The cast keeps both branches int, like the other counts.
    state.Set("services.analyticsEvents", analytics ? static_cast<int>(analytics->SentEvents().size()) : 0);
    const GPGS_AchievementsManager* leaderboard = GPGS_AchievementsManager::Instance.Get();
    state.Set("services.leaderboardPosts", leaderboard ? leaderboard->Posts() : 0);
  });
}

}  // namespace ravelmoor
