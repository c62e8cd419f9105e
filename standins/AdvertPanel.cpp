/*
 * Shows one house advert at a time, counts the seconds it has been up and tells the advertising
 * service what happened. Awake registers the panel as the service's presenter; the service then
 * calls Present with a set of callbacks, Update advances the time and fires watchedToEnd, and
 * CloseAdvert ends the showing and fires closed. These methods share current_ and showing_, and
 * Refresh derives the close control and the countdown text from the time shown.
 */
#include "standins/AdvertPanel.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderWorld.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "standins/HouseAdvert.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

void AdvertPanel::Awake() {
  OutsideServices::Of(GetEngine()).LocalAdverts().SetPresenter(this);
  if (GameObject* shown = panel.Get()) shown->SetActive(false);
}

void AdvertPanel::OnDestroy() { OutsideServices::Of(GetEngine()).LocalAdverts().ClearPresenter(this); }

bool AdvertPanel::Present(AdvertShowing showing) {
  // False makes the service report that the new advert could not be shown, while the running one
  // goes on untouched.
  if (showing_) return false;
  current_ = std::move(showing);
  showing_ = true;
  watched_ = false;
  shownFor_ = 0;
  // No real second is -1, so the Refresh below writes the label even at second 0.
  shownSeconds_ = -1;
  const HouseAdvert& house = kHouseAdverts[static_cast<std::size_t>(current_.houseAdvert) % kHouseAdverts.size()];
  if (Text* label = headline.Get()) label->text = house.headline;
  if (Text* label = tagline.Get()) label->text = house.tagline;
  ShowPicture(house);
  if (GameObject* shown = panel.Get()) shown->SetActive(true);
  Refresh();
  return true;
}

// The advert's rendered picture, or the flat drawing on its accent colour when the build made none.
void AdvertPanel::ShowPicture(const HouseAdvert& house) {
  Image* image = art.Get();
  if (!image) return;
  std::string problem;
  const Sprite* picture = GetEngine().GetRender().Pictures().Find(house.picture, problem);
  if (!picture) {
    GetLog().WarningOnce(house.picture,
                         "AdvertPanel: no picture for the advert \"" + std::string(house.headline) + "\" (" + problem +
                             "); it shows the flat drawing. The build renders one for every house advert");
  }
  image->picture = picture;
  if (GameObject* flat = drawing.Get()) flat->SetActive(!picture);
  // White leaves the picture's own colours. Without a picture the accent fills the area, the
  // advert's own first and then the theme's; with neither, the colour stays as it was.
  if (picture) {
    image->color = Color{1, 1, 1, 1};
  } else if (house.accent) {
    image->color = *house.accent;
  } else if (const Theme* theme = Theme::Find(GetEngine())) {
    image->color = theme->accent;
  }
}

bool AdvertPanel::CloseAllowed() const {
  if (!showing_) return false;
  // The tolerance absorbs rounding in the summed frame times, so a limit of 5 is met at a hair
  // under 5.
  return shownFor_ >= (current_.rewarded ? rewardedCloseAfter : interstitialCloseAfter) - GameClock::kTimeTolerance;
}

void AdvertPanel::Update() {
  if (!showing_) return;
  // Real time: an advert runs on while the game is paused.
  shownFor_ += GetClock().UnscaledDeltaTime();
  // watched_ makes the reward callback run once for a showing. An advert closed at 4 of its 8
  // seconds never gets here, so it earns nothing.
  if (current_.rewarded && !watched_ && shownFor_ >= rewardedLength - GameClock::kTimeTolerance) {
    watched_ = true;
    // Forces the label to be rewritten, since the whole second may not have changed.
    shownSeconds_ = -1;
    if (current_.watchedToEnd) current_.watchedToEnd();
  }
  Refresh();
}

void AdvertPanel::Refresh() {
  if (GameObject* close = closeButton.Get(); close && close->IsActiveSelf() != CloseAllowed()) {
    close->SetActive(CloseAllowed());
  }
  const int second = static_cast<int>(std::floor(shownFor_));
  if (second == shownSeconds_) return;
  shownSeconds_ = second;
  Text* label = countdown.Get();
  if (!label) return;
  if (current_.rewarded) {
    // Rounded up: at 1.02 of 8 seconds the 6.98 left read as 7, and the last second reads 1, not
    // 0.
    const int left = static_cast<int>(std::ceil(rewardedLength - shownFor_ - GameClock::kTimeTolerance));
    label->text = watched_ ? "Reward earned" : "Reward in " + std::to_string(left < 1 ? 1 : left);
  } else {
    const int left = static_cast<int>(std::ceil(interstitialCloseAfter - shownFor_ - GameClock::kTimeTolerance));
    label->text = left > 0 ? "Close in " + std::to_string(left) : "Advert";
  }
}

void AdvertPanel::CloseAdvert() {
  if (!CloseAllowed()) return;
  showing_ = false;
  if (GameObject* shown = panel.Get()) shown->SetActive(false);
  // The state is cleared and the callbacks are moved out before closed runs, so a new Present made
  // from it would find the panel free.
  AdvertShowing ended = std::exchange(current_, {});
  if (ended.closed) ended.closed();
}

void AdvertPanel::ClickAdvert() {
  if (showing_ && current_.clicked) current_.clicked();
}

void AdvertPanel::Describe(TypeBuilder<AdvertPanel>& type) {
  type.Field("panel", &AdvertPanel::panel)
      .Field("headline", &AdvertPanel::headline)
      .Field("tagline", &AdvertPanel::tagline)
      .Field("art", &AdvertPanel::art)
      .Field("drawing", &AdvertPanel::drawing)
      .Field("countdown", &AdvertPanel::countdown)
      .Field("closeButton", &AdvertPanel::closeButton)
      .Field("interstitialCloseAfter", &AdvertPanel::interstitialCloseAfter)
      .Field("rewardedLength", &AdvertPanel::rewardedLength)
      .Field("rewardedCloseAfter", &AdvertPanel::rewardedCloseAfter);
  type.Method("CloseAdvert", &AdvertPanel::CloseAdvert).Method("ClickAdvert", &AdvertPanel::ClickAdvert);
}

}  // namespace ravelmoor
