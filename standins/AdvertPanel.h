#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/AdvertPresenter.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class GameObject;
struct HouseAdvert;
class Image;
class Text;

// The full-screen panel on which the advertising stand-in shows our own house adverts: a
// countdown, and a close control once closing is allowed. A rewarded advert is watched to the
// end when its countdown runs out; closing it before then earns nothing.
class AdvertPanel : public Component, public AdvertPresenter {
 public:
  Ref<GameObject> panel;
  Ref<Text> headline;
  Ref<Text> tagline;
  Ref<Image> art;           // shows the advert's picture
  Ref<GameObject> drawing;  // the flat drawing over `art`, for an advert without its picture
  Ref<Text> countdown;
  Ref<GameObject> closeButton;
  float interstitialCloseAfter = 5;  // seconds before an interstitial can be closed
  float rewardedLength = 8;          // seconds of a rewarded advert
  float rewardedCloseAfter = 3;      // seconds before a rewarded advert can be closed early

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool Present(AdvertShowing showing) override;
  // Bound to the close control.
  void CloseAdvert();
  // Bound to the advert itself.
  void ClickAdvert();

  bool IsShowing() const { return showing_; }
  bool IsRewarded() const { return current_.rewarded; }
  bool WatchedToEnd() const { return watched_; }
  bool CloseAllowed() const;

  static void Describe(TypeBuilder<AdvertPanel>& type);

 private:
  void Refresh();
  void ShowPicture(const HouseAdvert& house);

  AdvertShowing current_;
  bool showing_ = false;
  bool watched_ = false;
  double shownFor_ = 0;
  int shownSeconds_ = -1;  // the whole second last written, so the label is rebuilt once a second
};

}  // namespace ravelmoor
