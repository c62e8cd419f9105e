#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ravelmoor {

// A picture of sound over time: left to right the whole of it, bottom to top 30 Hz to 16 kHz on
// a scale of octaves, brighter for louder (−100 dB to −10 dB of full scale). Several rows stack
// one sound each, top first. Faint lines mark 100 Hz, 1 kHz and 10 kHz, ticks below each row
// every 10 s, and a dotted line the loop's start.
class SonogramPicture {
 public:
  SonogramPicture(int width, int rowHeight);

  // Interleaved stereo at 44.1 kHz; `loopStart` in frames, or −1.
  void AddRow(const std::vector<float>& stereo, long loopStart);
  // Throws std::runtime_error naming the file when it cannot be written.
  void Write(const std::filesystem::path& file) const;

 private:
  int width_, rowHeight_;
  std::vector<std::uint8_t> rgb_;
};

}  // namespace ravelmoor
