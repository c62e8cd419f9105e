#include "audio/MusicController.h"

#include <string>

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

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

void MusicController::OnDestroy() { GetEngine().GetUi().ClearClickHandler(this); }

void MusicController::Start() {
  // A copy that lost to the registered controller touches none of its sources.
  if (!Instance.Holds(*this)) return;
  SettingMusic();
  LevelStartMusicSettings();
  if (GameManager* game = GameManager::instance.Get()) {
    // A saved index past a shortened track list would leave the song control and the music apart.
    const int track = TrackIndex(game->selectedGameMusic);
    if (track >= 0) game->selectedGameMusic = track;
    SwitchGameMusic(game->selectedGameMusic, false);
  } else {
    GetLog().WarningOnce("MusicController.gameState",
                         "MusicController: no GameManager yet to read the saved track from; place the GameManager "
                         "before the music controller");
  }
}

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
    if (AudioSource* game = Source(gameMusic, "gameMusic")) game->Play();
  }
}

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
  const int wrapped = (songNumber % tracks + tracks) % tracks;
  GetLog().Warning("MusicController: track " + std::to_string(songNumber) + " is not in gameMusics (" +
                   std::to_string(tracks) + " tracks); playing track " + std::to_string(wrapped) + " instead");
  return wrapped;
}

void MusicController::LevelStartMusicSettings() {
  if (AudioSource* menu = Source(mainMenuMusic, "mainMenuMusic")) menu->volume = masterMusicVolume;
  if (AudioSource* game = Source(gameMusic, "gameMusic")) game->volume = masterMusicVolume;
}

Routine MusicController::StartPoliceSiren() {
  if (AudioSource* siren = Source(policeSiren, "policeSiren")) {
    siren->Play();
    siren->volume = masterSFXVolume;
  }
  co_await WaitSeconds{1};
  while (!(GameManager::instance && GameManager::instance->dead)) {
    co_await WaitSeconds{0.1};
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
      .Field("gameMusics", &MusicController::gameMusics);
  type.Method("SettingMusic", &MusicController::SettingMusic)
      .Method("LevelStartMusicSettings", &MusicController::LevelStartMusicSettings)
      .Method("StartSirenRoutine", &MusicController::StartSirenRoutine);
  type.Routine("StartPoliceSiren", &MusicController::StartPoliceSiren)
      .Routine("FadeToStopMusics", &MusicController::FadeToStopMusics);
}

}  // namespace ravelmoor
