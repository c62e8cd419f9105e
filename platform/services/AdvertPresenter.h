#pragma once

#include <functional>

namespace ravelmoor {

// One advert to put on the screen, and where the screen reports what the viewer did. Every
// report is made on the main thread.
struct AdvertShowing {
  bool rewarded = false;
  int houseAdvert = 0;  // which of our own adverts
  std::function<void()> clicked;
  std::function<void()> watchedToEnd;  // rewarded adverts only
  std::function<void()> closed;
};

// The full-screen place where the advertising stand-in shows its adverts.
class AdvertPresenter {
 public:
  virtual ~AdvertPresenter() = default;
  // False when it cannot show one now (another is up).
  virtual bool Present(AdvertShowing showing) = 0;
};

}  // namespace ravelmoor
