/*
 * Turns the design of a run track into a finished score. Arrange checks the section lengths, adds
 * the seven parts, writes a four-bar intro and then walks the body, laying down the accompaniment
 * bar by bar and the lead's tune over the whole section. The helpers share one ScoreWriter and the
 * part numbers in Parts, and count bars from the start of the piece, so the loop begins at bar 4.
 * Stems are assigned last, on the finished score, by matching part names.
 */
#include "tools/music/RunTrackArranger.h"

#include <stdexcept>
#include <string>

namespace ravelmoor {

namespace {

using Section = RunTrackDesign::Section;

// General MIDI drum keys.
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51;
constexpr int kHighTom = 50, kMidTom = 47, kLowTom = 45, kFloorTom = 41;

struct Parts {
  int drums, bass, rhythm, pad, lead, arpeggio, stabs;
};

// The names matter beyond labelling: LayerOf sorts the parts into stems by them, and a name it
// does not know goes with the harmony. Octaves are not passed here but with each phrase.
Parts AddParts(ScoreWriter& writer, const RunTrackDesign& d) {
  const auto add = [&](const char* name, int channel, const RunTrackDesign::Part& part) {
    return writer.AddPart(name, channel, part.program, part.volume, part.pan, part.reverb, part.chorus);
  };
  Parts parts{};
  parts.drums = writer.AddPart("drums", 9, d.kit, 112, 64, 30);
  parts.bass = add("bass", 0, d.bass);
  parts.rhythm = add("rhythm", 1, d.rhythm);
  parts.pad = add("pad", 2, d.pad);
  parts.lead = add("lead", 3, d.lead);
  parts.arpeggio = add("arpeggio", 4, d.arpeggio);
  parts.stabs = add("stabs", 5, d.stabs);
  return parts;
}

// Which stem each part plays in: the harmony alone, then the drums, the guitars with the tune,
// and the brass, which only the hottest pursuit brings in.
int LayerOf(const MusicTrack& track, std::string_view part) {
  const std::string_view layer = part == "drums"                      ? "drums"
                                 : part == "rhythm" || part == "lead" ? "lead"
                                 : part == "stabs"                    ? "brass"
                                                                      : "bed";
  // A track that lacks the wanted layer gets the part in stem 0.
  for (int i = 0; i < track.Layers(); ++i) {
    if (track.layerNames[static_cast<std::size_t>(i)] == layer) return i;
  }
  return 0;
}

// Wraps round when a section outlasts its chords: with four chords, bar 6 takes chord 2. An empty
// list is refused first, since a remainder by zero is undefined.
const Harmony& ChordOf(const std::vector<Harmony>& chords, int barInSection) {
  if (chords.empty()) throw std::runtime_error("a section has no chords");
  return chords[static_cast<std::size_t>(barInSection) % chords.size()];
}

// The last bar before another section hands over with a run down the toms.
void Fill(ScoreWriter& w, const Parts& p, int bar) {
  w.Drums(p.drums, bar, kKick, "x.......x.......", 96);
  w.Drums(p.drums, bar, kSnare, "....x...xx......", 96);
  w.Drums(p.drums, bar, kHighTom, "..........xx....", 100);
  w.Drums(p.drums, bar, kMidTom, "............xx..", 104);
  w.Drums(p.drums, bar, kLowTom, "..............x.", 108);
  w.Drums(p.drums, bar, kFloorTom, "...............x", 112);
}

// Plays whole repeats only. An eight-bar tune in a twelve-bar section sounds once, since 8 + 8
// passes 12, and the last four bars have no tune. The loop needs a length above zero to end, and
// an empty tune returns before it.
void Tunes(ScoreWriter& w, int part, int octave, int from, int bars, std::string_view tune, int velocity) {
  if (tune.empty()) return;
  const int length = ScoreWriter::TuneBars(tune);
  for (int at = 0; at + length <= bars; at += length) w.Tune(part, from + at, tune, octave, velocity);
}

// Builds up in layers: pad, arpeggio and hat from bar 0, the pad rising from 70 to 94 and the hat
// from 64 to 88, then bass and rhythm from bar 2.
void Intro(ScoreWriter& w, const RunTrackDesign& d, const Parts& p) {
  for (int bar = 0; bar < 4; ++bar) {
    const Harmony& chord = ChordOf(d.introChords, bar);
    w.HeldChord(p.pad, bar, 1, chord, d.pad.octave, 70 + 8 * bar);
    w.ChordPattern(p.arpeggio, bar, chord, d.arpeggioPattern, d.arpeggio.octave, 70);
    w.Drums(p.drums, bar, kClosedHat, d.hat, 64 + 8 * bar);
    if (bar >= 2) {
      w.Bass(p.bass, bar, chord, d.verseBass, d.bass.octave, 96);
      w.ChordPattern(p.rhythm, bar, chord, d.rhythmPattern, d.rhythm.octave, 84);
    }
    // Bar 3 takes its kick and snare from the fill, so the design's kick pattern is heard in bar 2
    // alone.
    if (bar == 2) w.Drums(p.drums, bar, kKick, d.kick, 96);
  }
  w.Drums(p.drums, 0, kCrash, "x...............", 90);
  Fill(w, p, 3);
}

// The bar of `section`; a bar that ends in a fill leaves its kick and snare to the fill.
void Bar(ScoreWriter& w, const RunTrackDesign& d, const Parts& p, Section section, int bar, int barInSection,
         const Harmony& chord, bool fill) {
  if (fill) Fill(w, p, bar);
  // In a fill bar the section's own kick and snare would strike on top of the fill's, so they are
  // skipped while hats and cymbals carry on.
  const auto groove = [&](int key, std::string_view pattern, int velocity) {
    if (!fill || (key != kKick && key != kSnare)) w.Drums(p.drums, bar, key, pattern, velocity);
  };
  switch (section) {
    case Section::Verse:
      groove(kKick, d.kick, 100);
      groove(kSnare, d.snare, 100);
      groove(kClosedHat, d.hat, 78);
      w.Bass(p.bass, bar, chord, d.verseBass, d.bass.octave, 100);
      w.ChordPattern(p.rhythm, bar, chord, d.rhythmPattern, d.rhythm.octave, 88);
      w.ChordPattern(p.arpeggio, bar, chord, d.arpeggioPattern, d.arpeggio.octave, 64);
      // Each pad chord lasts two bars and is taken from the even one, so a verse needs an even
      // length or its last chord runs on into the next section.
      if (barInSection % 2 == 0) w.HeldChord(p.pad, bar, 2, chord, d.pad.octave, 58);
      // Softer than the chorus's: the brass comes in only at the pursuit's peak, in every section.
      w.ChordPattern(p.stabs, bar, chord, d.stabPattern, d.stabs.octave, 72);
      break;
    case Section::Chorus:
      groove(kKick, d.kick, 108);
      groove(kSnare, d.snare, 108);
      groove(kRide, d.chorusHat, 80);
      if (barInSection % 4 == 0) groove(kCrash, "x...............", 100);
      w.Bass(p.bass, bar, chord, d.chorusBass, d.bass.octave, 108);
      w.ChordPattern(p.rhythm, bar, chord, d.chorusRhythm, d.rhythm.octave, 96);
      w.ChordPattern(p.stabs, bar, chord, d.stabPattern, d.stabs.octave, 96);
      w.HeldChord(p.pad, bar, 1, chord, d.pad.octave, 76);
      break;
    case Section::Breakdown:
      groove(kSnare, d.halfSnare, 70);
      groove(kClosedHat, d.hat, 56);
      w.Bass(p.bass, bar, chord, d.breakBass, d.bass.octave, 92);
      w.ChordPattern(p.arpeggio, bar, chord, d.arpeggioPattern, d.arpeggio.octave, 80);
      w.HeldChord(p.pad, bar, 1, chord, d.pad.octave, 80);
      break;
    case Section::Build: {
      // Four on the floor under a snare that doubles its pace every bar.
      static constexpr std::string_view kRolls[] = {"x...x...x...x...", "x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx",
                                                    "xxxxxxxxxxxxxxxx"};
      groove(kKick, "x...x...x...x...", 100);
      // The remainder keeps the index inside the four rolls, and the snare's velocity grows 60,
      // 74, 88, 102 over them.
      groove(kSnare, kRolls[barInSection % 4], 60 + 14 * (barInSection % 4));
      w.Bass(p.bass, bar, chord, "r.r.r.r.r.r.r.r.", d.bass.octave, 96);
      w.ChordPattern(p.rhythm, bar, chord, d.rhythmPattern, d.rhythm.octave, 80 + 5 * (barInSection % 4));
      w.HeldChord(p.pad, bar, 1, chord, d.pad.octave, 70 + 8 * (barInSection % 4));
      break;
    }
    case Section::Bridge:
      groove(kKick, d.halfKick, 96);
      groove(kSnare, d.halfSnare, 96);
      groove(kOpenHat, "..x...x...x...x.", 60);
      w.Bass(p.bass, bar, chord, d.verseBass, d.bass.octave, 96);
      w.ChordPattern(p.rhythm, bar, chord, d.rhythmPattern, d.rhythm.octave, 80);
      w.ChordPattern(p.arpeggio, bar, chord, d.arpeggioPattern, d.arpeggio.octave, 70);
      w.HeldChord(p.pad, bar, 1, chord, d.pad.octave, 72);
      w.ChordPattern(p.stabs, bar, chord, d.stabPattern, d.stabs.octave, 80);
      break;
  }
}

const std::vector<Harmony>& ChordsOf(const RunTrackDesign& d, Section section) {
  switch (section) {
    case Section::Chorus:
      return d.chorusChords;
    case Section::Breakdown:
    case Section::Bridge:
      return d.bridgeChords;
    case Section::Build:
    case Section::Verse:
      break;
  }
  return d.verseChords;
}

}  // namespace

Score RunTrackArranger::Arrange(const RunTrackDesign& d) {
  int bars = 0;
  for (const auto& [section, length] : d.body) bars += length;
  // The loop tags of the rendered file come from the track, so a score of another length would
  // repeat at the wrong place; a mismatch throws before anything is written. RunMusicA's sections
  // make 84 bars, so its loop must be 84 * kStepsPerBar steps.
  if (d.track.introSteps != 4 * kStepsPerBar || d.track.loopSteps != bars * kStepsPerBar) {
    throw std::runtime_error(std::string(d.track.name) + ": the sections make " + std::to_string(bars) +
                             " bars, the track plays " + std::to_string(d.track.loopSteps / kStepsPerBar));
  }
  ScoreWriter w(d.track, d.tonic, d.scale, d.seed);
  const Parts p = AddParts(w, d);
  Intro(w, d, p);

  int bar = 4;
  for (std::size_t s = 0; s < d.body.size(); ++s) {
    const auto [section, length] = d.body[s];
    const std::vector<Harmony>& chords = ChordsOf(d, section);
    // The body's last section leads back round to its first, which the loop plays next.
    const Section next = d.body[(s + 1) % d.body.size()].first;
    // Two sections of one kind in a row run on without a fill, and the build's snare roll already
    // does a fill's work.
    const bool fillAtEnd = next != section && section != Section::Build;
    for (int i = 0; i < length; ++i) {
      Bar(w, d, p, section, bar + i, i, ChordOf(chords, i), fillAtEnd && i == length - 1);
    }
    // The tune is laid over the section once its bars are written, and its velocity follows the
    // section: loudest in the chorus at 104, softest in the breakdown at 80.
    switch (section) {
      case Section::Verse:
        Tunes(w, p.lead, d.lead.octave, bar, length, d.verseTune, 92);
        break;
      case Section::Chorus:
        Tunes(w, p.lead, d.lead.octave, bar, length, d.chorusTune, 104);
        break;
      case Section::Bridge:
      case Section::Breakdown:
        Tunes(w, p.lead, d.lead.octave, bar, length, d.bridgeTune, section == Section::Bridge ? 96 : 80);
        break;
      case Section::Build:
        break;
    }
    bar += length;
  }
  Score score = w.Finish();
  // Relies on the score keeping the part names given in AddParts.
  for (ScorePart& part : score.parts) part.layer = LayerOf(d.track, part.name);
  return score;
}

}  // namespace ravelmoor
