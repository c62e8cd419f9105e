#pragma once

#include "platform/audio/AudioChannel.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Text;

// What the settings screen binds its volume controls to: one pair of operations per channel of
// the mixer ("MusicVolumeUp", "MusicVolumeDown", "EffectsVolumeUp", ...), each a `step` up or
// down, heard at once and kept in the preferences. A label set here shows its channel's volume
// as a percentage.
class AudioMixerSettings : public Component {
 public:
  float step = 0.1f;
  Ref<Text> musicLabel;
  Ref<Text> effectsLabel;
  Ref<Text> interfaceLabel;

  // For a slider: 0 to 1, clamped; applied and kept like the buttons' steps.
  float Volume(AudioChannel channel) const;
  void SetVolume(AudioChannel channel, float volume);
  void ChangeVolume(AudioChannel channel, float by) { SetVolume(channel, Volume(channel) + by); }

  void MusicVolumeUp() { ChangeVolume(AudioChannel::Music, step); }
  void MusicVolumeDown() { ChangeVolume(AudioChannel::Music, -step); }
  void EffectsVolumeUp() { ChangeVolume(AudioChannel::Effects, step); }
  void EffectsVolumeDown() { ChangeVolume(AudioChannel::Effects, -step); }
  void InterfaceVolumeUp() { ChangeVolume(AudioChannel::Interface, step); }
  void InterfaceVolumeDown() { ChangeVolume(AudioChannel::Interface, -step); }

  void Start() override { ShowVolumes(); }
  // Writes each label's percentage.
  void ShowVolumes();

  static void Describe(TypeBuilder<AudioMixerSettings>& type);
};

}  // namespace ravelmoor
