#pragma once

#include <string>
#include <vector>

#include "audio/SoundSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SingletonSlot.h"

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
  Ref<SoundSource> mainMenuMusic;
  Ref<SoundSource> gameMusic;
  Ref<SoundSource> policeSiren;
  Ref<SoundSource> policeSiren2;  // played at every run bonus
  Ref<SoundSource> buttonClick;
  Ref<SoundSource> coin;
  Ref<SoundSource> purchaseSound;
  Ref<SoundSource> blastSound;
  Ref<SoundSource> boneCrack;
  std::vector<std::string> gameMusics;  // the run's tracks, in the order the next-song control cycles

  void Awake() override;

  // Menu music in "MainMenu", run music anywhere else.
  void SettingMusic();
  void SwitchGameMusic(int songNumber, bool start);
  void LevelStartMusicSettings();
  void StartSirenRoutine() { StartRoutine("StartPoliceSiren"); }
  // Full volume, then easing down to half over about 12 s, until the player dies.
  Routine StartPoliceSiren();
  // After the death: the siren fades to silence; the music plays on.
  Routine FadeToStopMusics();

  static void Describe(TypeBuilder<MusicController>& type);

 private:
  // The source, or null with one warning naming the field to set.
  SoundSource* Source(const Ref<SoundSource>& source, const char* field);
};

}  // namespace ravelmoor
