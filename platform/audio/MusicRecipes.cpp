#include "platform/audio/MusicRecipes.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/audio/ClipSynth.h"

namespace ravelmoor {

namespace {

constexpr int kStepsPerBar = 16;
constexpr std::array<int, 7> kNaturalMinor = {0, 2, 3, 5, 7, 8, 10};

double HertzOf(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12); }

// A chord by its root in semitones above the key and whether it is minor.
struct Chord {
  int root;
  bool minor;
};

// How loud each part plays, 0 to 1, before the whole track is scaled to its peak.
struct Mix {
  float kick, snare, hat, bass, pad, lead, echo;
};

// One track, written the way a drum machine and a piano roll show it. Drum and bass lines have
// one character per sixteenth: drums 'x' hit, 'o' open hi-hat, '.' nothing; bass 'x' the chord's
// root, 'o' an octave up, 'f' its fifth, '-' hold, '.' rest. A tune bar is 16 words: a scale
// degree of the key (0 the key note, 7 an octave up, negative below; '#' sharpens it), '-' hold
// or '.' rest; an empty bar is silent.
struct Song {
  double beatsPerMinute;
  int keyNote;                // MIDI note of the key in the tune's octave; bass and chords sit below it
  std::vector<Chord> chords;  // one per bar, repeated
  std::string_view kick, snare, hat, fillSnare;  // fill: the snare of every eighth bar
  std::string_view bass;
  std::vector<std::string_view> tune;  // one per bar, repeated
  ClipSynth::Wave leadWave;
  Mix mix;
};

double StepSeconds(const Song& song) { return 60.0 / song.beatsPerMinute / 4; }

int ScaleNote(int keyNote, int degree, bool sharp) {
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int inOctave = degree - octave * 7;
  return keyNote + 12 * octave + kNaturalMinor[static_cast<std::size_t>(inOctave)] + (sharp ? 1 : 0);
}

void Drums(ClipSynth& synth, const Song& song, int bar, double barStart) {
  const bool fill = bar % 8 == 7 && !song.fillSnare.empty();
  const std::string_view snare = fill ? song.fillSnare : song.snare;
  for (int step = 0; step < kStepsPerBar; ++step) {
    const double at = barStart + step * StepSeconds(song);
    if (song.kick[step] == 'x') synth.Kick(at, song.mix.kick);
    if (snare[step] == 'x') synth.Snare(at, song.mix.snare * (fill && step > 8 ? 0.8f : 1.0f));
    if (song.hat[step] != '.') {
      // Off-beat sixteenths a touch softer, so the hats swing with the beat rather than tick.
      const float accent = step % 4 == 0 ? 1.0f : step % 2 == 0 ? 0.8f : 0.6f;
      synth.HiHat(at, song.mix.hat * accent, song.hat[step] == 'o');
    }
  }
}

// Steps from `step` until the next step that is not a hold.
int HeldSteps(std::string_view line, int step) {
  int length = 1;
  while (step + length < kStepsPerBar && line[static_cast<std::size_t>(step + length)] == '-') ++length;
  return length;
}

void BassLine(ClipSynth& synth, const Song& song, const Chord& chord, double barStart) {
  const int root = song.keyNote - 36 + chord.root;
  for (int step = 0; step < kStepsPerBar; ++step) {
    const char c = song.bass[static_cast<std::size_t>(step)];
    if (c != 'x' && c != 'o' && c != 'f') continue;
    const int note = root + (c == 'o' ? 12 : c == 'f' ? 7 : 0);
    const double seconds = HeldSteps(song.bass, step) * StepSeconds(song) * 0.92;
    synth.Bass(barStart + step * StepSeconds(song), seconds, HertzOf(note), song.mix.bass);
  }
}

void Chords(ClipSynth& synth, const Song& song, const Chord& chord, double barStart) {
  const int root = song.keyNote - 12 + chord.root;
  const double seconds = kStepsPerBar * StepSeconds(song);
  for (int interval : {0, chord.minor ? 3 : 4, 7}) synth.Pad(barStart, seconds, HertzOf(root + interval), song.mix.pad);
}

void Tune(ClipSynth& synth, const Song& song, std::string_view bar, double barStart) {
  std::vector<std::string_view> words;
  while (!bar.empty()) {
    const std::size_t space = bar.find(' ');
    if (space != 0) words.push_back(bar.substr(0, space));
    bar.remove_prefix(space == std::string_view::npos ? bar.size() : space + 1);
  }
  if (words.empty()) return;
  assert(words.size() == kStepsPerBar && "a tune bar has one word per sixteenth");
  for (int step = 0; step < kStepsPerBar; ++step) {
    std::string_view word = words[static_cast<std::size_t>(step)];
    if (word == "-" || word == ".") continue;
    const bool sharp = word.back() == '#';
    if (sharp) word.remove_suffix(1);
    int degree = 0;
    std::from_chars(word.data(), word.data() + word.size(), degree);
    int length = 1;
    while (step + length < kStepsPerBar && words[static_cast<std::size_t>(step + length)] == "-") ++length;
    const double hertz = HertzOf(ScaleNote(song.keyNote, degree, sharp));
    const double at = barStart + step * StepSeconds(song);
    const double seconds = length * StepSeconds(song) * 0.9;
    synth.Lead(at, seconds, hertz, song.mix.lead, song.leadWave);
    // A dotted-eighth echo widens the tune without a reverb.
    synth.Lead(at + 3 * StepSeconds(song), seconds, hertz, song.mix.echo, song.leadWave);
  }
}

ClipSamples Render(const Song& song, double seconds, std::uint32_t seed) {
  for (std::string_view line : {song.kick, song.snare, song.hat, song.fillSnare, song.bass}) {
    assert(line.size() == kStepsPerBar && "a drum or bass line has one character per sixteenth");
    (void)line;
  }
  ClipSynth synth(seconds, true, seed);
  const double barSeconds = kStepsPerBar * StepSeconds(song);
  const int bars = static_cast<int>(std::lround(seconds / barSeconds));
  for (int bar = 0; bar < bars; ++bar) {
    const double barStart = bar * barSeconds;
    const Chord& chord = song.chords[static_cast<std::size_t>(bar) % song.chords.size()];
    Drums(synth, song, bar, barStart);
    BassLine(synth, song, chord, barStart);
    Chords(synth, song, chord, barStart);
    Tune(synth, song, song.tune[static_cast<std::size_t>(bar) % song.tune.size()], barStart);
  }
  return synth.Finish(0.85f);
}

}  // namespace

