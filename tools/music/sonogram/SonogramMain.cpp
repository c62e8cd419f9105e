// Pictures the rendered music's spectrum over time, for docs/MUSIC.md:
//   ravelmoor-sonogram --out FILE.png [--width PIXELS] [--row-height PIXELS] MUSIC.ogg...
// One row a file; given a pursuit track's stems, a first row shows them summed, every layer in.
// Prints the level of the first file, then of it with each next one added.
#include <stb_vorbis.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/music/sonogram/SonogramPicture.h"

namespace {

// Samples alternate left and right, so the vector holds two floats a frame and its size is twice
// the length in frames.
struct Sound {
  std::vector<float> stereo;
  // In frames, and left at -1 when the file has no LOOPSTART comment; AddRow then draws no loop
  // line.
  long loopStart = -1;
};

// Reads the comments first, then checks the format, then decodes the whole file into memory.
// Throws with the file's name when it cannot be opened or has another format.
Sound Decode(const std::filesystem::path& file) {
  int error = 0;
  stb_vorbis* decoder = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
  if (!decoder) throw std::runtime_error(file.string() + " is not a readable Ogg Vorbis file");
  Sound sound;
  const stb_vorbis_info info = stb_vorbis_get_info(decoder);
  const stb_vorbis_comment comments = stb_vorbis_get_comment(decoder);
  for (int i = 0; i < comments.comment_list_length; ++i) {
    const std::string_view comment = comments.comment_list[i];
    // The 10 skips "LOOPSTART=", so "LOOPSTART=88200" gives 88200, two seconds in at 44.1 kHz.
    if (comment.starts_with("LOOPSTART=")) sound.loopStart = std::strtol(comment.data() + 10, nullptr, 10);
  }
  // Nothing is resampled or mixed: the picture's pitch and time scales both rest on this rate, and
  // its frames on pairs of samples.
  if (info.channels != 2 || info.sample_rate != 44100) {
    stb_vorbis_close(decoder);
    throw std::runtime_error(file.string() + " is not stereo at 44.1 kHz");
  }
  // The stream length counts frames, while the decoder takes its room in floats and returns frames
  // again; hence the factor of two on both sides of the call.
  sound.stereo.resize(static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(decoder)) * 2);
  const int frames =
      stb_vorbis_get_samples_float_interleaved(decoder, 2, sound.stereo.data(), static_cast<int>(sound.stereo.size()));
  // Cuts the buffer to what was really decoded, so no made-up silence counts in the levels.
  sound.stereo.resize(static_cast<std::size_t>(frames) * 2);
  stb_vorbis_close(decoder);
  return sound;
}

int Usage() {
  std::fprintf(stderr,
               "usage: ravelmoor-sonogram --out FILE.png [--width PIXELS] [--row-height PIXELS] MUSIC.ogg...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  int width = 1024, rowHeight = 200;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    // An option needs a value after it: "--width" as the last argument falls through to the '-'
    // branch and is reported as unknown.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) {
      width = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--row-height") == 0 && i + 1 < argc) {
      rowHeight = std::atoi(argv[++i]);
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "ravelmoor-sonogram: unknown option %s\n", argv[i]);
      return Usage();
    } else {
      files.emplace_back(argv[i]);
    }
  }
  // atoi turns a word into 0, so "--width wide" ends here too.
  if (out.empty() || files.empty() || width < 16 || rowHeight < 16) return Usage();
  try {
    std::vector<Sound> sounds;
    // Every file is decoded before anything is drawn, so one bad file stops the run with no
    // picture written.
    for (const std::filesystem::path& file : files) sounds.push_back(Decode(file));
    ravelmoor::SonogramPicture picture(width, rowHeight);
    if (sounds.size() > 1) {
      // A copy, since the first file's own samples are still needed for its row and for the levels
      // below.
      Sound whole = sounds.front();
      for (std::size_t s = 1; s < sounds.size(); ++s) {
        // Layers are added sample by sample, so lengths must match exactly; the level loop below
        // also indexes every file by the first one's size.
        if (sounds[s].stereo.size() != whole.stereo.size()) {
          throw std::runtime_error(files[s].string() + " is not as long as " + files[0].string());
        }
        for (std::size_t i = 0; i < whole.stereo.size(); ++i) whole.stereo[i] += sounds[s].stereo[i];
      }
      picture.AddRow(whole.stereo, whole.loopStart);
    }
    for (const Sound& sound : sounds) picture.AddRow(sound.stereo, sound.loopStart);
    picture.Write(out);
    // How loud the layers are as they come in one after another: the first alone, then with the next.
    std::vector<double> sum(sounds.front().stereo.size(), 0.0);
    for (std::size_t s = 0; s < sounds.size(); ++s) {
      // Mean square over both channels' samples; ten times its log is the RMS in decibels. A
      // steady 0.1 has a mean square of 0.01 and prints -20.0.
      double energy = 0;
      for (std::size_t i = 0; i < sum.size(); ++i) {
        sum[i] += sounds[s].stereo[i];
        energy += sum[i] * sum[i];
      }
      std::printf("%s%s: %.1f dB RMS\n", s == 0 ? "" : "+ ", files[s].filename().c_str(),
                  10 * std::log10(energy / static_cast<double>(sum.size())));
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "ravelmoor-sonogram: %s\n", failure.what());
    return 1;
  }
  return 0;
}
