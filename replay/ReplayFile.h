#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace ravelmoor {

// A replay on disk: "RVMREPLY", the format's version, the header, the frames, the checkpoints,
// the final figures and a checksum of everything before it. Reading checks the whole file before
// anything is handed out; writing never leaves a half-written file under the name.
class ReplayFile {
 public:
  static constexpr std::uint32_t kFormatVersion = 1;
  // A recorded hour is a few megabytes; anything far larger is not one of ours.
  static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
  // A replay is input from anyone: what it may ask a playback for. Four hours of run, at most
  // 240 frames a second of it; a clock that has run no longer than thirty years.
  static constexpr double kMaxRunSeconds = 4 * 3600;
  static constexpr std::uint32_t kMaxFrames = 4 * 3600 * 240;
  static constexpr double kMaxClockSeconds = 1e9;
  static constexpr std::uint64_t kMaxClockFrames = std::uint64_t{1} << 40;
  static constexpr float kMaxTimeScale = 1;  // the game runs at 1 and pauses at 0
  static constexpr std::uint32_t kMaxFrameRate = 1000;

  struct DecodeResult {
    std::optional<Replay> replay;
    std::size_t errorOffset = 0;
    std::string error;
  };
  struct ReadResult {
    std::optional<Replay> replay;
    std::string error;  // "PATH: byte N: what is wrong", or why the file cannot be read
  };

  static std::vector<std::uint8_t> Encode(const Replay& replay);
  static DecodeResult Decode(std::span<const std::uint8_t> bytes);

  static ReadResult Read(const std::filesystem::path& path);
  // Writes "PATH.writing", flushes it and moves it over PATH. Empty on success, else what failed.
  static std::string Write(const std::filesystem::path& path, const Replay& replay);
};

}  // namespace ravelmoor
