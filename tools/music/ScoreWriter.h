#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/MusicTrack.h"
#include "tools/music/Score.h"

namespace ravelmoor {

// The chords of a key: a degree of the scale (0 the key note) and how its chord is built.
struct Harmony {
  int degree = 0;
  bool seventh = false;
  bool raisedThird = false;  // the major dominant of a minor key
  bool suspended = false;    // the fourth instead of the third
};

// Writes the notes of a score from short patterns. One character of a pattern is one sixteenth;
// spaces and '|' are ignored, so bars can be laid out as they read.
class ScoreWriter {
 public:
  static constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
  static constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
  static constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};

  // `tonic` is the MIDI note of the key note in the middle octave.
  ScoreWriter(MusicTrack track, int tonic, std::array<int, 7> scale, std::uint32_t seed);

  int AddPart(std::string name, int channel, int program, int volume, int pan, int reverb, int chorus = 0);
  void Note(int part, int step, int length, int key, int velocity);

  // The MIDI note of scale `degree` (0 the key note, 7 an octave up, negative below), `octave`
  // octaves from the middle one.
  int Degree(int degree, int octave = 0) const;
  // The chord's notes from the root up, in the octave `octave` from the middle one.
  std::vector<int> ChordTones(const Harmony& chord, int octave) const;

  // Drums: 'X' accent, 'x' normal, 'o' soft (a ghost note), '.' nothing, on drum `key`.
  void Drums(int part, int bar, int key, std::string_view pattern, int velocity);
  // Bass from the chord of each bar: 'r' root, 'o' root an octave up, 'f' fifth, 't' third,
  // 'l' the fifth below, 'R' accented root, '-' holds, '.' rests.
  void Bass(int part, int bar, const Harmony& chord, std::string_view pattern, int octave, int velocity);
  // The chord's tones by index from the root up ('0' to '9', through the octaves above), '-'
  // holds, '.' rests: arpeggios and strummed or stabbed chords ('*' sounds the whole chord, 'p'
  // its root, fifth and octave, as a guitar's power chord).
  void ChordPattern(int part, int bar, const Harmony& chord, std::string_view pattern, int octave, int velocity);
  // A held chord over `bars` bars from `bar`.
  void HeldChord(int part, int bar, int bars, const Harmony& chord, int octave, int velocity);
  // A tune in scale degrees from the key note: '1' to '7', '8' and '9' an octave up; a '+' or
  // '_' before a digit moves that note an octave up or down, a '#' or 'b' sharpens or flattens
  // it; '-' holds, '.' rests.
  void Tune(int part, int bar, std::string_view pattern, int octave, int velocity);
  // How many bars a tune lasts.
  static int TuneBars(std::string_view pattern);

  Score Finish();

 private:
  // A velocity with a little of a player's unevenness, the same for the same seed.
  int Human(int velocity);

  Score score_;
  int tonic_;
  std::array<int, 7> scale_;
  std::uint32_t random_;
};

}  // namespace ravelmoor
