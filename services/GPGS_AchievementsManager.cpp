/*
 * Turns the game's best time into whole seconds and reports it to the leaderboard. One instance
 * survives scene loads; a later one destroys its own object in Awake.
 */
#include "services/GPGS_AchievementsManager.h"

#include <cmath>
#include <limits>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

void GPGS_AchievementsManager::Awake() {
  if (!Instance.RegisterIfVacant(*this)) {
    GetWorld().Destroy(Object());
    return;
  }
  GetWorld().DontDestroyOnLoad(Object());
}

std::int64_t GPGS_AchievementsManager::LeaderboardSeconds(float highestScore) {
  // A damaged save may hold anything; the leaderboard takes no negative or endless time.
  if (!std::isfinite(highestScore) || highestScore <= 0) return 0;
  // The limit 2^63 - 1 becomes 2^63 as a float, which the integer type cannot hold, so an equal
  // value is capped here too and does not reach the cast below.
  if (highestScore >= static_cast<float>(std::numeric_limits<std::int64_t>::max())) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return static_cast<std::int64_t>(highestScore);
}

void GPGS_AchievementsManager::PostScoreToLeaderboard() {
  const GameManager* game = GameManager::instance.Get();
  if (!game) return;
  // Counts requests, not accepted scores, as ReportScore gets no callback. Without a GameManager
  // nothing is sent or counted.
  ++posts_;
  OutsideServices::Of(GetEngine())
      .GameServices()
      .ReportScore(LeaderboardSeconds(game->highestScore), kLeaderboardId, kScoreTag, nullptr);
}

void GPGS_AchievementsManager::Describe(TypeBuilder<GPGS_AchievementsManager>& type) {
  type.Method("PostScoreToLeaderboard", &GPGS_AchievementsManager::PostScoreToLeaderboard);
}

}  // namespace ravelmoor
