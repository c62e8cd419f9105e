#pragma once

#include "platform/audio/ClipInfo.h"

namespace ravelmoor {

// How each of the game's sound effects is synthesized. Lengths in seconds are the clips' exact
// lengths; the loops repeat whole numbers of every period in them.
class SoundEffectRecipes {
 public:
  static constexpr double kEngineLoopSeconds = 1.0;
  static constexpr double kTyreSkidSeconds = 1.0;
  static constexpr double kSirenWailSeconds = 4.0;
  static constexpr double kSirenYelpSeconds = 1.0;
  static constexpr double kButtonClickSeconds = 0.06;
  static constexpr double kCoinSeconds = 0.45;
  static constexpr double kPurchaseSeconds = 0.9;
  static constexpr double kBlastSeconds = 2.2;
  static constexpr double kBoneCrackSeconds = 0.45;
  static constexpr double kSpraySeconds = 1.3;
  static constexpr double kEngineHighSeconds = 1.0;
  static constexpr double kCrashLightSeconds = 0.5;
  static constexpr double kCrashHeavySeconds = 1.4;
  static constexpr double kHelicopterRotorSeconds = 2.0;

  static ClipSamples EngineLoop();
  static ClipSamples TyreSkid();
  static ClipSamples SirenWail();
  static ClipSamples SirenYelp();
  static ClipSamples ButtonClick();
  static ClipSamples Coin();
  static ClipSamples Purchase();
  static ClipSamples Blast();
  static ClipSamples BoneCrack();
  static ClipSamples Spray();
  static ClipSamples EngineHigh();
  static ClipSamples CrashLight();
  static ClipSamples CrashHeavy();
  static ClipSamples HelicopterRotor();
};

}  // namespace ravelmoor
