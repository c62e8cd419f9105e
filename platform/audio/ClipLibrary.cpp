#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/audio/MusicRecipes.h"
#include "platform/audio/SoundEffectRecipes.h"

namespace ravelmoor {

namespace {

using Effects = SoundEffectRecipes;
using Music = MusicRecipes;

const ClipInfo kClips[] = {
    {"EngineLoop", Effects::kEngineLoopSeconds, true, &Effects::EngineLoop},
    {"TyreSkid", Effects::kTyreSkidSeconds, true, &Effects::TyreSkid},
    {"SirenWail", Effects::kSirenWailSeconds, true, &Effects::SirenWail},
    {"SirenYelp", Effects::kSirenYelpSeconds, true, &Effects::SirenYelp},
    {"ButtonClick", Effects::kButtonClickSeconds, false, &Effects::ButtonClick},
    {"Coin", Effects::kCoinSeconds, false, &Effects::Coin},
    {"Purchase", Effects::kPurchaseSeconds, false, &Effects::Purchase},
    {"Blast", Effects::kBlastSeconds, false, &Effects::Blast},
    {"BoneCrack", Effects::kBoneCrackSeconds, false, &Effects::BoneCrack},
    {"Spray", Effects::kSpraySeconds, false, &Effects::Spray},
    {"IntroJingle", Music::kIntroJingleSeconds, false, &Music::IntroJingle},
    {"MenuMusic", Music::kMenuMusicSeconds, true, &Music::MenuMusic},
    {"RunMusicA", Music::kRunMusicASeconds, true, &Music::RunMusicA},
    {"RunMusicB", Music::kRunMusicBSeconds, true, &Music::RunMusicB},
};

constexpr int kClipCount = static_cast<int>(std::size(kClips));

std::string JoinedNames() {
  std::string names;
  for (const ClipInfo& clip : kClips) names += (names.empty() ? "" : ", ") + std::string(clip.name);
  return names;
}

}  // namespace

int ClipLibrary::Count() { return kClipCount; }

const ClipInfo& ClipLibrary::Info(int clip) {
  assert(clip >= 0 && clip < kClipCount);
  return kClips[clip];
}

std::optional<int> ClipLibrary::Find(std::string_view name) {
  const auto found =
      std::find_if(std::begin(kClips), std::end(kClips), [name](const ClipInfo& clip) { return clip.name == name; });
  if (found == std::end(kClips)) return std::nullopt;
  return static_cast<int>(found - std::begin(kClips));
}

std::string_view ClipLibrary::Names() {
  static const std::string names = JoinedNames();
  return names;
}

ClipLibrary::ClipLibrary() : made_(kClipCount), preparing_(kClipCount) {}

ClipLibrary::~ClipLibrary() = default;

const ClipSamples& ClipLibrary::Samples(int clip) {
  assert(clip >= 0 && clip < kClipCount);
  std::unique_ptr<ClipSamples>& made = made_[static_cast<std::size_t>(clip)];
  if (!made) {
    std::future<ClipSamples>& preparing = preparing_[static_cast<std::size_t>(clip)];
    made = std::make_unique<ClipSamples>(preparing.valid() ? preparing.get() : kClips[clip].generate());
    assert(made->samples.size() == static_cast<std::size_t>(std::lround(kClips[clip].seconds * kSampleRate)) &&
           "a clip's recipe makes the length the library promises");
  }
  return *made;
}

// The recipes are pure functions of their constants, so they may run on any thread.
void ClipLibrary::PrepareAllInBackground() {
  for (int clip = 0; clip < kClipCount; ++clip) {
    std::future<ClipSamples>& preparing = preparing_[static_cast<std::size_t>(clip)];
    if (!made_[static_cast<std::size_t>(clip)] && !preparing.valid()) {
      preparing = std::async(std::launch::async, kClips[clip].generate);
    }
  }
}

}  // namespace ravelmoor
