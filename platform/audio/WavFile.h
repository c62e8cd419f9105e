#pragma once

#include <filesystem>
#include <string>

#include "platform/audio/ClipLibrary.h"

namespace ravelmoor {

// 16-bit PCM WAV files, mono or stereo as the clip is, for listening to the game's sounds outside it.
class WavFile {
 public:
  // Returns false, with what went wrong in `error`, when the file cannot be written.
  static bool Write(const std::filesystem::path& path, const ClipSamples& clip, std::string& error);
  // Writes every clip of the library as FOLDER/NAME.wav, making the folder if needed.
  static bool ExportAll(const std::filesystem::path& folder, ClipLibrary& clips, std::string& error);
};

}  // namespace ravelmoor