// A bright fanfare in C: a run up to G, then a held chord on a drum hit.
ClipSamples MusicRecipes::IntroJingle() {
  ClipSynth synth(kIntroJingleSeconds, false, 71);
  constexpr double kRun[] = {67, 72, 76, 79};  // G4 C5 E5 G5
  for (int i = 0; i < 4; ++i) {
    synth.Lead(i * 0.1, 0.1, HertzOf(kRun[i]), 0.35f, ClipSynth::Wave::Square);
    synth.Snare(i * 0.1, 0.25f + 0.08f * i);
  }
  const double hit = 0.45;
  synth.Kick(hit, 0.9f);
  synth.HiHat(hit, 0.5f, true);
  synth.Lead(hit, 1.6, HertzOf(84), 0.35f, ClipSynth::Wave::Square);  // C6
  for (double note : {72.0, 76.0, 79.0}) synth.Pad(hit, 1.8, HertzOf(note), 0.22f);
  synth.Bass(hit, 1.9, HertzOf(48), 0.6f);
  synth.Bell(hit, 2.1, HertzOf(96), 0.2f, 0.5f);
  return synth.Finish(0.85f);
}

// Laid back, in A minor: Am F C G under a singing triangle lead.
ClipSamples MusicRecipes::MenuMusic() {
  const Song song{
      .beatsPerMinute = 96,
      .keyNote = 69,  // A4
      .chords = {{0, true}, {8, false}, {3, false}, {10, false}},
      .kick = "x.....x...x.....",
      .snare = "....x.......x...",
      .hat = "x.x.x.x.x.x.x.x.",
      .fillSnare = "....x.......x.xx",
      .bass = "x-----x-x---o---",
      .tune = {"4 - - - 2 - 0 - 2 - - - 4 - - -", "5 - - - 4 - 2 - 0 - - - . . . .", "4 - - - 7 - 6 - 4 - - - 2 - - -",
               "3 - - - 1 - - - -1 - - - . . . .", "7 - - - 6 - 4 - 2 - 4 - 0 - - -", "2 - - - 0 - 2 - 5 - - - 4 - - -",
               "4 - 2 - 4 - 7 - 6 - - - 4 - - -", "3 - - - - - - - 1 - - - . . . ."},
      .leadWave = ClipSynth::Wave::Triangle,
      .mix = {.kick = 0.55f, .snare = 0.4f, .hat = 0.16f, .bass = 0.5f, .pad = 0.2f, .lead = 0.5f, .echo = 0.15f},
  };
  return Render(song, kMenuMusicSeconds, 73);
}

