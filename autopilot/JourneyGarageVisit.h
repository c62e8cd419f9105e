#pragma once

#include <string_view>

#include "platform/maths/Vector3.h"

namespace ravelmoor {

class Engine;
struct Players;

// The whole-game bot's shopping trip, after every third run: in the garage it steps to the most
// expensive vehicle it can afford that is dearer than the one it drives (cash or gems; after its
// first purchase it keeps the price of the next place it can play in the bank), buys it, paints
// it once with a tap on the stand, selects it and is done, so the next run drives it. The first
// trip on which it can afford the driver on foot it buys him instead and walks one run; at its
// next look into the garage after that run it selects the dearest vehicle it owns again. It
// reads the screen and the money as a player does and acts only through the presses and taps it
// hands back to the bot.
class JourneyGarageVisit {
 public:
  static constexpr int kRunsBetweenVisits = 3;
  static constexpr double kSettleSeconds = 1.5;  // the camera's glide into the garage view

  // What the bot does this frame for the visit.
  struct Action {
    enum class Kind { Wait, Press, Tap, Done };
    Kind kind = Kind::Wait;
    std::string_view button;  // Press: the button's object name
    Vector3 point;            // Tap: screen pixels
  };

  // At the game-over of the run numbered `runsSeen` (from 1): whether it leads to the garage.
  // A visit so asked for stays due until it is done.
  bool DueAfterRun(int runsSeen);
  bool Due() const { return due_ || WalkedAndBack(); }
  bool Walked() const { return walkBoughtAtRun_ > 0; }

  // One step of a due visit in the garage scene; Done once there is nothing more to do (then
  // the bot leaves by BACK).
  Action Step(Engine& engine);

 private:
  enum class Phase { Choose, Walk, Buy, Paint, Select, Done };

  // The run on foot has been played and the walker is still the one selected.
  bool WalkedAndBack() const;
  Action BackToAVehicle(Engine& engine);
  Action ChooseTarget(Engine& engine);
  Action WalkToTarget(Engine& engine);
  Action Buy(Engine& engine, const Players& entry);
  Action Paint(Engine& engine);
  Action Finish(Engine& engine, const char* outcome);

  bool due_ = false;
  int lastRunAsked_ = 0;
  int latestRun_ = 0;        // the last run whose game-over screen asked
  int walkBoughtAtRun_ = 0;  // the run after which the driver on foot was bought; 0: not yet
  Phase phase_ = Phase::Choose;
  int target_ = -1;
  double arrivedAt_ = -1;  // game time the visit began in the garage
};

}  // namespace ravelmoor
