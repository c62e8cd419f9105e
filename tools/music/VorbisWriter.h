#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ravelmoor {

// Ogg Vorbis files through libvorbis: the same bytes for the same sound, since the stream's
// serial number is given rather than drawn.
class VorbisWriter {
 public:
  // `interleaved` stereo frames; `comments` are NAME=value tags such as the loop's frames.
  // Writes next to `path` and moves the file over it; throws std::runtime_error naming the file.
  static void Write(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels,
                    int sampleRate, float quality, std::uint32_t serial,
                    const std::vector<std::pair<std::string, std::string>>& comments);
};

}  // namespace ravelmoor
