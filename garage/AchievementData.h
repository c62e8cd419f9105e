#pragma once

#include <string_view>
#include <vector>

#include "garage/Achievement.h"
#include "platform/content/DataAsset.h"

namespace ravelmoor {

// The lifetime statistics and the achievements, in the order the save file keeps their flags.
struct AchievementData : DataAsset {
  int policeCarsDestroyed = 0;
  int policeVansDestroyed = 0;
  int numberOfCarsUnlocked = 0;  // the first vehicle included
  int numberOfEnvUnlocked = 0;   // the first environment included
  std::vector<Achievement> achievements;

  // The first entry whose name matches exactly (case-sensitive), or null.
  Achievement* GetAchievementByName(std::string_view achievementName);

  static void Describe(TypeBuilder<AchievementData>& type);
};

}  // namespace ravelmoor
