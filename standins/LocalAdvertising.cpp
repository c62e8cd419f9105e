/*
 * Acts as an advertising network with a fixed set of house adverts. A load draws an outcome and a
 * delay, makes the advert on the calling thread and delivers it through the worker; showing the
 * advert leads back to Present, which hands the registered panel a set of callbacks. Those
 * callbacks, like the opening and failure events, post to the worker, so the advert's listeners
 * run there and not inside the call that caused them.
 */
#include "standins/LocalAdvertising.h"

#include <utility>

#include "platform/services/AdvertPresenter.h"
#include "platform/threads/RemoteWorker.h"
#include "standins/ServiceConditions.h"

namespace ravelmoor {

namespace {

// A house advert: shown once, then only destroyed.
template <class Base>
class HouseAdvert : public Base, public std::enable_shared_from_this<HouseAdvert<Base>> {
 public:
  HouseAdvert(LocalAdvertising& service, std::string unitId, int houseAdvert)
      : service_(service), unitId_(std::move(unitId)), houseAdvert_(houseAdvert) {}

  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Destroy() override { destroyed_ = true; }
  std::optional<std::string> ResponseInfo() const override {
    return "{ unit: " + unitId_ + ", source: Ravelmoor house adverts, advert: " + std::to_string(houseAdvert_) + " }";
  }

 protected:
  void ShowWith(bool rewarded, std::function<void()> earned) {
    // Read before shown_ is set, or the answer would always be no. A second Show, or one after
    // Destroy, still goes to Present, which reports the failure through the advert's events.
    const bool showable = CanShowAd();
    shown_ = true;
    service_.Present(this->shared_from_this(), showable, rewarded, houseAdvert_, std::move(earned));
  }

 private:
  // Held by reference, so the service must outlive its adverts.
  LocalAdvertising& service_;
  std::string unitId_;
  int houseAdvert_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class HouseInterstitial final : public HouseAdvert<InterstitialAdvert> {
 public:
  using HouseAdvert::HouseAdvert;
  void Show() override { ShowWith(false, nullptr); }
};

class HouseRewarded final : public HouseAdvert<RewardedAdvert> {
 public:
  using HouseAdvert::HouseAdvert;
  void Show(std::function<void()> earned) override { ShowWith(true, std::move(earned)); }
};

template <class T>
struct HouseKind;
template <>
struct HouseKind<InterstitialAdvert> {
  using Type = HouseInterstitial;
};
template <>
struct HouseKind<RewardedAdvert> {
  using Type = HouseRewarded;
};

}  // namespace

LocalAdvertising::LocalAdvertising(RemoteWorker& worker, ServiceConditions& conditions)
    : worker_(worker), conditions_(conditions) {}

void LocalAdvertising::Initialize(std::function<void()> done) {
  initialized_ = true;
  worker_.Post(conditions_.Draw(0.1, 0.3).delay, [done = std::move(done)] {
    if (done) done();
  });
}

// done gets either an advert and no error, or null and an error. It must not be empty, since it is
// called without a check.
template <class T>
void LocalAdvertising::Load(const std::string& unitId, Loaded<T> done) {
  const ServiceConditions::Answer answer = conditions_.Draw(0.5, 1.5);
  std::shared_ptr<T> advert;
  // Made here, on the main thread, and only handed over on the service's thread.
  if (answer.ok) {
    advert =
        std::make_shared<typename HouseKind<T>::Type>(*this, unitId, conditions_.GetRandom().Range(0, kHouseAdverts));
  }
  worker_.Post(answer.delay, [done = std::move(done), advert = std::move(advert)]() mutable {
    if (advert) {
      done(std::move(advert), std::nullopt);
    } else {
      done(nullptr, ServiceError{2, "Network error: no connection to the advert service."});
    }
  });
}

bool LocalAdvertising::ShowsAdverts() const { return !conditions_.Replaying(); }

void LocalAdvertising::LoadInterstitial(const std::string& unitId, Request, Loaded<InterstitialAdvert> done) {
  Load<InterstitialAdvert>(unitId, std::move(done));
}

void LocalAdvertising::LoadRewarded(const std::string& unitId, Request, Loaded<RewardedAdvert> done) {
  Load<RewardedAdvert>(unitId, std::move(done));
}

void LocalAdvertising::SetPresenter(AdvertPresenter* presenter) {
  // The first panel keeps the place; a later one is ignored unless that one has cleared itself.
  if (!presenter_) presenter_ = presenter;
}

void LocalAdvertising::ClearPresenter(const AdvertPresenter* presenter) {
  // A panel that was ignored above can be destroyed without taking the place from the registered
  // one.
  if (presenter_ == presenter) presenter_ = nullptr;
}

void LocalAdvertising::Raise(const std::shared_ptr<Advert>& advert, std::function<void(AdvertEvents&)> call) {
  // The posted work keeps the advert alive and reads its events when it runs, so listeners are
  // looked up then and not now.
  worker_.Post(0, [advert, call = std::move(call)] { call(advert->events); });
}

bool LocalAdvertising::Present(const std::shared_ptr<Advert>& advert, bool showable, bool rewarded, int houseAdvert,
                               std::function<void()> earned) {
  AdvertShowing showing;
  showing.rewarded = rewarded;
  showing.houseAdvert = houseAdvert;
  {
    showing.clicked = [this, advert] {
      Raise(advert, [](AdvertEvents& events) {
        if (events.clicked) events.clicked();
      });
    };
    showing.watchedToEnd = [this, earned] {
      // The reward callback belongs to this Show and not to the advert's events, so it does not go
      // through Raise.
      if (earned) worker_.Post(0, earned);
    };
    showing.closed = [this, advert] {
      Raise(advert, [](AdvertEvents& events) {
        if (events.fullScreenContentClosed) events.fullScreenContentClosed();
      });
    };
  }
  // Tested in this order, so a used-up advert never reaches the panel and a missing panel is not
  // called; a panel that is already showing refuses. All three cases end in the same failure
  // event.
  if (!showable || !presenter_ || !presenter_->Present(std::move(showing))) {
    Raise(advert, [](AdvertEvents& events) {
      if (events.fullScreenContentFailed)
        events.fullScreenContentFailed({4, "The advert could not be shown full screen."});
    });
    return false;
  }
  // One posted call keeps the three events in order: opened, impression, paid.
  Raise(advert, [](AdvertEvents& events) {
    if (events.fullScreenContentOpened) events.fullScreenContentOpened();
    if (events.impressionRecorded) events.impressionRecorded();
    // House adverts earn nothing.
    if (events.paid) events.paid(0, "USD");
  });
  return true;
}

}  // namespace ravelmoor
