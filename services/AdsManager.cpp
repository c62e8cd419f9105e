/*
 * Runs the consent flow and keeps an interstitial and a rewarded advert loaded for the game. Awake
 * asks for a consent update, whose success leads to the form and then to initialising the advert
 * service, while two short routines request the first adverts. Service callbacks post their work
 * to the main-thread queue, and that work looks up the live manager when it runs and does nothing
 * if there is none. After an advert closes or fails to open, its handler loads the next one.
 */
#include "services/AdsManager.h"

#include <utility>

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/threads/MainThreadQueue.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

void AdsManager::Awake() {
  // A later copy still asks for a consent update before it goes; its load routines end with it.
  if (!Instance.RegisterIfVacant(*this)) GetWorld().Destroy(Object());
  GetWorld().DontDestroyOnLoad(Object());
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  // The callback captures the queue and not this copy, which may be gone by the time the answer
  // comes.
  Services().Consent().Update([&mainThread](std::optional<ServiceError> error) {
    // The consent flow belongs to no copy in particular: the live manager carries it on.
    mainThread.Post([error = std::move(error)] {
      if (AdsManager* live = Instance.Get()) live->OnConsentInfoUpdated(error);
    });
  });
  StartRoutine("RequestInter", RequestInter(0.1f));
  StartRoutine("RequestRewardAd", RequestRewardAd(0.1f));
}

OutsideServices& AdsManager::Services() const { return OutsideServices::Of(GetEngine()); }

// Wraps work for the adverts' event handlers. The manager is looked up when the queue runs the
// work, not when it is posted, so the work goes to the one live at that moment.
void AdsManager::OnMainThread(MainThreadQueue& mainThread, std::function<void(AdsManager&)> work) {
  mainThread.Post([work = std::move(work)] {
    if (AdsManager* live = Instance.Get()) work(*live);
  });
}

// First step after the update. An error ends the flow here, so neither the form nor Initialize is
// reached from this answer.
void AdsManager::OnConsentInfoUpdated(const std::optional<ServiceError>& error) {
  if (error) {
    GetLog().Error(error->Text());
    return;
  }
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  Services().Consent().LoadAndShowConsentFormIfRequired([&mainThread](std::optional<ServiceError> formError) {
    mainThread.Post([formError = std::move(formError)] {
      if (AdsManager* live = Instance.Get()) live->OnConsentFormDismissed(formError);
    });
  });
}

// Last step of the flow: the advert service is started only when there was no error and consent
// allows requests.
void AdsManager::OnConsentFormDismissed(const std::optional<ServiceError>& error) {
  if (error) {
    GetLog().Error(error->Text());
    return;
  }
  // Its completion tells the game nothing it needs.
  if (Services().Consent().CanRequestAds()) Services().Advertising().Initialize(nullptr);
}

// Clears the consent state only; the update is asked for in Awake, not here.
void AdsManager::ResetConsentForm() { Services().Consent().Reset(); }

Routine AdsManager::RequestInter(float time) {
  co_await WaitSeconds{time};
  LoadInterstitialAd();
}

Routine AdsManager::RequestRewardAd(float time) {
  co_await WaitSeconds{time};
  LoadRewardedAd();
}

void AdsManager::LoadInterstitialAd() {
  if (interAd_) {
    // A usable advert is kept, so repeated calls do not load another; a spent one is destroyed
    // before the new request.
    if (interAd_->CanShowAd()) return;
    interAd_->Destroy();
    interAd_ = nullptr;
  }
  GetLog().Info("Loading the interstitial ad.");
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  Services().Advertising().LoadInterstitial(
      interAdID, {}, [&mainThread](std::shared_ptr<InterstitialAdvert> ad, std::optional<ServiceError> error) {
        mainThread.Post([ad = std::move(ad), error = std::move(error)] {
          AdsManager* live = Instance.Get();
          if (!live) return;
          if (!ad || error) {
            live->GetLog().Error("interstitial ad failed to load an ad with error : " + (error ? error->Text() : ""));
            // No retry is started here; the next ShowInterstitialAd finds no advert and loads
            // again.
            live->interAd_ = nullptr;
            return;
          }
          live->GetLog().Info("Interstitial ad loaded with response : " + ad->ResponseInfo().value_or(""));
          live->interAd_ = ad;
          live->InterstitialEvents(ad);
        });
      });
}

void AdsManager::ShowInterstitialAd() {
  // Counts requests, including those that show nothing; interstitialsShown_ counts the calls that
  // reach Show.
  ++showInterstitialCalls_;
  if (!Services().Advertising().ShowsAdverts()) return;
  if (!interAd_ || !interAd_->CanShowAd()) {
    LoadInterstitialAd();
    return;
  }
  GetLog().Info("Showing interstitial ad.");
  ++interstitialsShown_;
  interAd_->Show();
  StartRoutine("RequestInter", RequestInter(0.1f));
}

