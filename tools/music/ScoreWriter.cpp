/*
 * Expands one-character-a-step pattern strings into timed MIDI notes, gathered part by part in one
 * score. AddPart comes first, since the index it returns is what the other writing calls take. The
 * pattern methods turn each sign into a pitch, through Degree or ChordTones where the sign names a
 * tone, and hand it to Note, which checks the key's range. Their velocities all draw on one random
 * state, so the order of the calls, not just the seed, decides how loud each note comes out.
 */
#include "tools/music/ScoreWriter.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

namespace ravelmoor {

namespace {

// The pattern without its layout characters: one character a sixteenth (tune prefixes aside).
std::string Steps(std::string_view pattern) {
  std::string steps;
  for (char c : pattern) {
    if (c != ' ' && c != '|') steps += c;
  }
  return steps;
}

// How many steps the note starting at `at` lasts: itself and the holds after it.
int HeldLength(const std::string& steps, std::size_t at) {
  // Counting stops at the pattern's end, so a hold can't reach into a bar written by another call:
  // "r--." gives 3, and an "r" in the last place gives 1.
  int length = 1;
  for (std::size_t next = at + 1; next < steps.size() && steps[next] == '-'; ++next) ++length;
  return length;
}

}  // namespace

// A seed of 0 becomes 1 because the xorshift in Human maps zero to zero, which would give every
// note the same offset of -4.
ScoreWriter::ScoreWriter(MusicTrack track, int tonic, std::array<int, 7> scale, std::uint32_t seed)
    : tonic_(tonic), scale_(scale), random_(seed ? seed : 1) {
  score_.track = track;
}

int ScoreWriter::AddPart(std::string name, int channel, int program, int volume, int pan, int reverb, int chorus) {
  ScorePart part;
  part.name = std::move(name);
  part.channel = channel;
  part.program = program;
  // SoundFonts keep their drum kits in bank 128, so on channel 9 `program` picks a kit instead of
  // a melodic instrument.
  part.bank = channel == 9 ? 128 : 0;
  part.volume = volume;
  part.pan = pan;
  part.reverb = reverb;
  part.chorus = chorus;
  score_.parts.push_back(std::move(part));
  return static_cast<int>(score_.parts.size()) - 1;
}

// A key outside the range throws, while length and velocity are clamped. Velocity stays at 1 or
// more because a MIDI note-on with velocity 0 means note-off.
void ScoreWriter::Note(int part, int step, int length, int key, int velocity) {
  assert(part >= 0 && part < static_cast<int>(score_.parts.size()));
  if (key < 0 || key > 127) throw std::invalid_argument("note " + std::to_string(key) + " is outside MIDI's range");
  score_.parts[static_cast<std::size_t>(part)].notes.push_back(
      {step, std::max(1, length), key, std::clamp(velocity, 1, 127)});
}

int ScoreWriter::Degree(int degree, int octave) const {
  // Rounds down where C++ division would round toward zero, so `inOctave` stays within 0 to 6:
  // degree -1 gives octave -1 and index 6, -7 gives -1 and 0, -8 gives -2 and 6.
  const int octaves = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int inOctave = degree - octaves * 7;
  return tonic_ + 12 * (octave + octaves) + scale_[static_cast<std::size_t>(inOctave)];
}

// Bass and ChordPattern pick tones by position, so the order root, third (or fourth), fifth, then
// the optional seventh must hold.
std::vector<int> ScoreWriter::ChordTones(const Harmony& chord, int octave) const {
  const int root = Degree(chord.degree, octave);
  int third = Degree(chord.degree + (chord.suspended ? 3 : 2), octave);
  // On degree 4 of kMinor the root is 7 semitones above the tonic and the third 10; raised to 11,
  // it makes a major third.
  if (chord.raisedThird) third += 1;
  std::vector<int> tones = {root, third, Degree(chord.degree + 4, octave)};
  if (chord.seventh) tones.push_back(Degree(chord.degree + 6, octave));
  return tones;
}

void ScoreWriter::Drums(int part, int bar, int key, std::string_view pattern, int velocity) {
  const std::string steps = Steps(pattern);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const char c = steps[i];
    // With velocity 100 an 'X' asks for 118, an 'x' for 100 and an 'o' for 50. Other signs give 0,
    // which writes no note and draws no random number.
    const int strength = c == 'X' ? velocity + 18 : c == 'x' ? velocity : c == 'o' ? velocity / 2 : 0;
    if (strength > 0) Note(part, bar * kStepsPerBar + static_cast<int>(i), 2, key, Human(strength));
  }
}

