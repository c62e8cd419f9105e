#pragma once

#include <array>
#include <string_view>

#include "platform/audio/MusicTrack.h"

namespace ravelmoor {

// The pursuit tracks' stems, in the order the music brings them in as the pursuit grows: the
// harmony, the drums, the guitars with the tune, the brass.
inline constexpr std::array<std::string_view, MusicTrack::kMaxLayers> kRunTrackLayers = {"bed", "drums", "lead",
                                                                                         "brass"};

// The game's music, shared by the build tool that renders the scores (tools/music) and by the
// game's clip table, which hands the tracks to the engine.
inline constexpr std::array<MusicTrack, 6> kMusicTracks = {{
    {"IntroJingle", 86 * 64, 20, 0, 6},                                               // 120 a minute
    {"MenuMusic", 112 * 64, 2 * kStepsPerBar, 32 * kStepsPerBar, 0},                  // 92
    {"RunMusicA", 69 * 64, 4 * kStepsPerBar, 84 * kStepsPerBar, 0, kRunTrackLayers},  // 150
    {"RunMusicB", 81 * 64, 4 * kStepsPerBar, 68 * kStepsPerBar, 0, kRunTrackLayers},  // 128
    {"RunMusicC", 63 * 64, 4 * kStepsPerBar, 88 * kStepsPerBar, 0, kRunTrackLayers},  // 164
    {"GameOverSting", 123 * 64, 16, 0, 8},                                            // 84
}};

// The track of that name in the table, or null.
inline constexpr const MusicTrack* FindMusicTrack(std::string_view name) {
  for (const MusicTrack& track : kMusicTracks) {
    if (track.name == name) return &track;
  }
  return nullptr;
}

}  // namespace ravelmoor
