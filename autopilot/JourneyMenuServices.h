#pragma once

#include <string_view>

namespace ravelmoor {

class Engine;

// The journey bot's look at the game services from the main menu: it signs in by hand once
// when the sign-in control is usable (after a failed sign-in), and at each visit opens the
// leaderboard, posts the best score, waits for the list to come back and closes it.
class JourneyMenuServices {
 public:
  static constexpr double kLookFor = 1.5;    // real seconds the leaderboard stays open
  static constexpr double kShowsWithin = 2;  // real seconds after the tap that opens it

  // True while this has the frame. `press(name)` taps the usable button of that name.
  template <class Press>
  bool Step(Engine& engine, Press&& press) {
    if (!InMenu(engine)) return false;
    if (!signedInByHand_ && press("SignInButton")) {
      signedInByHand_ = true;
      return true;
    }
    switch (step_) {
      case Visit::Open:
        if (press("LeaderboardButton")) {
          step_ = Visit::Post;
          openedAt_ = Now(engine);
        }
        return true;
      case Visit::Post:
        // A dialog that came up over the menu in the same frame took the tap: open it again.
        if (!LeaderboardShown(engine) && Now(engine) - openedAt_ >= kShowsWithin) {
          step_ = Visit::Open;
          return true;
        }
        if (press("PostScoreButton")) {
          step_ = Visit::Close;
          postedAt_ = Now(engine);
        }
        return true;
      case Visit::Close:
        if (Now(engine) - postedAt_ < kLookFor) return true;
        if (press("LeaderboardBackButton")) step_ = Visit::Done;
        return true;
      case Visit::Done:
        return false;
    }
    return false;
  }

  void NewVisit() { step_ = Visit::Open; }

 private:
  enum class Visit { Open, Post, Close, Done };

  static bool InMenu(Engine& engine);
  static double Now(Engine& engine);
  static bool LeaderboardShown(Engine& engine);

  Visit step_ = Visit::Open;
  bool signedInByHand_ = false;
  double openedAt_ = 0;
  double postedAt_ = 0;
};

}  // namespace ravelmoor