void ScoreWriter::Bass(int part, int bar, const Harmony& chord, std::string_view pattern, int octave, int velocity) {
  const std::string steps = Steps(pattern);
  const std::vector<int> tones = ChordTones(chord, octave);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A key left at -1 writes nothing. That covers rests and also '-', whose step HeldLength has
    // already counted into the note before it.
    int key = -1, strength = velocity;
    switch (steps[i]) {
      case 'R':
        key = tones[0], strength = velocity + 15;
        break;
      case 'r':
        key = tones[0];
        break;
      case 'o':
        key = tones[0] + 12;
        break;
      case 'f':
        key = tones[2];
        break;
      case 't':
        key = tones[1];
        break;
      case 'l':
        key = tones[2] - 12;
        break;
      default:
        break;
    }
    if (key >= 0) Note(part, bar * kStepsPerBar + static_cast<int>(i), HeldLength(steps, i), key, Human(strength));
  }
}

void ScoreWriter::ChordPattern(int part, int bar, const Harmony& chord, std::string_view pattern, int octave,
                               int velocity) {
  const std::string steps = Steps(pattern);
  const std::vector<int> tones = ChordTones(chord, octave);
  // Indexes past the chord wrap into higher octaves, so the same digit depends on the chord's
  // size: '4' is the third an octave up in a triad, but the root an octave up in a seventh chord.
  const auto toneAt = [&](int index) {
    const int size = static_cast<int>(tones.size());
    return tones[static_cast<std::size_t>(index % size)] + 12 * (index / size);
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const char c = steps[i];
    const int step = bar * kStepsPerBar + static_cast<int>(i);
    const int length = HeldLength(steps, i);
    if (c == '*') {
      for (int tone : tones) Note(part, step, length, tone, Human(velocity));
    } else if (c == 'p') {
      for (int tone : {tones[0], tones[2], tones[0] + 12}) Note(part, step, length, tone, Human(velocity));
    } else if (c >= '0' && c <= '9') {
      Note(part, step, length, toneAt(c - '0'), Human(velocity));
    }
  }
}

void ScoreWriter::HeldChord(int part, int bar, int bars, const Harmony& chord, int octave, int velocity) {
  for (int tone : ChordTones(chord, octave)) Note(part, bar * kStepsPerBar, bars * kStepsPerBar, tone, Human(velocity));
}

void ScoreWriter::Tune(int part, int bar, std::string_view pattern, int octave, int velocity) {
  // First the tune's notes as (step, key) with '-' and '.' kept, then the lengths.
  std::string steps;
  // Runs parallel to `steps`; holds and rests store -1 so that keys[i] belongs to steps[i].
  std::vector<int> keys;
  // Prefixes wait here until the next digit uses and clears them, and take up no step. They are
  // set, not added: "++1" still rises by 12 only.
  int shift = 0, accidental = 0;
  for (char c : pattern) {
    if (c == ' ' || c == '|') continue;
    if (c == '+' || c == '_') {
      shift = c == '+' ? 12 : -12;
    } else if (c == '#' || c == 'b') {
      accidental = c == '#' ? 1 : -1;
    } else if (c >= '1' && c <= '9') {
      steps += 'n';
      keys.push_back(Degree(c - '1', octave) + shift + accidental);
      shift = accidental = 0;
    } else if (c == '-' || c == '.') {
      steps += c;
      keys.push_back(-1);
    } else {
      // Stricter than the drum, bass and chord patterns, where an unknown sign passes as a rest.
      throw std::invalid_argument(std::string("a tune has the unknown sign '") + c + "'");
    }
  }
  if (steps.size() % kStepsPerBar != 0) {
    throw std::invalid_argument("a tune of " + std::to_string(steps.size()) +
                                " sixteenths is not whole bars: " + std::string(pattern));
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i] != 'n') continue;
    // Accented on the beat, a little softer off it, as a player phrases.
    const int strength = velocity - (i % 4 == 0 ? 0 : 8);
    Note(part, bar * kStepsPerBar + static_cast<int>(i), HeldLength(steps, i), keys[i], Human(strength));
  }
}

// Prefixes and layout signs don't count, matching the steps Tune builds. A part bar rounds up
// here, though Tune itself throws on one.
int ScoreWriter::TuneBars(std::string_view pattern) {
  int steps = 0;
  for (char c : pattern) steps += (c >= '1' && c <= '9') || c == '-' || c == '.';
  return (steps + kStepsPerBar - 1) / kStepsPerBar;
}

// The offset runs from -4 to 4, so 100 becomes 96 to 104; the clamp catches accents pushed past
// 127.
int ScoreWriter::Human(int velocity) {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return std::clamp(velocity + static_cast<int>(random_ % 9) - 4, 1, 127);
}

// Moves the score out, so it belongs after the last note.
Score ScoreWriter::Finish() { return std::move(score_); }

}  // namespace ravelmoor
