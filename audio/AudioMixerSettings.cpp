/*
 * Adjusts the volumes held by the engine's mixer; the component keeps no copy of them. A change
 * goes to the mixer, then to the preferences, and last to the labels, which read it back from the
 * mixer.
 */
#include "audio/AudioMixerSettings.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeBuilder.h"
#include "platform/host/AppServices.h"
#include "platform/host/Preferences.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

float AudioMixerSettings::Volume(AudioChannel channel) const { return GetEngine().GetAudio().Mixer().Volume(channel); }

void AudioMixerSettings::SetVolume(AudioChannel channel, float volume) {
  // Because the value is rounded to thousandths, a step under 0.0005 is rounded away: 0.5 plus
  // 0.0004 is stored as 0.5 again.
  AudioMixer& mixer = GetEngine().GetAudio().Mixer();
  // Ten steps of a tenth land on 0 and 1 exactly, not a float's breadth off them.
  mixer.SetVolume(channel, std::round(volume * 1000) / 1000);
  // A failed save undoes nothing: the mixer keeps the new volume and the labels still follow it.
  if (!mixer.Save(GetEngine().GetApp().GetPreferences())) {
    GetLog().WarningOnce("AudioMixerSettings.save",
                         "AudioMixerSettings: the volumes are heard but could not be kept in the preferences");
  }
  ShowVolumes();
}

void AudioMixerSettings::ShowVolumes() {
  // An unset label is skipped, so a screen may show only some of the channels. The percentage is
  // rounded to the nearest whole number, halves upwards: 0.125 shows as "13%".
  const auto show = [&](const Ref<Text>& label, AudioChannel channel) {
    if (Text* text = label.Get()) text->text = std::to_string(std::lround(Volume(channel) * 100)) + "%";
  };
  show(musicLabel, AudioChannel::Music);
  show(effectsLabel, AudioChannel::Effects);
  show(interfaceLabel, AudioChannel::Interface);
}

// These strings are the names that bindings use, so they have to stay as they are even if a member
// is renamed. SetVolume and ChangeVolume take arguments and are not listed; they are reached from
// code.
void AudioMixerSettings::Describe(TypeBuilder<AudioMixerSettings>& type) {
  type.Field("step", &AudioMixerSettings::step)
      .Field("musicLabel", &AudioMixerSettings::musicLabel)
      .Field("effectsLabel", &AudioMixerSettings::effectsLabel)
      .Field("interfaceLabel", &AudioMixerSettings::interfaceLabel);
  type.Method("MusicVolumeUp", &AudioMixerSettings::MusicVolumeUp)
      .Method("MusicVolumeDown", &AudioMixerSettings::MusicVolumeDown)
      .Method("EffectsVolumeUp", &AudioMixerSettings::EffectsVolumeUp)
      .Method("EffectsVolumeDown", &AudioMixerSettings::EffectsVolumeDown)
      .Method("InterfaceVolumeUp", &AudioMixerSettings::InterfaceVolumeUp)
      .Method("InterfaceVolumeDown", &AudioMixerSettings::InterfaceVolumeDown)
      .Method("ShowVolumes", &AudioMixerSettings::ShowVolumes);
}

}  // namespace ravelmoor
