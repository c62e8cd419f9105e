#pragma once

#include <array>
#include <string_view>

#include "platform/core/FieldType.h"

namespace ravelmoor {

// The mixer's channels: each source plays on one, and each has its own volume.
enum class AudioChannel { Effects, Music, Interface };

inline constexpr std::array<AudioChannel, 3> kAudioChannels = {AudioChannel::Effects, AudioChannel::Music,
                                                               AudioChannel::Interface};

template <>
struct EnumNames<AudioChannel> {
  static constexpr std::array<std::string_view, 3> names{"Effects", "Music", "Interface"};
};

}  // namespace ravelmoor
