/*
 * Writes six pieces of music as note data and finds them by name, with a loudness for each. The
 * three run tracks fill a RunTrackDesign with patterns, chords and tunes and leave the writing of
 * bars to RunTrackArranger::Arrange, while the menu theme and the two short pieces drive a
 * ScoreWriter directly: parts first, then notes, then Finish. Both routes get their track from
 * TrackNamed, so a piece needs an entry in the music table. Chord degrees count from 0, tune
 * degrees from 1.
 */
#include "tools/music/Compositions.h"

#include <stdexcept>
#include <string>

#include "audio/MusicTracks.h"
#include "tools/music/RunTrackArranger.h"
#include "tools/music/ScoreWriter.h"

namespace ravelmoor {

namespace {

using Section = RunTrackDesign::Section;

// Turns a failed lookup into an exception, so a piece missing from the music table stops the build
// with its name instead of going on without lengths.
MusicTrack TrackNamed(std::string_view name) {
  if (const MusicTrack* track = FindMusicTrack(name)) return *track;
  throw std::logic_error("no music track is named " + std::string(name));
}

// General MIDI programs, counted from 0.
namespace gm {
constexpr int kElectricPiano = 4, kVibraphone = 11, kOrgan = 16;
constexpr int kNylonGuitar = 24, kCleanGuitar = 27, kMutedGuitar = 28, kOverdrivenGuitar = 29;
constexpr int kDistortionGuitar = 30, kAcousticBass = 32, kPickBass = 34, kSlapBass = 36, kSynthBass = 39;
constexpr int kStrings = 48, kSlowStrings = 49, kChoir = 52, kTrumpet = 56, kFrenchHorn = 60;
constexpr int kBrass = 61, kAltoSax = 65, kClarinet = 71, kFlute = 73, kHarp = 46;
constexpr int kTimpani = 47;
// Drum kits, in the percussion bank.
constexpr int kStandardKit = 0, kRoomKit = 8, kPowerKit = 16, kBrushKit = 40, kOrchestraKit = 48;
}  // namespace gm

// The flags are positional, so they must stay in the order of Harmony's members. In E minor,
// Chord(4) is B minor, and Major(4) raises its third from D to D sharp to make the dominant that
// pulls back to the tonic.
constexpr Harmony Chord(int degree) { return {degree}; }
constexpr Harmony Seventh(int degree) { return {degree, true}; }
constexpr Harmony Major(int degree) { return {degree, false, true}; }
constexpr Harmony Suspended(int degree) { return {degree, false, false, true}; }

}  // namespace

// A hard-rock chase in E minor: power chords chugging under an overdriven lead, strings and
// brass hits in the chorus.
Score Compositions::RunMusicA() {
  RunTrackDesign d;
  d.track = TrackNamed("RunMusicA");
  d.tonic = 64;  // E
  d.scale = ScoreWriter::kMinor;
  d.seed = 0xA11CE;
  d.kit = gm::kPowerKit;
  // The last number is the octave the part is written in, relative to the tonic: 64 - 24 = 40 for
  // this bass. The others go to AddPart as program, volume, pan, reverb and chorus.
  d.bass = {gm::kPickBass, 100, 64, 20, 0, -2};
  d.rhythm = {gm::kDistortionGuitar, 82, 34, 30, 0, -2};
  d.pad = {gm::kStrings, 78, 90, 60, 0, -1};
  d.lead = {gm::kOverdrivenGuitar, 122, 70, 50, 30, 0};
  d.arpeggio = {gm::kCleanGuitar, 90, 100, 50, 60, -1};
  d.stabs = {gm::kBrass, 88, 50, 50, 0, -1};
  // Patterns hold one bar, a character for each of its sixteen steps; counted from 0, this kick
  // falls on steps 0, 6, 8 and 14.
  d.kick = "X.....x.x.....x.";
  d.snare = "....X.......X..o";
  d.hat = "x.x.x.x.x.x.x.x.";
  d.chorusHat = "x.x.x.x.x.x.x.x.";
  d.halfKick = "X.........x.....";
  d.halfSnare = "........X.......";
  d.verseBass = "R-r-r-r-R-r-r-or";
  d.chorusBass = "R-rrR-rrR-rrR-ro";
  d.breakBass = "r---------------";
  d.rhythmPattern = "p..p..p.p..p..p.";
  d.chorusRhythm = "p-------p-----p-";
  d.arpeggioPattern = "0.2.3.2.1.2.3.2.";
  d.stabPattern = "*-....*-....*-..";
  d.introChords = {Chord(0), Chord(0), Chord(5), Chord(6)};
  d.verseChords = {Chord(0), Chord(5), Chord(2), Chord(6)};
  d.chorusChords = {Chord(3), Chord(5), Chord(6), Chord(0)};
  // The breakdown borrows these chords and the bridge tune. Each chord lasts a bar, so Major(4)
  // falls on the tune's fourth and eighth bars, where #7 is the D sharp of that chord; changing
  // one means changing the other.
  d.bridgeChords = {Chord(5), Chord(2), Chord(6), Major(4)};
  // The two literals join into one tune of eight bars, so the bar sign that closes the first row
  // has to stay. A sixteen-bar verse plays the tune twice.
  d.verseTune =
      "5--5--3-5---6-5- | 3-------2-3-1--- | 5--5--3-5---8-7- | 7-------6-5-4--- |"
      "5--5--3-5---6-5- | 3-------2-3-5--- | 8--8--7-6---5-3- | 2-----------.---";
  d.chorusTune =
      "8-------7---6--- | 6-----------5-3- | 4-------5---6--- | 5--------------- |"
      "8-------9---8--- | +3-----------9-8- | 9-------8---7--- | 8---------------";
  d.bridgeTune =
      "3---5---8------- | 7-----5-----3--- | 2---4---6------- | #7--------------- |"
      "3---5---8---9--- | +3-------8------- | 9---8---9------- | #7---------------";
  // The lengths are in bars and add up to 84, which has to match the track's loop or Arrange
  // throws; the four-bar intro is not counted. The last chorus leads back into the first verse
  // when the track loops.
  d.body = {{Section::Verse, 16}, {Section::Chorus, 16}, {Section::Breakdown, 8}, {Section::Build, 4},
            {Section::Verse, 8},  {Section::Chorus, 16}, {Section::Bridge, 8},    {Section::Chorus, 8}};
  return RunTrackArranger::Arrange(d);
}

// A cinematic night chase in D minor: a string ostinato and synth bass under French horns,
// a choir and harp in the breakdown, brass and timpani hits in the chorus.
Score Compositions::RunMusicB() {
  RunTrackDesign d;
  d.track = TrackNamed("RunMusicB");
  d.tonic = 62;  // D
  d.scale = ScoreWriter::kMinor;
  d.seed = 0xB0B;
  d.kit = gm::kRoomKit;
  d.bass = {gm::kSynthBass, 70, 64, 20, 0, -2};
  d.rhythm = {gm::kStrings, 120, 44, 50, 0, -1};
  d.pad = {gm::kChoir, 70, 84, 70, 0, 0};
  d.lead = {gm::kFrenchHorn, 108, 64, 60, 0, 0};
  d.arpeggio = {gm::kHarp, 110, 96, 60, 0, 0};
  d.stabs = {gm::kBrass, 92, 64, 50, 0, -1};
  d.kick = "X.......x.x.....";
  d.snare = "....X.......X...";
  d.hat = "x.xxx.xxx.xxx.xx";
  d.chorusHat = "x.x.x.x.x.x.x.x.";
  d.halfKick = "X.........x.....";
  d.halfSnare = "........X.......";
  d.verseBass = "r.rrr.rrr.rrr.ro";
  d.chorusBass = "RrrrRrrrRrrrRroo";
  d.breakBass = "r-------f-------";
  d.rhythmPattern = "0.00.00.0.00.00.";
  d.chorusRhythm = "0000222200002222";
  d.arpeggioPattern = "0.1.2.3.4.3.2.1.";
  d.stabPattern = "*-........*-....";
  d.introChords = {Chord(0), Chord(0), Chord(5), Chord(6)};
  d.verseChords = {Chord(0), Chord(5), Chord(6), Chord(4)};
  // Eight chords, so a sixteen-bar chorus goes round twice and Major(4) comes on every eighth bar,
  // under the #7 that opens the tune's last bar.
  d.chorusChords = {Chord(5), Chord(6), Chord(0), Chord(0), Chord(5), Chord(6), Chord(0), Major(4)};
  d.bridgeChords = {Chord(3), Chord(5), Chord(6), Major(4)};
  d.verseTune =
      "1-----5-----4-3- | 4-------3---2--- | 3-----7-----6-5- | 5--------------- |"
      "1-----5-----8-7- | 6-------5---4--- | 5-----3-----2-3- | 2-----------.---";
  d.chorusTune =
      "6-------8------- | 7-------9------- | 8--------------- | ........5-6-7-8- |"
      "+3-------8------- | 9-------7------- | 8-------5------- | #7-------5-------";
  d.bridgeTune =
      "4-------6------- | 8-------6------- | 7-----------9--- | #7--------------- |"
      "+4--------------- | +3-------8------- | 9-------7------- | #7-------5-------";
  d.body = {{Section::Verse, 16}, {Section::Chorus, 16}, {Section::Breakdown, 8},
            {Section::Build, 4},  {Section::Chorus, 16}, {Section::Bridge, 8}};
  return RunTrackArranger::Arrange(d);
}

// A fast funk-rock getaway in A minor: slap bass, choppy guitar and organ under an alto sax,
// brass stabs pushing the chorus.
Score Compositions::RunMusicC() {
  RunTrackDesign d;
  d.track = TrackNamed("RunMusicC");
  d.tonic = 69;  // A
  d.scale = ScoreWriter::kMinor;
  d.seed = 0xC0FFEE;
  d.kit = gm::kStandardKit;
  // The tonic, 69, lies higher than in the other two run tracks, so the bass drops three octaves
  // instead of two: 69 - 36 = 33, where -2 would leave it at 45.
  d.bass = {gm::kSlapBass, 104, 64, 20, 0, -3};
  d.rhythm = {gm::kMutedGuitar, 84, 36, 30, 40, -1};
  d.pad = {gm::kOrgan, 60, 92, 40, 30, -1};
  d.lead = {gm::kAltoSax, 100, 64, 50, 0, -1};
  d.arpeggio = {gm::kVibraphone, 100, 100, 60, 0, 0};
  d.stabs = {gm::kBrass, 96, 58, 50, 0, -1};
  d.kick = "X..x..x...x..x..";
  d.snare = "....X..o.o..X...";
  d.hat = "xxxxxxxxxxxxxxxx";
  d.chorusHat = "x.x.x.x.x.x.x.x.";
  d.halfKick = "X.........x.....";
  d.halfSnare = "........X.......";
  d.verseBass = "R.ro.rR.r.or.R.o";
  d.chorusBass = "R.roR.roR.roR.of";
  d.breakBass = "r-------l-------";
  d.rhythmPattern = "*.*.**.*.*.**.*.";
  d.chorusRhythm = "*.**.**.*.**.**.";
  d.arpeggioPattern = "0...2...3...2...";
  d.stabPattern = "......*-..*-....";
  d.introChords = {Chord(0), Chord(0), Chord(5), Chord(6)};
  d.verseChords = {Chord(0), Chord(5), Chord(6), Chord(4)};
  d.chorusChords = {Chord(5), Chord(6), Chord(0), Chord(0), Chord(5), Chord(6), Major(4), Major(4)};
  d.bridgeChords = {Seventh(3), Seventh(4), Seventh(5), Chord(6)};
  // The signs +, _ and # take no step of their own, so a bar that uses them is longer than sixteen
  // characters but still lasts sixteen steps.
  d.verseTune =
      "8.8.+3.8.5-4-3-1- | .6-5-3-1-3------ | 7.7.5.7.2-1-_7-_5- | _5-------_7-1-2--- |"
      "8.8.+3.8.5-4-3-1- | .6-5-3-1-3------ | 7.7.5.7.9-8-7-5- | 5---------------";
  d.chorusTune =
      "+6-------+5---+3--- | +2-------+7---+5--- | +1-----------+3-+5- | +8--------------- |"
      "+6-------+5---+3--- | +2-------+3---+5--- | +#7-------+5------- | +5---------------";
  d.bridgeTune = "4---6---8------- | 5---7---9------- | 6---8---+3------- | 7---------------";
  // These add up to 88 bars. The closing chorus has twelve, and only whole tunes are played, so
  // its eight-bar tune sounds once and the last four bars keep just the accompaniment, over the
  // first four chorus chords again.
  d.body = {{Section::Verse, 16}, {Section::Chorus, 16}, {Section::Verse, 8},  {Section::Breakdown, 8},
            {Section::Build, 4},  {Section::Chorus, 16}, {Section::Bridge, 8}, {Section::Chorus, 12}};
  return RunTrackArranger::Arrange(d);
}

// The menu's theme, warm and unhurried in F major: nylon guitar and electric piano under a
// flute, brushed drums, an upright bass, and strings joining on the second verse.
Score Compositions::MenuMusic() {
  const MusicTrack track = TrackNamed("MenuMusic");
  ScoreWriter w(track, 65, ScoreWriter::kMajor, 0x3E2);
  const int drums = w.AddPart("drums", 9, gm::kBrushKit, 96, 64, 50);
  const int bass = w.AddPart("bass", 0, gm::kAcousticBass, 90, 64, 30);
  const int piano = w.AddPart("piano", 1, gm::kElectricPiano, 64, 48, 60, 40);
  const int guitar = w.AddPart("guitar", 2, gm::kNylonGuitar, 100, 84, 60);
  const int strings = w.AddPart("strings", 3, gm::kSlowStrings, 70, 70, 80);
  const int flute = w.AddPart("flute", 4, gm::kFlute, 96, 60, 70);
  const int clarinet = w.AddPart("clarinet", 5, gm::kClarinet, 88, 74, 70);

  const Harmony verse[] = {Seventh(0), Seventh(5), Seventh(3), Chord(4)};
  // One chord for each bar of the middle tune. The last three bars stay on the fifth degree,
  // suspended and then resolved, to lead into the home chord of the final verse.
  const Harmony middle[] = {Seventh(3), Chord(4), Seventh(2), Seventh(5), Seventh(1), Suspended(4), Chord(4), Chord(4)};
  constexpr std::string_view kVerseTune =
      "5-------3---5--- | 6-----------5--- | 4-------3---2--- | 2-----------.--- |"
      "5-------3---5--- | 8-----------6--- | 5-------4---3--- | 2-------3---2---";
  constexpr std::string_view kMiddleTune =
      "4-------6------- | 5-------7------- | 7-------5------- | 6--------------- |"
      "4-------2------- | 1-------2------- | 3-------2------- | 2-------.-------";

  // Keys 36, 38 and 42 are kick, snare and closed hat. One strength sets all three: at 72 the
  // snare plays at 62 and the hat at 42.
  const auto groove = [&](int bar, int strength) {
    w.Drums(drums, bar, 36, "x.......x.x.....", strength);
    w.Drums(drums, bar, 38, "....x.......x...", strength - 10);
    w.Drums(drums, bar, 42, "x.xxx.xxx.xxx.xx", strength - 30);
  };
  const auto accompany = [&](int bar, const Harmony& chord, bool full) {
    w.ChordPattern(guitar, bar, chord, "0.2.3.4.5.4.3.2.", -1, 70);
    w.ChordPattern(piano, bar, chord, "*-------..*-----", 0, full ? 66 : 58);
    w.Bass(bass, bar, chord, full ? "r-----f-r---t---" : "r-------f-------", -2, 92);
  };

  // Intro: the guitar and piano alone over the home chord and the dominant.
  accompany(0, verse[0], false);
  accompany(1, verse[3], false);
  int bar = 2;
  // Four sections of eight bars: a verse without drums or strings, a verse with both, the
  // clarinet's middle part, and a last verse with the flute an octave up. They start at bars 2,
  // 10, 18 and 26, so the piece is 34 bars long.
  for (int section = 0; section < 4; ++section) {
    const bool middleSection = section == 2;
    for (int i = 0; i < 8; ++i) {
      const Harmony& chord = middleSection ? middle[i] : verse[i % 4];
      accompany(bar + i, chord, section > 0);
      if (section > 0) groove(bar + i, section == 3 ? 84 : 72);
      if (section >= 1) w.HeldChord(strings, bar + i, 1, chord, -1, section == 3 ? 72 : 60);
    }
    if (middleSection) {
      w.Tune(clarinet, bar, kMiddleTune, 0, 86);
    } else {
      w.Tune(flute, bar, kVerseTune, section == 3 ? 1 : 0, section == 0 ? 80 : 90);
    }
    bar += 8;
  }
  return w.Finish();
}

// The splash: a brass fanfare in C over strings, timpani and a cymbal.
Score Compositions::IntroJingle() {
  ScoreWriter w(TrackNamed("IntroJingle"), 60, ScoreWriter::kMajor, 0x1157);
  const int trumpet = w.AddPart("trumpet", 0, gm::kTrumpet, 110, 64, 60);
  const int brass = w.AddPart("brass", 1, gm::kBrass, 96, 50, 60);
  const int strings = w.AddPart("strings", 2, gm::kStrings, 84, 80, 70);
  const int timpani = w.AddPart("timpani", 3, gm::kTimpani, 110, 64, 50);
  const int cymbals = w.AddPart("cymbals", 9, gm::kOrchestraKit, 100, 64, 60);
  w.Tune(trumpet, 0, "555.8---7-8-9-8- | +3---------------", 0, 104);
  // The arguments are step, length, key and velocity. Two brass pairs fill steps 0 to 7, then the
  // C major chord lands on step 16, the start of the second bar, together with the trumpet's high
  // note and the cymbal.
  w.Note(brass, 0, 3, 55, 96);
  w.Note(brass, 0, 3, 60, 96);
  w.Note(brass, 3, 5, 57, 96);
  w.Note(brass, 3, 5, 65, 96);
  for (int key : {48, 55, 60, 64, 67}) w.Note(brass, 16, 8, key, 104);
  for (int key : {48, 55, 64, 72}) w.Note(strings, 8, 16, key, 88);
  for (int step = 8; step < 16; ++step) w.Note(timpani, step, 1, 43, 60 + 5 * (step - 8));
  w.Note(timpani, 16, 4, 36, 120);
  w.Drums(cymbals, 1, 49, "x...............", 110);
  return w.Finish();
}

// The game-over sting: the brass falls to a low A minor chord over a timpani roll.
Score Compositions::GameOverSting() {
  ScoreWriter w(TrackNamed("GameOverSting"), 57, ScoreWriter::kMinor, 0x5716);
  const int horns = w.AddPart("horns", 0, gm::kFrenchHorn, 110, 56, 70);
  const int trombone = w.AddPart("brass", 1, gm::kBrass, 92, 72, 70);
  const int strings = w.AddPart("strings", 2, gm::kStrings, 96, 64, 80);
  const int timpani = w.AddPart("timpani", 3, gm::kTimpani, 110, 64, 50);
  w.Tune(horns, 0, "5---4---3-2-1--- | --------........", 0, 100);
  // The horns' closing note starts on step 12. The chord enters there too, just as the two opening
  // string notes run out and the roll, which climbs from 50 to 94, reaches its final stroke.
  for (int key : {45, 52, 57, 60}) w.Note(strings, 12, 12, key, 96);
  for (int key : {45, 48, 52}) w.Note(trombone, 12, 10, key, 100);
  w.Note(strings, 0, 12, 64, 80);
  w.Note(strings, 0, 12, 57, 80);
  for (int step = 0; step < 12; ++step) w.Note(timpani, step, 1, 45, 50 + 4 * step);
  w.Note(timpani, 12, 6, 45, 122);
  return w.Finish();
}

// Names are compared exactly. An unknown one gives nothing, but a listed one whose track is
// missing throws from TrackNamed, so a new piece needs a line here as well as a table entry.
std::optional<Score> Compositions::For(std::string_view name) {
  if (name == "IntroJingle") return IntroJingle();
  if (name == "MenuMusic") return MenuMusic();
  if (name == "RunMusicA") return RunMusicA();
  if (name == "RunMusicB") return RunMusicB();
  if (name == "RunMusicC") return RunMusicC();
  if (name == "GameOverSting") return GameOverSting();
  return std::nullopt;
}

// A name without a line of its own gets 0.16 rather than an error, so a new piece that should be
// quieter has to be added here.
float Compositions::LoudnessOf(std::string_view name) {
  // The pursuit drives hardest; the menu sits back; the short pieces are heard once, alone. The
  // slap bass's attacks overshoot in the compressed file: the funk track sits a little lower.
  if (name == "MenuMusic") return 0.12f;
  // About 1.5 dB under the other two run tracks: 20 * log10(0.135 / 0.16).
  if (name == "RunMusicC") return 0.135f;
  if (name == "IntroJingle" || name == "GameOverSting") return 0.14f;
  return 0.16f;
}

}  // namespace ravelmoor
