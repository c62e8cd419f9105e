#pragma once

namespace ravelmoor {

enum class ReplaySpeed { Half, Normal, Double, Quadruple };

// How many recorded frames each shown frame plays at a replay speed. By the clock (Owe,
// FrameDue, Played): the recorded frames' own times keep up with the real time shown, times the
// speed, so a slow or a fast display and a loaded machine show the run at its speed. By the
// frame (Tick): ½× one every other shown frame, 1× one, 2× two, 4× four. A speed change takes
// effect at the next shown frame.
class ReplayPace {
 public:
  static float Factor(ReplaySpeed speed);
  // "0.5", "1", "2" or "4"; false for anything else.
  static bool Parse(const char* text, ReplaySpeed& speed);

  ReplaySpeed Speed() const { return speed_; }
  void SetSpeed(ReplaySpeed speed) { speed_ = speed; }
  // The recorded frames the coming shown frame plays.
  int Tick();

  // A shown frame of `seconds` of real time: the recording owes that much, times the speed, up
  // to kMostOwed, so a stall is not made up in one burst.
  void Owe(double seconds);
  bool FrameDue() const;
  // A recorded frame of `seconds` has been played.
  void Played(double seconds) { owedSeconds_ -= seconds; }

  static constexpr double kMostOwed = 0.5;

 private:
  ReplaySpeed speed_ = ReplaySpeed::Normal;
  float owed_ = 0;
  double owedSeconds_ = 0;
};

}  // namespace ravelmoor
