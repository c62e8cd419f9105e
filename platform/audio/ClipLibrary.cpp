/*
 * Keeps the constant table of clips and makes their samples on demand. A clip's id is its position
 * in the table, and the same id indexes the finished samples and the background work. Samples
 * returns the cached sound or builds it: music is decoded from its file, while an effect comes
 * from its future or, without one, from running the recipe at once. The caches have no lock; only
 * the recipes run on other threads.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/audio/MusicStream.h"
#include "platform/audio/SoundEffectRecipes.h"

namespace ravelmoor {

namespace {

using Effects = SoundEffectRecipes;

constexpr const MusicTrack* Track(std::string_view name) {
  for (const MusicTrack& track : kMusicTracks) {
    if (track.name == name) return &track;
  }
  return nullptr;
}

constexpr ClipInfo Music(std::string_view name) {
  // Used without a null check: the table below is constexpr, so a name missing from kMusicTracks
  // stops the build instead of failing at run time.
  const MusicTrack* track = Track(name);
  return {name, track->Seconds(), track->Loops(), nullptr, track};
}

// Each row sets either a recipe or a music track, never both, and Samples chooses its path by
// that. Reordering rows changes the ids.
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
  // Built on the first call and kept until the program ends, so the returned view stays valid.
  static const std::string names = JoinedNames();
  return names;
}

// Both vectors get one empty slot per table row at once, so every valid id can index them without
// a size check.
ClipLibrary::ClipLibrary(std::filesystem::path musicFolder)
    : musicFolder_(std::move(musicFolder)), made_(kClipCount), preparing_(kClipCount) {}

ClipLibrary::~ClipLibrary() = default;

std::filesystem::path ClipLibrary::MusicFile(int clip) const {
  return musicFolder_ / (std::string(Info(clip).name) + ".ogg");
}

const ClipSamples& ClipLibrary::Samples(int clip) {
  assert(clip >= 0 && clip < kClipCount);
  // A filled slot is never replaced, so a returned reference stays good as long as the library
  // lives.
  std::unique_ptr<ClipSamples>& made = made_[static_cast<std::size_t>(clip)];
  if (!made) {
    const ClipInfo& info = kClips[clip];
    std::future<ClipSamples>& preparing = preparing_[static_cast<std::size_t>(clip)];
    if (info.music) {
      made = std::make_unique<ClipSamples>(MusicStream::DecodeFile(MusicFile(clip), *info.music));
    } else {
      // Taking the result waits for a worker that is still busy and leaves the future invalid;
      // from then on the sound lives in made.
      made = std::make_unique<ClipSamples>(preparing.valid() ? preparing.get() : info.generate());
    }
    // Counted in frames, not samples, so channels do not matter: a clip of 0.5 s must have 22050
    // frames.
    assert(made->Frames() == static_cast<std::size_t>(std::lround(info.seconds * kSampleRate)) &&
           "a clip's recipe makes the length the library promises");
  }
  return *made;
}

// The recipes are pure functions of their constants, so they may run on any thread.
void ClipLibrary::PrepareAllInBackground() {
  for (int clip = 0; clip < kClipCount; ++clip) {
    std::future<ClipSamples>& preparing = preparing_[static_cast<std::size_t>(clip)];
    // Passes over music, finished sounds and work already under way, so calling this again starts
    // nothing twice.
    if (kClips[clip].generate && !made_[static_cast<std::size_t>(clip)] && !preparing.valid()) {
      // The explicit policy matters: the default one may put the recipe off until its result is
      // asked for, which would stall the thread that plays.
      preparing = std::async(std::launch::async, kClips[clip].generate);
    }
  }
}

}  // namespace ravelmoor
