#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The one place that talks to the advertising and consent services. Until those are connected
// no advert is ever held, so every show asks for a load instead.
class AdsManager : public Component {
 public:
  inline static SingletonSlot<AdsManager> Instance;

  std::string interAdID;   // the advertising network's interstitial unit
  std::string rewardAdID;  // the advertising network's rewarded unit
  bool freeCoinsRbool = false;
  bool freeGemsRbool = false;

  void Awake() override;

  void LoadInterstitialAd();
  // Shows a loaded interstitial, or starts loading one and shows nothing this time.
  void ShowInterstitialAd();

  int InterstitialLoadRequests() const { return interstitialLoads_; }

  static void Describe(TypeBuilder<AdsManager>& type);

 private:
  bool interstitialHeld_ = false;
  int interstitialLoads_ = 0;
};

}  // namespace ravelmoor
