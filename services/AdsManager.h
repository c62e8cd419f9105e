#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SingletonSlot.h"
#include "platform/services/ServiceError.h"
#include "platform/time/Routine.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class InterstitialAdvert;
class MainThreadQueue;
class OutsideServices;
class RewardedAdvert;

// The one place that talks to the advertising and consent services. Every answer of theirs
// comes on a thread of theirs and is handed to the main thread before it touches anything.
class AdsManager : public Component {
 public:
  inline static SingletonSlot<AdsManager> Instance;

  std::string interAdID;   // the advertising network's interstitial unit
  std::string rewardAdID;  // the advertising network's rewarded unit
  bool freeCoinsRbool = false;
  bool freeGemsRbool = false;

  void Awake() override;

  // Forgets the stored consent, so the next consent update asks again.
  void ResetConsentForm();
  // Wait `time` seconds of game time, then load.
  Routine RequestInter(float time);
  Routine RequestRewardAd(float time);

  void LoadInterstitialAd();
  // Shows a loaded interstitial, or starts loading one and shows nothing this time.
  void ShowInterstitialAd();
  void LoadRewardedAd();
  void ShowRewardAd();
  bool RewardedAdAvailable() const;
  bool RewardAdNull() const { return rewardedAd_ == nullptr; }

  // What the players saw and got, for the report.
  int ShowInterstitialCalls() const { return showInterstitialCalls_; }
  int InterstitialsShown() const { return interstitialsShown_; }
  int RewardedShown() const { return rewardedShown_; }
  int RewardsGranted() const { return rewardsGranted_; }

  static void Describe(TypeBuilder<AdsManager>& type);

 private:
  OutsideServices& Services() const;
  // From the services' thread: `work` runs on the main thread, on the live manager, at the next frame.
  static void OnMainThread(MainThreadQueue& mainThread, std::function<void(AdsManager&)> work);
  void OnConsentInfoUpdated(const std::optional<ServiceError>& error);
  void OnConsentFormDismissed(const std::optional<ServiceError>& error);
  void InterstitialEvents(const std::shared_ptr<InterstitialAdvert>& ad);
  void RegisterReloadHandler(const std::shared_ptr<RewardedAdvert>& ad);
  void RewardEarned();

  std::shared_ptr<InterstitialAdvert> interAd_;
  std::shared_ptr<RewardedAdvert> rewardedAd_;
  int showInterstitialCalls_ = 0;
  int interstitialsShown_ = 0;
  int rewardedShown_ = 0;
  int rewardsGranted_ = 0;
};

}  // namespace ravelmoor
