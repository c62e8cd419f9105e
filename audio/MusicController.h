#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The one audio controller of the application: menu and run music, the pursuit siren and the
// effect sounds that other components play through it.
class MusicController : public Component {
 public:
  inline static SingletonSlot<MusicController> Instance;

  float masterMusicVolume = 1;  // 0 to 1, both music sources
  float masterSFXVolume = 1;    // 0 to 1, the siren's starting volume; it rests at half of it
  Ref<AudioSource> mainMenuMusic;
  Ref<AudioSource> gameMusic;
  Ref<AudioSource> policeSiren;
  Ref<AudioSource> policeSiren2;  // played at every run bonus
  Ref<AudioSource> buttonClick;
  Ref<AudioSource> coin;
  Ref<AudioSource> purchaseSound;
  Ref<AudioSource> blastSound;
  Ref<AudioSource> boneCrack;
  std::vector<std::string> gameMusics;  // the run's tracks, in the order the next-song control cycles
  // Police brought into play plus police wrecked that take the run music from full heat to its
  // peak; a busy pursuit reaches 20 a few minutes past full heat.
  float pursuitAtPeak = 20;
  float layerFadeSeconds = 2;  // a run track's layer comes in or goes out over this long

  void Awake() override;
  void OnDestroy() override;
  // The music is set up once the sources, on the children, run: they come alive after this Awake.
  void Start() override;
  // Brings the run track's layers in and out with the pursuit's intensity.
  void Update() override;

  // Menu music in "MainMenu", run music anywhere else.
  void SettingMusic();
  // A track number outside gameMusics is taken modulo the list, with a warning.
  void SwitchGameMusic(int songNumber, bool start);
  void LevelStartMusicSettings();
  void StartSirenRoutine() { StartRoutine("StartPoliceSiren"); }
  // Full volume, then easing down to half over about 12 s, until the player dies.
  Routine StartPoliceSiren();
  // After the death: the siren fades to silence; the music plays on.
  Routine FadeToStopMusics();

  // How hard the pursuit runs, for the run music: the heat's share of its ceiling, 0 to 1; past
  // full heat, 1 plus the police brought in and wrecked so far over pursuitAtPeak, up to 2.
  // 0 outside a run.
  float Intensity() const;
  // The gain of a run track's layer at that intensity: the harmony always, the drums by half
  // heat, the guitars and tune by full heat, the brass with the police past it.
  static float LayerGain(int layer, float intensity);

  static void Describe(TypeBuilder<MusicController>& type);

 private:
  // The position in gameMusics for a track number, modulo the list with a warning when outside
  // it; -1 when the list is empty.
  int TrackIndex(int songNumber);
  // The source, or null with one warning naming the field to set.
  AudioSource* Source(const Ref<AudioSource>& source, const char* field);
};

}  // namespace ravelmoor