// Driving, in E minor at 140: a broken beat, busy bass and a square-wave tune that enters after
// four bars of groove and climbs higher in the last four.
ClipSamples MusicRecipes::RunMusicA() {
  const std::string_view groove;
  const Song song{
      .beatsPerMinute = 140,
      .keyNote = 76,  // E5
      .chords = {{0, true}, {8, false}, {3, false}, {10, false}},
      .kick = "x.....x...x.x...",
      .snare = "....x.......x..x",
      .hat = "xxxxxxxxxxxxxxox",
      .fillSnare = "....x.......xxxx",
      .bass = "x.xx.x.xx.x.x.xo",
      .tune = {groove, groove, groove, groove, "0 . 0 2 . 4 . 2 3 - 2 - 0 - . .", "2 . 2 4 . 5 . 4 2 - 0 - -1 - . .",
               "4 . 4 6 . 7 . 6 4 - 2 - 4 - . .", "6 - - 3 - - 1 - 3 - 6 - 8 - - -", "0 . 0 2 . 4 . 2 3 - 2 - 0 - . .",
               "2 . 2 4 . 5 . 4 2 - 0 - -1 - . .", "4 . 4 6 . 7 . 6 4 - 2 - 4 - . .", "6 - - 3 - - 1 - 3 - 6 - 8 - - -",
               "7 - 7 - 6 . 4 . 6 - 4 - 2 - 0 -", "5 - 4 - 2 . 4 . 5 - 7 - 9 - - -", "9 - 7 - 6 . 7 . 4 - 2 - 4 - - -",
               "8 - - - 6 - - - 3 - 1 - -1 - . ."},
      .leadWave = ClipSynth::Wave::Square,
      .mix = {.kick = 0.65f, .snare = 0.45f, .hat = 0.14f, .bass = 0.5f, .pad = 0.1f, .lead = 0.36f, .echo = 0.1f},
  };
  return Render(song, kRunMusicASeconds, 79);
}

// Four on the floor in D minor at 120: Dm C Bb A, octave bass and a saw lead.
ClipSamples MusicRecipes::RunMusicB() {
  const std::string_view groove;
  const Song song{
      .beatsPerMinute = 120,
      .keyNote = 74,  // D5
      .chords = {{0, true}, {10, false}, {8, false}, {7, false}},
      .kick = "x...x...x...x...",
      .snare = "....x.......x...",
      .hat = "..o...o...o...o.",
      .fillSnare = "....x...x.x.xxxx",
      .bass = "x.o.x.o.x.o.f.o.",
      .tune = {groove, groove, groove, groove, "0 - - 2 - - 4 - 3 - 2 - 0 - - -", "-1 - - 1 - - 3 - 4 - 3 - 1 - - -",
               "-2 - - 0 - - 2 - 3 - 2 - 0 - - -", "-3 - - -1# - - 1 - 4 - - - . . . .",
               "7 - 6 - 4 - 2 - 4 - - - 2 - 0 -", "6 - 4 - 3 - 1 - 3 - - - 4 - - -", "5 - 4 - 2 - 0 - 2 - 4 - 5 - - -",
               "4 - - - 1 - - - -1# - - - -3 - - -"},
      .leadWave = ClipSynth::Wave::Saw,
      .mix = {.kick = 0.65f, .snare = 0.45f, .hat = 0.18f, .bass = 0.5f, .pad = 0.12f, .lead = 0.3f, .echo = 0.09f},
  };
  return Render(song, kRunMusicBSeconds, 83);
}

}  // namespace ravelmoor
