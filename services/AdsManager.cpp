#include "services/AdsManager.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"
#include "platform/World.h"

namespace ravelmoor {

void AdsManager::Awake() {
  if (!Instance.RegisterIfVacant(*this)) GetWorld().Destroy(Object());
  GetWorld().DontDestroyOnLoad(Object());
}

void AdsManager::LoadInterstitialAd() {
  if (interstitialHeld_) return;
  GetLog().Info("Loading the interstitial ad.");
  ++interstitialLoads_;
}

void AdsManager::ShowInterstitialAd() {
  if (!interstitialHeld_) {
    LoadInterstitialAd();
    return;
  }
  GetLog().Info("Showing interstitial ad.");
  interstitialHeld_ = false;
}

void AdsManager::Describe(TypeBuilder<AdsManager>& type) {
  type.Field("interAdID", &AdsManager::interAdID)
      .Field("rewardAdID", &AdsManager::rewardAdID)
      .Field("freeCoinsRbool", &AdsManager::freeCoinsRbool)
      .Field("freeGemsRbool", &AdsManager::freeGemsRbool);
  type.Method("LoadInterstitialAd", &AdsManager::LoadInterstitialAd)
      .Method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
}

}  // namespace ravelmoor
