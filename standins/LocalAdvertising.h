#pragma once

#include <memory>

#include "platform/services/AdvertisingService.h"

namespace ravelmoor {

class AdvertPresenter;
class RemoteWorker;
class ServiceConditions;

// The advertising service on this machine: it serves our own house adverts, after a delay and
// sometimes not at all (as the services mode says), and shows them on the AdvertPresenter.
class LocalAdvertising : public AdvertisingService {
 public:
  static constexpr int kHouseAdverts = 4;

  LocalAdvertising(RemoteWorker& worker, ServiceConditions& conditions);

  void Initialize(std::function<void()> done) override;
  bool IsInitialized() const override { return initialized_; }
  bool ShowsAdverts() const override;
  void LoadInterstitial(const std::string& unitId, Request request, Loaded<InterstitialAdvert> done) override;
  void LoadRewarded(const std::string& unitId, Request request, Loaded<RewardedAdvert> done) override;

  // The presenter registers while it can show adverts; a second one waits its turn.
  void SetPresenter(AdvertPresenter* presenter);
  void ClearPresenter(const AdvertPresenter* presenter);

  // Main thread: puts the advert on the presenter and raises its events; false when it could not.
  bool Present(const std::shared_ptr<Advert>& advert, bool showable, bool rewarded, int houseAdvert,
               std::function<void()> earned);

 private:
  template <class T>
  void Load(const std::string& unitId, Loaded<T> done);
  // Calls one of the advert's handlers on the service's thread.
  void Raise(const std::shared_ptr<Advert>& advert, std::function<void(AdvertEvents&)> call);

  RemoteWorker& worker_;
  ServiceConditions& conditions_;
  AdvertPresenter* presenter_ = nullptr;
  bool initialized_ = false;
};

}  // namespace ravelmoor
