#include "standins/AdvertPanel.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

namespace {

struct HouseAdvertText {
  std::string_view headline;
  std::string_view tagline;
  std::optional<Color> accent;  // none: the theme's accent
};

// Our own vehicles and places, one per house advert the stand-in serves.
constexpr std::array<HouseAdvertText, LocalAdvertising::kHouseAdverts> kHouseAdverts{{
    {"HEATH CRUISER", "Long roads, longer chases.\nIn the garage now.", std::nullopt},
    {"SALTMARSH DOCKS", "Cranes, containers\nand nowhere to hide.", Color{0.227f, 0.58f, 0.62f, 1}},
    {"HIGH FELL PASS", "Hairpins above the clouds.\nThe police hate it.", Color{0.42f, 0.8f, 0.45f, 1}},
    {"PEAT HAULER", "Heavy, slow to stop,\nimpossible to ignore.", Color{0.902f, 0.224f, 0.275f, 1}},
}};

}  // namespace

void AdvertPanel::Awake() {
  OutsideServices::Of(GetEngine()).LocalAdverts().SetPresenter(this);
  if (GameObject* shown = panel.Get()) shown->SetActive(false);
}

void AdvertPanel::OnDestroy() { OutsideServices::Of(GetEngine()).LocalAdverts().ClearPresenter(this); }

bool AdvertPanel::Present(AdvertShowing showing) {
  if (showing_) return false;
  current_ = std::move(showing);
  showing_ = true;
  watched_ = false;
  shownFor_ = 0;
  shownSeconds_ = -1;
  const HouseAdvertText& house = kHouseAdverts[static_cast<std::size_t>(current_.houseAdvert) % kHouseAdverts.size()];
  if (Text* label = headline.Get()) label->text = house.headline;
  if (Text* label = tagline.Get()) label->text = house.tagline;
  if (Image* picture = art.Get()) {
    if (house.accent) {
      picture->color = *house.accent;
    } else if (const Theme* theme = Theme::Find(GetEngine())) {
      picture->color = theme->accent;
    }
  }
  if (GameObject* shown = panel.Get()) shown->SetActive(true);
  Refresh();
  return true;
}

bool AdvertPanel::CloseAllowed() const {
  if (!showing_) return false;
  return shownFor_ >= (current_.rewarded ? rewardedCloseAfter : interstitialCloseAfter) - GameClock::kTimeTolerance;
}

void AdvertPanel::Update() {
  if (!showing_) return;
  // Real time: an advert runs on while the game is paused.
  shownFor_ += GetClock().UnscaledDeltaTime();
  if (current_.rewarded && !watched_ && shownFor_ >= rewardedLength - GameClock::kTimeTolerance) {
    watched_ = true;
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
      .Field("countdown", &AdvertPanel::countdown)
      .Field("closeButton", &AdvertPanel::closeButton)
      .Field("interstitialCloseAfter", &AdvertPanel::interstitialCloseAfter)
      .Field("rewardedLength", &AdvertPanel::rewardedLength)
      .Field("rewardedCloseAfter", &AdvertPanel::rewardedCloseAfter);
  type.Method("CloseAdvert", &AdvertPanel::CloseAdvert).Method("ClickAdvert", &AdvertPanel::ClickAdvert);
}

}  // namespace ravelmoor
