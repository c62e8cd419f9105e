#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ravelmoor {

class Engine;

// The journey bot's steps for the profile and the places, once per visit to the main menu: it
// opens the profile and closes it; then, when the bank holds the price of a place it does not
// own (and whose run scene the game has), it goes to the environment screen, steps to that
// place, buys it and presses START, so its next run is there. Presses only, through `press`
// (the journey's tap of the usable button of that name, false when there is none to tap yet).
class JourneyEnvironmentVisit {
 public:
  using Press = std::function<bool(std::string_view buttonName)>;
  // Real seconds on the environment screen before the bot gives the place up and goes back.
  static constexpr double kGiveUpAfter = 30;

  // A new visit to the menu begins (a run was seen since the last one).
  void StartVisit() { stage_ = Stage::Profile; }
  // True while this frame is the visit's: a press made, or a screen on its way.
  bool Step(Engine& engine, const Press& press);

  int PlacesBought() const { return placesBought_; }

 private:
  enum class Stage { Profile, ProfileBack, Places, Starting, Done };

  // The first place the bank can buy that is not owned and has a scene; empty when none.
  static std::string AffordablePlace(Engine& engine);
  bool OnTheScreen(Engine& engine, const Press& press);

  Stage stage_ = Stage::Profile;
  std::string target_;     // the place being bought, by its name on the screen
  double arrivedAt_ = -1;  // real time the bot came to the screen for it
  int placesBought_ = 0;
};

}  // namespace ravelmoor
