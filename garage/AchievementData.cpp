/*
 * Finds an achievement by name with a linear walk and ties the statistics and the achievement list
 * to text names.
 */
#include "garage/AchievementData.h"

#include "platform/core/TypeBuilder.h"

namespace ravelmoor {

Achievement* AchievementData::GetAchievementByName(std::string_view achievementName) {
  for (Achievement& achievement : achievements) {
    // The pointer leads into the vector itself, so adding or removing entries can leave it
    // dangling.
    if (achievement.name == achievementName) return &achievement;
  }
  return nullptr;
}

void AchievementData::Describe(TypeBuilder<AchievementData>& type) {
  type.Field("policeCarsDestroyed", &AchievementData::policeCarsDestroyed)
      .Field("policeVansDestroyed", &AchievementData::policeVansDestroyed)
      .Field("numberOfCarsUnlocked", &AchievementData::numberOfCarsUnlocked)
      .Field("numberOfEnvUnlocked", &AchievementData::numberOfEnvUnlocked)
      .Field("achievements", &AchievementData::achievements);
}

}  // namespace ravelmoor
