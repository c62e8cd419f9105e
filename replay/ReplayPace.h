#pragma once

namespace ravelmoor {

enum class ReplaySpeed { Half, Normal, Double, Quadruple };

// How many recorded frames each shown frame plays at a replay speed: ½× one every other shown
// frame, 1× one, 2× two, 4× four. A speed change takes effect at the next shown frame.
class ReplayPace {
 public:
  static float Factor(ReplaySpeed speed);
  // "0.5", "1", "2" or "4"; false for anything else.
  static bool Parse(const char* text, ReplaySpeed& speed);

  ReplaySpeed Speed() const { return speed_; }
  void SetSpeed(ReplaySpeed speed) { speed_ = speed; }
  // The recorded frames the coming shown frame plays.
  int Tick();

 private:
  ReplaySpeed speed_ = ReplaySpeed::Normal;
  float owed_ = 0;
};

}  // namespace ravelmoor
