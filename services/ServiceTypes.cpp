/*
 * Hands eight component classes to the type registry, each under a string that equals its class
 * name.
 */
#include "services/ServiceTypes.h"

#include "platform/core/TypeRegistry.h"
#include "services/AdsManager.h"
#include "services/FirebaseMyScript.h"
#include "services/GPGS_AchievementsManager.h"
#include "services/GPGS_Manager.h"
#include "services/LeaderboardScreen.h"
#include "services/RewardAdsHandler.h"
#include "services/RewardCompleteWindow.h"
#include "services/ServicesLink.h"

namespace ravelmoor {

void RegisterServiceTypes(TypeRegistry& types) {
  // Content files refer to these strings, so if a class is renamed its string stays as it is; a
  // changed string would no longer match the files that use it.
  types.Register<AdsManager>("AdsManager");
  types.Register<FirebaseMyScript>("FirebaseMyScript");
  types.Register<GPGS_AchievementsManager>("GPGS_AchievementsManager");
  types.Register<RewardAdsHandler>("RewardAdsHandler");
  types.Register<RewardCompleteWindow>("RewardCompleteWindow");
  types.Register<GPGS_Manager>("GPGS_Manager");
  types.Register<LeaderboardScreen>("LeaderboardScreen");
  types.Register<ServicesLink>("ServicesLink");
}

}  // namespace ravelmoor
