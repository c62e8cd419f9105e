#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// Posts the best score, in whole seconds, to the game services' leaderboard when asked.
class GPGS_AchievementsManager : public Component {
 public:
  inline static SingletonSlot<GPGS_AchievementsManager> Instance;
  // The best-score leaderboard, as the game services know it.
  static constexpr const char* kLeaderboardId = "CgkIravelmoor0best";
  static constexpr const char* kScoreTag = "FirstDaily";

  void Awake() override;
  void PostScoreToLeaderboard();

  // The best score as the leaderboard holds it: whole seconds, the fraction dropped.
  static std::int64_t LeaderboardSeconds(float highestScore);
  int Posts() const { return posts_; }

  static void Describe(TypeBuilder<GPGS_AchievementsManager>& type);

 private:
  int posts_ = 0;
};

}  // namespace ravelmoor
