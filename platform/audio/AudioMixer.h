#pragma once

#include <array>
#include <string_view>

#include "platform/audio/AudioChannel.h"

namespace ravelmoor {

class Preferences;

// The player's volumes per channel, kept in the preferences, and the music's duck: while a
// source that ducks the music plays (the blast), the music sinks quickly and comes back slowly.
class AudioMixer {
 public:
  static constexpr float kDefaultVolume = 1;
  static constexpr float kDuckedLevel = 0.3f;    // of the music's volume, under a blast
  static constexpr double kDuckSeconds = 0.08;   // from full to ducked
  static constexpr double kReturnSeconds = 1.5;  // from ducked back to full

  // "musicVolume", "effectsVolume", "interfaceVolume"
  static std::string_view PreferenceKey(AudioChannel channel);

  // From 0 silent to 1 as recorded; values outside are clamped.
  float Volume(AudioChannel channel) const { return volumes_[Index(channel)]; }
  void SetVolume(AudioChannel channel, float volume);

  // Reads the volumes kept in `preferences`; a missing or unreadable entry leaves the default.
  void Load(const Preferences& preferences);
  // Writes the three volumes into `preferences` and saves the file; false when it cannot.
  bool Save(Preferences& preferences) const;

  // Once a frame, in real time: `ducking` while a source that ducks the music plays.
  void Update(double seconds, bool ducking);
  // What the duck leaves of the music: 1 undisturbed, down to kDuckedLevel.
  float MusicDuck() const { return duck_; }
  // The gain a source on `channel` gets on top of its own volume.
  float Gain(AudioChannel channel) const;

 private:
  static std::size_t Index(AudioChannel channel) { return static_cast<std::size_t>(channel); }

  std::array<float, 3> volumes_ = {kDefaultVolume, kDefaultVolume, kDefaultVolume};
  float duck_ = 1;
};

}  // namespace ravelmoor
