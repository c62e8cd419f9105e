// Renders the game's music from its scores into Ogg Vorbis files, at build time:
//   ravelmoor-music --soundfont FILE.sf2 --out FOLDER NAME...
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/MusicTracks.h"
#include "tools/music/Compositions.h"
#include "tools/music/ScoreRenderer.h"
#include "tools/music/VorbisWriter.h"

namespace {

// About 80 kbit/s for stereo music: a few megabytes for all of it.
constexpr float kQuality = 0.1f;

// The stream's serial number from the track's name, so that a file is the same every build.
std::uint32_t SerialOf(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

int Usage() {
  std::fprintf(stderr, "usage: ravelmoor-music --soundfont FILE.sf2 --out FOLDER NAME...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ravelmoor;
  std::filesystem::path soundFont, out;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--soundfont") == 0 && i + 1 < argc) {
      soundFont = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "ravelmoor-music: unknown option %s\n", argv[i]);
      return Usage();
    } else {
      names.emplace_back(argv[i]);
    }
  }
  if (soundFont.empty() || out.empty() || names.empty()) return Usage();
  try {
    std::filesystem::create_directories(out);
    ScoreRenderer renderer(soundFont);
    for (const std::string& name : names) {
      const std::optional<Score> score = Compositions::For(name);
      if (!score) {
        std::fprintf(stderr, "ravelmoor-music: no piece is named %s\n", name.c_str());
        return 2;
      }
      const std::vector<std::vector<float>> stems = renderer.Render(*score, Compositions::LoudnessOf(name));
      const MusicTrack& track = score->track;
      std::vector<std::pair<std::string, std::string>> comments = {{"TITLE", name}};
      if (track.Loops()) {
        comments.emplace_back("LOOPSTART", std::to_string(track.LoopStartFrame()));
        comments.emplace_back("LOOPLENGTH", std::to_string(track.LoopFrames()));
      }
      for (int layer = 0; layer < track.Layers(); ++layer) {
        const std::string file = track.FileName(layer);
        VorbisWriter::Write(out / file, stems[static_cast<std::size_t>(layer)], MusicTrack::kChannels,
                            MusicTrack::kSampleRate, kQuality, SerialOf(track.Layered() ? file : name), comments);
      }
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "ravelmoor-music: %s\n", failure.what());
    return 1;
  }
  return 0;
}
