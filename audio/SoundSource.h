#pragma once

#include <string>

#include "platform/Component.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// A sound the game starts, stops and turns up or down. Until the audio layer plays sound it
// keeps only the state the game logic reads back.
class SoundSource : public Component {
 public:
  std::string clip;  // the sound's name in the audio content
  float volume = 1;  // 0 to 1
  bool loop = false;

  // From the beginning; a source that is playing restarts.
  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  // How often Play was called, for the figures and the tests.
  int PlayCount() const { return playCount_; }

  static void Describe(TypeBuilder<SoundSource>& type);

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace ravelmoor
