/*
 * Holds the table of the game's clips, built at compile time. An effect's row points to the
 * function that synthesizes it and a music row to its track. Clips returns a view of this static
 * table, so the view stays valid for the whole run.
 */
#include "audio/GameSounds.h"

#include <iterator>

#include "audio/MusicTracks.h"
#include "audio/SoundEffectRecipes.h"

namespace ravelmoor {

namespace {

using Effects = SoundEffectRecipes;

// The rows are constant expressions, so if the lookup gave null for a misspelt name, the
// dereference would stop the build instead of failing at run time.
constexpr ClipInfo Music(std::string_view name) {
  const MusicTrack* track = FindMusicTrack(name);
  return {name, track->Seconds(), track->Loops(), nullptr, track};
}

// Each row gives the name, the length in seconds, whether it loops, the effect's function and the
// music track. Exactly one of the last two is set.
constexpr ClipInfo kClips[] = {
    {"EngineLoop", Effects::kEngineLoopSeconds, true, &Effects::EngineLoop, nullptr},
    {"TyreSkid", Effects::kTyreSkidSeconds, true, &Effects::TyreSkid, nullptr},
    {"SirenWail", Effects::kSirenWailSeconds, true, &Effects::SirenWail, nullptr},
    {"SirenYelp", Effects::kSirenYelpSeconds, true, &Effects::SirenYelp, nullptr},
    {"ButtonClick", Effects::kButtonClickSeconds, false, &Effects::ButtonClick, nullptr},
    {"Coin", Effects::kCoinSeconds, false, &Effects::Coin, nullptr},
    {"Purchase", Effects::kPurchaseSeconds, false, &Effects::Purchase, nullptr},
    {"Blast", Effects::kBlastSeconds, false, &Effects::Blast, nullptr},
    {"BoneCrack", Effects::kBoneCrackSeconds, false, &Effects::BoneCrack, nullptr},
    {"Spray", Effects::kSpraySeconds, false, &Effects::Spray, nullptr},
    {"EngineHigh", Effects::kEngineHighSeconds, true, &Effects::EngineHigh, nullptr},
    {"CrashLight", Effects::kCrashLightSeconds, false, &Effects::CrashLight, nullptr},
    {"CrashHeavy", Effects::kCrashHeavySeconds, false, &Effects::CrashHeavy, nullptr},
    {"HelicopterRotor", Effects::kHelicopterRotorSeconds, true, &Effects::HelicopterRotor, nullptr},
    Music("IntroJingle"),
    Music("MenuMusic"),
    Music("RunMusicA"),
    Music("RunMusicB"),
    Music("RunMusicC"),
    Music("GameOverSting"),
};

}  // namespace

// The span takes its size from the array, so a new row needs no count changed.
std::span<const ClipInfo> GameSounds::Clips() { return kClips; }

}  // namespace ravelmoor
