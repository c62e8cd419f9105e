/*
 * Plays the menu or the run music according to the active scene, and blends the run music's layers
 * by how heated the chase is. One registered instance does the work: Awake settles which, and
 * Start and Update return at once in any other. Each frame Update takes Intensity, turns it into a
 * target gain for each layer through LayerGain, and moves the current gains towards those targets.
 * The siren is handled apart from this, by two routines that change its volume over time.
 */
#include "audio/MusicController.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "platform/ui/UiSystem.h"
#include "police/PoliceSpawner.h"

namespace ravelmoor {

namespace {

struct LayerRise {
  float from, to;  // the intensities over which the layer's gain goes from 0 to 1
};
constexpr std::array<LayerRise, MusicTrack::kMaxLayers> kLayerRises = {{{-1, 0}, {0, 0.5f}, {0.5f, 1}, {1, 2}}};

}  // namespace

// Only the instance that gets the vacant place installs the click handler; a later copy destroys
// its own object.
void MusicController::Awake() {
  if (!Instance.RegisterIfVacant(*this)) {
    GetWorld().Destroy(Object());
  } else {
    // Every button click of every screen sounds, whichever way it was pressed.
    GetEngine().GetUi().SetClickHandler(this, [this](const Button&) {
      if (AudioSource* click = Source(buttonClick, "buttonClick")) click->Play();
    });
  }
  GetWorld().DontDestroyOnLoad(Object());
}

// The handler captures this object, so it must not outlive it.
void MusicController::OnDestroy() { GetEngine().GetUi().ClearClickHandler(this); }

void MusicController::Start() {
  // A copy that lost to the registered controller touches none of its sources.
  if (!Instance.Holds(*this)) return;
  SettingMusic();
  LevelStartMusicSettings();
  if (GameManager* game = GameManager::instance.Get()) {
    // A saved index past a shortened track list would leave the song control and the music apart.
    const int track = TrackIndex(game->selectedGameMusic);
    // A negative index means there are no tracks, and then the saved choice is left alone.
    if (track >= 0) game->selectedGameMusic = track;
    // Passing false sets the clip without calling Play.
    SwitchGameMusic(game->selectedGameMusic, false);
  } else {
    GetLog().WarningOnce("MusicController.gameState",
                         "MusicController: no GameManager yet to read the saved track from; place the GameManager "
                         "before the music controller");
  }
}

// The scene name alone decides: anything other than "MainMenu" counts as a run. The siren is
// stopped only on the way to the menu.
void MusicController::SettingMusic() {
  const std::string& scene = GetWorld().ActiveSceneName();
  if (scene == "MainMenu") {
    GetLog().Info("MainMenu Hai");
    if (AudioSource* menu = Source(mainMenuMusic, "mainMenuMusic")) menu->Play();
    if (AudioSource* game = Source(gameMusic, "gameMusic")) game->Stop();
    if (AudioSource* siren = Source(policeSiren, "policeSiren")) siren->Stop();
  } else {
    GetLog().Info("Ye Scene " + scene);
    if (AudioSource* menu = Source(mainMenuMusic, "mainMenuMusic")) menu->Stop();
    if (AudioSource* game = Source(gameMusic, "gameMusic")) {
      // A run starts with the layers of its own start, not with the last run's peak fading out.
      const float intensity = Intensity();
      for (int layer = 0; layer < MusicTrack::kMaxLayers; ++layer) {
        game->layerVolumes[static_cast<std::size_t>(layer)] = LayerGain(layer, intensity);
      }
      game->Play();
    }
  }
}

void MusicController::Update() {
  if (!Instance.Holds(*this)) return;
  AudioSource* game = gameMusic.Get();
  if (!game || !game->IsPlaying()) return;
  // After the death the music keeps playing as it was; only the siren fades.
  if (GameManager::instance && GameManager::instance->dead) return;
  const float intensity = Intensity();
  // This is the most a gain may move in one frame: with a fade of 2 s and a frame of 1/60 s it is
  // about 0.008, so a full rise takes 2 s. Unscaled time keeps the fade going while game time is
  // slowed. A fade of zero or less gives 1, which covers the whole range at once.
  const float step = layerFadeSeconds > 0 ? GetClock().UnscaledDeltaTime() / layerFadeSeconds : 1.0f;
  for (int layer = 0; layer < MusicTrack::kMaxLayers; ++layer) {
    float& gain = game->layerVolumes[static_cast<std::size_t>(layer)];
    const float target = LayerGain(layer, intensity);
    // The min and max stop the gain exactly on its target, so it cannot overshoot and swing around
    // it.
    gain = gain < target ? std::min(target, gain + step) : std::max(target, gain - step);
  }
}

// The scale has two halves. Below full heat it is the heat's fraction: 30 of 100 gives 0.3. At
// full heat it starts at 1 and grows with the pursuit: 5 vehicles against a pursuitAtPeak of 10
// give 1.5, and it stops at 2. With no run it is 0, and with no spawner it stays at 1.
float MusicController::Intensity() const {
  const LevelManager* run = LevelManager::Instance.Get();
  if (!run || run->maxHeat <= 0) return 0;
  if (run->heat < run->maxHeat) return std::max(0.0f, run->heat / run->maxHeat);
  const PoliceSpawner* spawner = PoliceSpawner::instance.Get();
  if (!spawner || pursuitAtPeak <= 0) return 1;
  // Wrecked vehicles are added, not subtracted, so destroying the pursuers raises the intensity
  // too.
  const int pursuit =
      spawner->CarsSpawned() + spawner->VansSpawned() + spawner->TanksSpawned() + spawner->VehiclesWrecked();
  return 1 + std::min(1.0f, static_cast<float>(pursuit) / pursuitAtPeak);
}

// `layer` indexes the table unchecked, so it has to be from 0 to kMaxLayers - 1.
float MusicController::LayerGain(int layer, float intensity) {
  const LayerRise rise = kLayerRises[static_cast<std::size_t>(layer)];
  return std::clamp((intensity - rise.from) / (rise.to - rise.from), 0.0f, 1.0f);
}

// With no source or an empty track list the current clip stays, and nothing is started.
void MusicController::SwitchGameMusic(int songNumber, bool start) {
  AudioSource* game = Source(gameMusic, "gameMusic");
  if (!game) return;
  const int track = TrackIndex(songNumber);
  if (track < 0) return;
  game->clip = gameMusics[track];
  if (start) game->Play();
}

int MusicController::TrackIndex(int songNumber) {
  const int tracks = static_cast<int>(gameMusics.size());
  if (tracks == 0) {
    GetLog().WarningOnce("MusicController.gameMusics", "MusicController on " + Object().Path() +
                                                           ": gameMusics is empty; the run music keeps its clip");
    return -1;
  }
  if (songNumber >= 0 && songNumber < tracks) return songNumber;
  // In C++ the remainder of a negative number is negative or zero, hence the added `tracks`. With
  // 3 tracks, -1 becomes (-1 + 3) % 3 = 2, and 7 becomes 1.
  const int wrapped = (songNumber % tracks + tracks) % tracks;
  GetLog().Warning("MusicController: track " + std::to_string(songNumber) + " is not in gameMusics (" +
                   std::to_string(tracks) + " tracks); playing track " + std::to_string(wrapped) + " instead");
  return wrapped;
}

// The siren is left out because its level comes from masterSFXVolume, set when StartPoliceSiren
// begins.
void MusicController::LevelStartMusicSettings() {
  if (AudioSource* menu = Source(mainMenuMusic, "mainMenuMusic")) menu->volume = masterMusicVolume;
  if (AudioSource* game = Source(gameMusic, "gameMusic")) game->volume = masterMusicVolume;
}

// Sounds the siren at full level for a second, then lowers it to half and ends, leaving it
// playing. A death ends the loop early with the volume where it was, so this routine no longer
// works against FadeToStopMusics.
Routine MusicController::StartPoliceSiren() {
  if (AudioSource* siren = Source(policeSiren, "policeSiren")) {
    siren->Play();
    siren->volume = masterSFXVolume;
  }
  co_await WaitSeconds{1};
  while (!(GameManager::instance && GameManager::instance->dead)) {
    co_await WaitSeconds{0.1};
    // The source is looked up again after every wait, because it may be gone by the time the
    // routine resumes.
    AudioSource* siren = policeSiren.Get();
    if (!siren) co_return;
    // The step follows the frame time, not the 0.1 s wait: about 12 s from full to half at 60 fps.
    siren->volume -= 0.25f * GetClock().DeltaTime();
    if (siren->volume <= masterSFXVolume * 0.5f) {
      siren->volume = masterSFXVolume * 0.5f;
      co_return;
    }
  }
}

// Only the siren is faded; the music sources are not touched. The step is four times that of
// StartPoliceSiren: at 60 fps it is 1/60 every 0.1 s, so a siren at full volume takes about 6 s to
// reach 0.
Routine MusicController::FadeToStopMusics() {
  while (true) {
    co_await WaitSeconds{0.1};
    AudioSource* siren = Source(policeSiren, "policeSiren");
    if (!siren) co_return;
    siren->volume -= GetClock().DeltaTime();
    // The source keeps playing, at exactly 0 rather than a last step below it.
    if (siren->volume <= 0) {
      siren->volume = 0;
      co_return;
    }
  }
}

// Returns null for an unset source, so every caller has to check the result. The field name is
// part of the warning's key, which gives each field a warning of its own.
AudioSource* MusicController::Source(const Ref<AudioSource>& source, const char* field) {
  if (AudioSource* live = source.Get()) return live;
  GetLog().WarningOnce(
      std::string("MusicController.") + field,
      std::string("MusicController on ") + Object().Path() + ": " + field + " is not set; give it an AudioSource");
  return nullptr;
}

void MusicController::Describe(TypeBuilder<MusicController>& type) {
  type.Field("masterMusicVolume", &MusicController::masterMusicVolume)
      .Field("masterSFXVolume", &MusicController::masterSFXVolume)
      .Field("mainMenuMusic", &MusicController::mainMenuMusic)
      .Field("gameMusic", &MusicController::gameMusic)
      .Field("policeSiren", &MusicController::policeSiren)
      .Field("policeSiren2", &MusicController::policeSiren2)
      .Field("buttonClick", &MusicController::buttonClick)
      .Field("coin", &MusicController::coin)
      .Field("purchaseSound", &MusicController::purchaseSound)
      .Field("blastSound", &MusicController::blastSound)
      .Field("boneCrack", &MusicController::boneCrack)
      .Field("gameMusics", &MusicController::gameMusics)
      .Field("pursuitAtPeak", &MusicController::pursuitAtPeak)
      .Field("layerFadeSeconds", &MusicController::layerFadeSeconds);
  // SwitchGameMusic takes arguments and is not among these names; it is called from code.
  type.Method("SettingMusic", &MusicController::SettingMusic)
      .Method("LevelStartMusicSettings", &MusicController::LevelStartMusicSettings)
      .Method("StartSirenRoutine", &MusicController::StartSirenRoutine);
  // These two return a Routine that waits between steps, so they are registered apart from the
  // plain methods, which finish within the call.
  type.Routine("StartPoliceSiren", &MusicController::StartPoliceSiren)
      .Routine("FadeToStopMusics", &MusicController::FadeToStopMusics);
}

}  // namespace ravelmoor
