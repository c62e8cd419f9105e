/*
 * Writes clip samples as 16-bit PCM WAV files, one at a time through Write or the whole library
 * through ExportAll. The header states the data size up front, so it is computed from the sample
 * count before any sample is written.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace ravelmoor {

namespace {

// Lowest byte first, whatever the machine's own order: 44100 is 0xAC44 and goes out as 44 AC.
void PutLittleEndian(std::ofstream& file, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WavFile::Write(const std::filesystem::path& path, const ClipSamples& clip, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  const auto channels = static_cast<std::uint32_t>(clip.channels);
  file.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes of WAVE, 24 of format block, 8 of data
  // header, then the samples.
  PutLittleEndian(file, 36 + dataBytes, 4);
  file.write("WAVEfmt ", 8);
  PutLittleEndian(file, 16, 4);  // size of the format block
  PutLittleEndian(file, 1, 2);   // PCM
  PutLittleEndian(file, channels, 2);
  PutLittleEndian(file, rate, 4);
  PutLittleEndian(file, rate * 2 * channels, 4);  // bytes per second
  PutLittleEndian(file, 2 * channels, 2);         // bytes per frame
  PutLittleEndian(file, 16, 2);                   // bits per sample
  file.write("data", 4);
  PutLittleEndian(file, dataBytes, 4);
  for (float sample : clip.samples) {
    // Clamping first keeps the result within 16 bits: 1.5 becomes 32767 and -1 becomes -32767.
    const auto pcm = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * SHRT_MAX));
    PutLittleEndian(file, static_cast<std::uint16_t>(pcm), 2);
  }
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// Stops at the first clip that fails; files written before it stay in the folder.
bool WavFile::ExportAll(const std::filesystem::path& folder, ClipLibrary& clips, std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    error = "cannot make the folder " + folder.string() + ": " + made.message();
    return false;
  }
  clips.PrepareAllInBackground();
  for (int clip = 0; clip < clips.Count(); ++clip) {
    const std::filesystem::path path = folder / (std::string(clips.Info(clip).name) + ".wav");
    const ClipSamples& samples = clips.Samples(clip);
    if (!samples.problem.empty()) {
      error = "cannot export " + std::string(clips.Info(clip).name) + ": " + samples.problem;
      return false;
    }
    if (!Write(path, samples, error)) return false;
  }
  return true;
}

}  // namespace ravelmoor
