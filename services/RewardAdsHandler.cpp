/*
 * Polls the advert manager on a timer and keeps two reward buttons in step with whether a rewarded
 * advert can be shown. Each button's handler asks the manager to show the advert and sets its own
 * flag there, one for coins and one for gems.
 */
#include "services/RewardAdsHandler.h"

#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "services/AdsManager.h"

namespace ravelmoor {

namespace {

constexpr double kRefreshSeconds = 0.1;

// May return null, which callers must check. The timer asks ten times a second, so a missing
// manager is warned of only once.
AdsManager* LiveAds(Log& log) {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) log.WarningOnce("RewardAdsHandler.ads", "RewardAdsHandler: no AdsManager; include the application objects");
  return ads;
}

}  // namespace

void RewardAdsHandler::Start() { InvokeRepeating("FakeUpdate", kRefreshSeconds, kRefreshSeconds); }

void RewardAdsHandler::FakeUpdate() {
  AdsManager* ads = LiveAds(GetLog());
  // With no manager this is false, so both buttons are switched off.
  const bool available = ads && ads->RewardedAdAvailable();
  if (Button* button = freeCashButton.Get()) button->interactable = available;
  if (Button* button = freeGemsButton.Get()) button->interactable = available;
  if (ads && ads->RewardAdNull()) ads->LoadRewardedAd();
}

void RewardAdsHandler::OnFreeCashButton() {
  if (AdsManager* ads = LiveAds(GetLog())) {
    ads->ShowRewardAd();
    ads->freeCoinsRbool = true;
  }
}

void RewardAdsHandler::OnFreeGemsButton() {
  if (AdsManager* ads = LiveAds(GetLog())) {
    ads->ShowRewardAd();
    ads->freeGemsRbool = true;
  }
}

void RewardAdsHandler::Describe(TypeBuilder<RewardAdsHandler>& type) {
  type.Field("freeCashButton", &RewardAdsHandler::freeCashButton)
      .Field("freeGemsButton", &RewardAdsHandler::freeGemsButton);
  type.Method("FakeUpdate", &RewardAdsHandler::FakeUpdate)
      .Method("OnFreeCashButton", &RewardAdsHandler::OnFreeCashButton)
      .Method("OnFreeGemsButton", &RewardAdsHandler::OnFreeGemsButton);
}

}  // namespace ravelmoor
