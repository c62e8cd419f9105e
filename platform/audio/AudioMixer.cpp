/*
 * Holds the volume of each channel, moves it to and from the preferences as decimal text, and
 * works out the gain per channel. Update moves one duck factor over time, and Gain applies it to
 * music alone, so the stored music volume is untouched by ducking.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "platform/DecimalText.h"
#include "platform/host/Preferences.h"

namespace ravelmoor {

std::string_view AudioMixer::PreferenceKey(AudioChannel channel) {
  switch (channel) {
    case AudioChannel::Music:
      return "musicVolume";
    case AudioChannel::Interface:
      return "interfaceVolume";
    case AudioChannel::Effects:
      break;
  }
  return "effectsVolume";
}

void AudioMixer::SetVolume(AudioChannel channel, float volume) {
  // Clamping alone would let NaN through, since its comparisons are false; NaN and infinities
  // become the default instead.
  volumes_[Index(channel)] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : kDefaultVolume;
}

void AudioMixer::Load(const Preferences& preferences) {
  for (AudioChannel channel : kAudioChannels) {
    const std::optional<std::string> kept = preferences.GetString(std::string(PreferenceKey(channel)));
    if (!kept) continue;
    float volume = 0;
    if (ParseDecimal(*kept, volume)) SetVolume(channel, volume);
  }
}

bool AudioMixer::Save(Preferences& preferences) const {
  for (AudioChannel channel : kAudioChannels) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built up to `end`.
    const auto [end, error] = std::to_chars(text, text + sizeof text, Volume(channel));
    preferences.SetString(std::string(PreferenceKey(channel)), error == std::errc() ? std::string(text, end) : "1");
  }
  return preferences.Save();
}

void AudioMixer::Update(double seconds, bool ducking) {
  const double span = 1.0 - kDuckedLevel;
  // With 0.02 s frames the music drops by 0.175 a frame, from 1 to 0.3 in four, and climbs back by
  // about 0.0093 a frame, in 75.
  const double step = span * seconds / (ducking ? kDuckSeconds : kReturnSeconds);
  duck_ = static_cast<float>(ducking ? std::max<double>(kDuckedLevel, duck_ - step) : std::min(1.0, duck_ + step));
}

float AudioMixer::Gain(AudioChannel channel) const {
  return channel == AudioChannel::Music ? Volume(channel) * duck_ : Volume(channel);
}

}  // namespace ravelmoor
