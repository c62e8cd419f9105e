#include "services/ServicesLink.h"

#include "platform/Log.h"
#include "platform/TypeBuilder.h"
#include "services/AdsManager.h"
#include "services/GPGS_AchievementsManager.h"

namespace ravelmoor {

void ServicesLink::ResetConsentForm() {
  if (AdsManager* ads = AdsManager::Instance.Get()) {
    ads->ResetConsentForm();
  } else {
    GetLog().Warning("ServicesLink: no AdsManager to reset the consent; include the application objects");
  }
}

void ServicesLink::PostScoreToLeaderboard() {
  if (GPGS_AchievementsManager* leaderboard = GPGS_AchievementsManager::Instance.Get()) {
    leaderboard->PostScoreToLeaderboard();
  } else {
    GetLog().Warning("ServicesLink: no GPGS_AchievementsManager to post the score; include the application objects");
  }
}

void ServicesLink::Describe(TypeBuilder<ServicesLink>& type) {
  type.Method("ResetConsentForm", &ServicesLink::ResetConsentForm)
      .Method("PostScoreToLeaderboard", &ServicesLink::PostScoreToLeaderboard);
}

}  // namespace ravelmoor