void AdsManager::InterstitialEvents(const std::shared_ptr<InterstitialAdvert>& ad) {
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  // The handlers live inside the advert, so they must not capture `ad`: a shared_ptr to their own
  // owner would keep the advert alive for good.
  AdvertEvents& events = ad->events;
  events.paid = [&mainThread](std::int64_t value, const std::string& currency) {
    // Copied, because `currency` is a reference and the work runs after the callback has returned.
    OnMainThread(mainThread, [value, currency](AdsManager& live) {
      live.GetLog().Info("Interstitial ad paid " + std::to_string(value) + " " + currency + ".");
    });
  };
  events.impressionRecorded = [&mainThread] {
    OnMainThread(mainThread, [](AdsManager& live) { live.GetLog().Info("Interstitial ad recorded an impression."); });
  };
  events.clicked = [&mainThread] {
    OnMainThread(mainThread, [](AdsManager& live) { live.GetLog().Info("Interstitial ad was clicked."); });
  };
  events.fullScreenContentOpened = [&mainThread] {
    OnMainThread(mainThread,
                 [](AdsManager& live) { live.GetLog().Info("Interstitial ad full screen content opened."); });
  };
  events.fullScreenContentClosed = [&mainThread] {
    OnMainThread(mainThread, [](AdsManager& live) {
      live.LoadInterstitialAd();
      live.GetLog().Info("Interstitial ad full screen content closed.");
    });
  };
  events.fullScreenContentFailed = [&mainThread](const ServiceError& error) {
    // Only the text is taken along, as `error` may not outlive the callback.
    OnMainThread(mainThread, [text = error.Text()](AdsManager& live) {
      live.LoadInterstitialAd();
      live.GetLog().Error("Interstitial ad failed to open full screen content with error : " + text);
    });
  };
}

void AdsManager::LoadRewardedAd() {
  // Unlike the interstitial, a held advert is dropped even when it could still be shown, so a call
  // always starts a fresh load.
  if (rewardedAd_) {
    rewardedAd_->Destroy();
    rewardedAd_ = nullptr;
  }
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  Services().Advertising().LoadRewarded(
      rewardAdID, {}, [&mainThread](std::shared_ptr<RewardedAdvert> ad, std::optional<ServiceError> error) {
        mainThread.Post([ad = std::move(ad), error = std::move(error)] {
          AdsManager* live = Instance.Get();
          if (!live) return;
          if (!ad || error) {
            live->GetLog().Error("Rewarded Ad Failed to load and ad with error " + (error ? error->Text() : ""));
            live->rewardedAd_ = nullptr;
            return;
          }
          live->GetLog().Info("Rewarded Ad loaded with response : " + ad->ResponseInfo().value_or(""));
          live->rewardedAd_ = ad;
          // The handlers belong to this advert, so each newly loaded one needs them set again.
          live->RegisterReloadHandler(ad);
        });
      });
}

// A replay shows no advert: its recorded taps on the reward controls meet unusable buttons.
bool AdsManager::RewardedAdAvailable() const {
  return Services().Advertising().ShowsAdverts() && rewardedAd_ && rewardedAd_->CanShowAd();
}

void AdsManager::ShowRewardAd() {
  if (!RewardedAdAvailable()) return;
  ++rewardedShown_;
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  // The reward comes from this callback, not from the closing handler, which only logs and loads
  // the next advert.
  rewardedAd_->Show([&mainThread] { OnMainThread(mainThread, [](AdsManager& live) { live.RewardEarned(); }); });
}

// The two flags say which reward the advert was watched for. Each is cleared as it is handled, so
// a later advert does not grant it again; with both set, both are handled and rewardsGranted_ goes
// up by 2.
void AdsManager::RewardEarned() {
  GameManager* game = GameManager::instance.Get();
  if (freeCoinsRbool) {
    if (game) game->FreeCoinsReward();
    freeCoinsRbool = false;
    ++rewardsGranted_;
  }
  if (freeGemsRbool) {
    if (game) game->FreeGemReward();
    freeGemsRbool = false;
    ++rewardsGranted_;
  }
  LoadRewardedAd();
}

void AdsManager::RegisterReloadHandler(const std::shared_ptr<RewardedAdvert>& ad) {
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  ad->events.fullScreenContentClosed = [&mainThread] {
    OnMainThread(mainThread, [](AdsManager& live) {
      live.GetLog().Info("Rewarded Ad full screen content closed.");
      live.LoadRewardedAd();
    });
  };
  ad->events.fullScreenContentFailed = [&mainThread](const ServiceError& error) {
    OnMainThread(mainThread, [text = error.Text()](AdsManager& live) {
      live.GetLog().Error("Rewarded ad failed to open full screen content with error : " + text);
      live.LoadRewardedAd();
    });
  };
}

void AdsManager::Describe(TypeBuilder<AdsManager>& type) {
  type.Field("interAdID", &AdsManager::interAdID)
      .Field("rewardAdID", &AdsManager::rewardAdID)
      .Field("freeCoinsRbool", &AdsManager::freeCoinsRbool)
      .Field("freeGemsRbool", &AdsManager::freeGemsRbool);
  // RewardEarned is left out: it is reached through the advert's callback and not by name.
  type.Method("ResetConsentForm", &AdsManager::ResetConsentForm)
      .Method("LoadInterstitialAd", &AdsManager::LoadInterstitialAd)
      .Method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
      .Method("LoadRewardedAd", &AdsManager::LoadRewardedAd)
      .Method("ShowRewardAd", &AdsManager::ShowRewardAd);
}

}  // namespace ravelmoor
