#pragma once

#include <string_view>

namespace ravelmoor {

class AdvertPanel;
class Engine;

// The journey bot's way with adverts, for any screen: it waits out a rewarded advert to its
// end, closes any advert once its close control shows, dismisses the reward window, and asks
// for one rewarded advert per visit when the screen offers one. `press(name)` taps the usable
// button of that name and says whether it did.
class JourneyAdvertWatch {
 public:
  // True while an advert or the reward window has the screen.
  template <class Press>
  bool HandleAdvert(Engine& engine, Press&& press) {
    const AdvertPanel* panel = ShownPanel(engine);
    if (panel) {
      if (!WaitingForReward(*panel)) press("CloseAdButton");
      return true;
    }
    return press("RewardOkButton");
  }

  // Taps the free-cash control once per visit, when a rewarded advert is ready behind it.
  template <class Press>
  bool WatchOne(Press&& press) {
    if (asked_ || !press("RewardCashButton")) return false;
    asked_ = true;
    return true;
  }

  void NewVisit() { asked_ = false; }

 private:
  static const AdvertPanel* ShownPanel(Engine& engine);
  static bool WaitingForReward(const AdvertPanel& panel);

  bool asked_ = false;
};

}  // namespace ravelmoor
