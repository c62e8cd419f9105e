#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ServiceError.h"

namespace ravelmoor {

// The handlers the game sets on a loaded advert. The service calls them on its own thread.
struct AdvertEvents {
  std::function<void(std::int64_t valueMicros, const std::string& currency)> paid;
  std::function<void()> impressionRecorded;
  std::function<void()> clicked;
  std::function<void()> fullScreenContentOpened;
  std::function<void()> fullScreenContentClosed;
  std::function<void(const ServiceError&)> fullScreenContentFailed;
};

// One loaded advert, shown at most once.
class Advert {
 public:
  virtual ~Advert() = default;
  virtual bool CanShowAd() const = 0;
  // Releases what the advert holds; it is not used again.
  virtual void Destroy() = 0;
  // A printable description of where the advert came from, if the service gives one.
  virtual std::optional<std::string> ResponseInfo() const = 0;
  // Main thread, before the advert is shown.
  AdvertEvents events;
};

class InterstitialAdvert : public Advert {
 public:
  virtual void Show() = 0;
};

class RewardedAdvert : public Advert {
 public:
  // `earned` comes when the viewer has watched to the end.
  virtual void Show(std::function<void()> earned) = 0;
};

// The advertising service. Each load's callback comes once, on the service's own thread, with
// the advert or with an error.
class AdvertisingService {
 public:
  template <class T>
  using Loaded = std::function<void(std::shared_ptr<T>, std::optional<ServiceError>)>;
  struct Request {};  // a new, empty advert request

  virtual ~AdvertisingService() = default;
  virtual void Initialize(std::function<void()> done) = 0;
  virtual bool IsInitialized() const = 0;
  // False while no advert may be shown: during a replay, whose deaths were paid for with adverts
  // when it was played.
  virtual bool ShowsAdverts() const = 0;
  virtual void LoadInterstitial(const std::string& unitId, Request request, Loaded<InterstitialAdvert> done) = 0;
  virtual void LoadRewarded(const std::string& unitId, Request request, Loaded<RewardedAdvert> done) = 0;
};

}  // namespace ravelmoor
