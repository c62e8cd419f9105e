/*
 * Checks what AudioSource and AudioListener components tell the audio device, using a silent
 * device that records each start, change and stop. Play only makes a request; the audio step at
 * the end of the frame turns it into a voice, so tests call Play, run a frame and then compare the
 * records as text. Stopping, by contrast, takes effect at once. The fixtures hand the engine a
 * table of clips first, either the game's or a small one defined here, since a source can play
 * only clips from that table.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A siren on a car that stands at (10, 0, 5) inside a moved parent, a coin sound, and the ears.
constexpr std::string_view kScene = R"({ "objects": [
  { "name": "Street", "position": [10, 0, 0], "children": [
    { "name": "Car", "position": [0, 0, 5], "components": [
      { "type": "AudioSource", "clip": "SirenWail", "loop": true, "spatialBlend": 1, "volume": 0.8 } ] } ] },
  { "name": "Music", "components": [ { "type": "AudioSource", "clip": "Coin" } ] },
  { "name": "Ears", "position": [1, 2, 3], "components": [ { "type": "AudioListener" } ] }
] })";

// One record per line with everything it holds, so a failure shows what was played.
std::string Shown(const AudioRecord& record) {
  // Indexed by the record's kind, so the names must stand in the order of that enum's values.
  static const char* const kKinds[] = {"Start", "Change", "Stop"};
  const VoiceSettings& s = record.settings;
  std::ostringstream text;
  // Flags appear only when set: a line without "muted", "loop" or "restart" says that the flag is
  // false. Expected strings elsewhere depend on this exact wording and order.
  text << kKinds[static_cast<int>(record.kind)] << " " << record.clip << (record.restart ? " restart" : "")
       << (s.muted ? " muted" : "") << " volume=" << s.volume << " pitch=" << s.pitch << (s.loop ? " loop" : "")
       << " blend=" << s.spatialBlend << " at=(" << s.position.x << "," << s.position.y << "," << s.position.z << ")";
  return text.str();
}

class AudioSourceTest : public EngineFixture {
 protected:
  void SetUp() override {
    // Clips are looked up by name in this table, so it is handed over before any source of the
    // scene can play.
    GetEngine().GetAudio().UseClips(GameSounds::Clips());
    ASSERT_TRUE(LoadScene(kScene));
  }

  AudioSource& SourceOn(std::string_view path) { return *Find(path).GetComponent<AudioSource>(); }
  SilentAudioDevice& Recorder() { return *GetEngine().GetAudio().Recorder(); }
  // What the device was told about `source` since the last call.
  std::vector<std::string> TakeRecords(const AudioSource& source) {
    std::vector<std::string> shown;
    // Clearing drops the records of all sources, not just this one's, so a test that follows two
    // sources must not take one's records while it still needs the other's.
    for (const AudioRecord& record : Recorder().RecordsOf(&source)) shown.push_back(Shown(record));
    Recorder().ClearRecords();
    return shown;
  }
};

TEST_F(AudioSourceTest, PlayStartsTheClipAtTheEndOfTheFrameWithTheSettingsOfThen) {
  AudioSource& siren = SourceOn("Street/Car");
  siren.Play();
  siren.volume = 0.5f;  // set after Play in the same frame, as a siren routine does
  EXPECT_TRUE(siren.IsPlaying());
  // Nothing reaches the device before the frame ends, although IsPlaying already answers true for
  // the request.
  EXPECT_THAT(TakeRecords(siren), IsEmpty());

  RunFrames(1);
  // The volume is the 0.5 set after Play, not the scene's 0.8, and the position is in world space:
  // the street's (10, 0, 0) plus the car's (0, 0, 5).
  EXPECT_THAT(TakeRecords(siren), ElementsAre("Start SirenWail volume=0.5 pitch=1 loop blend=1 at=(10,0,5)"));
}

// Audio is the frame's last step, after the end-of-frame destructions.
TEST_F(AudioSourceTest, ASourcePlayedAndDestroyedInOneFrameIsNeverHeard) {
  AudioSource& coin = SourceOn("Music");
  coin.Play();
  GetWorld().Destroy(Find("Music"));
  EXPECT_TRUE(coin.IsPlaying()) << "a destroyed object runs until the end of the frame";
  RunFrames(1);
  // All records are looked at, not just the coin's, because `coin` refers to a destroyed object by
  // now.
  EXPECT_THAT(Recorder().Records(), IsEmpty());
  EXPECT_EQ(GetEngine().GetAudio().VoicesInUse(), 0);
}

TEST_F(AudioSourceTest, PlayingAPlayingSourceRestartsIt) {
  AudioSource& coin = SourceOn("Music");
  coin.Play();
  RunFrames(1);
  coin.Play();
  RunFrames(1);
  // The second start carries the restart flag and takes over the voice already held, so no Stop
  // comes between and one voice stays in use.
  EXPECT_THAT(TakeRecords(coin), ElementsAre("Start Coin volume=1 pitch=1 blend=0 at=(0,0,0)",
                                             "Start Coin restart volume=1 pitch=1 blend=0 at=(0,0,0)"));
  EXPECT_EQ(GetEngine().GetAudio().VoicesInUse(), 1);
}

TEST_F(AudioSourceTest, StopSilencesAtOnceAndFreesTheVoice) {
  AudioSource& siren = SourceOn("Street/Car");
  siren.Play();
  RunFrames(1);
  siren.Stop();
  EXPECT_FALSE(siren.IsPlaying());
  // Checked before the next frame: the voice is given back inside Stop, not in the audio step.
  EXPECT_EQ(GetEngine().GetAudio().VoicesInUse(), 0);
  RunFrames(1);
  const std::vector<std::string> records = TakeRecords(siren);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_THAT(records[1], HasSubstr("Stop SirenWail"));

  siren.Stop();  // stopping a stopped source tells the device nothing
  RunFrames(1);
  EXPECT_THAT(TakeRecords(siren), IsEmpty());
}

TEST_F(AudioSourceTest, SettingsChangedWhilePlayingReachTheDeviceOncePerChange) {
  AudioSource& siren = SourceOn("Street/Car");
  siren.Play();
  RunFrames(1);
  // Drops the Start record, so that only changes are compared below.
  TakeRecords(siren);

  siren.mute = true;
  // Two frames pass but one Change is expected, as unchanged settings are not sent again.
  RunFrames(2);
  // Unmuting and the new pitch fall in one frame and arrive as one record. The volume returns to
  // 0.8, so muting sends 0 without touching the source's own volume.
  siren.mute = false;
  siren.pitch = 2.5f;
  RunFrames(1);
  siren.volume = 0.25f;
  // Moving the parent moves the car, from (10, 0, 5) to (0, 0, 5), and the siren must follow
  // although its own object was not touched.
  Find("Street").GetTransform().SetPosition(Vector3(0, 0, 0));
  RunFrames(1);
  EXPECT_THAT(TakeRecords(siren), ElementsAre("Change SirenWail muted volume=0 pitch=1 loop blend=1 at=(10,0,5)",
                                              "Change SirenWail volume=0.8 pitch=2.5 loop blend=1 at=(10,0,5)",
                                              "Change SirenWail volume=0.25 pitch=2.5 loop blend=1 at=(0,0,5)"));
  EXPECT_TRUE(siren.IsPlaying()) << "a muted source keeps playing";
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsAfterItsLengthAtItsPitchAndALoopGoesOn) {
  struct Case {
    float pitch;
    bool loop;
    double secondsPlayed;  // the coin lasts 0.45 s
    bool stillPlaying;
  };
  // Pitch shortens a clip: at pitch 2 the coin lasts 0.45 / 2 = 0.225 s, so it still sounds at
  // 0.20 s and has ended by 0.26 s. The looping case runs 3 s, more than six passes.
  const Case cases[] = {
      {1, false, 0.40, true},  {1, false, 0.50, false}, {2, false, 0.20, true},
      {2, false, 0.26, false}, {1, true, 3.00, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch) + (c.loop ? " looping" : "") + " after " +
                 std::to_string(c.secondsPlayed) + " s");
    AudioSource& coin = SourceOn("Music");
    coin.pitch = c.pitch;
    coin.loop = c.loop;
    coin.Play();
    RunFrames(1);  // starts at the end of this frame
    // Steps of 0.01 s are finer than the gap between each checked time and the clip's end, so a
    // step's rounding cannot change the answer.
    RunSeconds(c.secondsPlayed, 0.01);
    EXPECT_EQ(coin.IsPlaying(), c.stillPlaying);
    EXPECT_EQ(GetEngine().GetAudio().VoicesInUse(), c.stillPlaying ? 1 : 0);
    // The same source serves every case; without this the loop, or a coin still sounding, would
    // turn the next Play into a restart.
    coin.Stop();
  }
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStopsItsSound) {
  AudioSource& siren = SourceOn("Street/Car");
  siren.Play();
  RunFrames(1);
  // The parent is switched off, not the car, so the stop must reach sources further down the tree,
  // and at once.
  Find("Street").SetActive(false);
  EXPECT_FALSE(siren.IsPlaying());
  RunFrames(1);
  EXPECT_THAT(TakeRecords(siren).back(), HasSubstr("Stop SirenWail"));

  AudioSource& coin = SourceOn("Music");
  coin.loop = true;
  coin.Play();
  RunFrames(1);
  const AudioSource* gone = &coin;
  GetWorld().Destroy(Find("Music"));
  RunFrames(1);
  // The removal at the end of the frame must hand the voice back, even though the looping sound
  // would never end by itself.
  EXPECT_EQ(GetEngine().GetAudio().VoicesInUse(), 0);
  EXPECT_THAT(TakeRecords(*gone).back(), HasSubstr("Stop Coin"));
}

TEST_F(AudioSourceTest, ASourceThatIsNotRunningDoesNotPlay) {
  AudioSource& siren = SourceOn("Street/Car");
  Find("Street").SetActive(false);
  // A source can be kept from running in two ways, by an inactive parent here and by its own
  // disabled component below. Neither Play is remembered for later, and together they log a single
  // warning.
  siren.Play();
  Find("Street").SetActive(true);
  siren.SetEnabled(false);
  siren.Play();
  RunFrames(1);
  EXPECT_FALSE(siren.IsPlaying());
  EXPECT_EQ(GetEngine().GetAudio().VoicesInUse(), 0);
  EXPECT_THAT(TakeRecords(siren), IsEmpty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("AudioSource on \"Street/Car\" cannot play while it is disabled"));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceStartsRunning) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Radio", "components": [ { "type": "AudioSource", "clip": "MenuMusic", "playOnAwake": true } ] } ] })"));
  AudioSource& radio = SourceOn("Radio");
  RunFrames(1);
  EXPECT_TRUE(radio.IsPlaying());
  Find("Radio").SetActive(false);
  Find("Radio").SetActive(true);
  RunFrames(1);
  const std::vector<std::string> records = TakeRecords(radio);
  // Switching off and on within one frame still gives a Stop and a fresh Start, so the sound
  // begins anew instead of carrying on.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_THAT(records[0], HasSubstr("Start MenuMusic"));
  EXPECT_THAT(records[1], HasSubstr("Stop MenuMusic"));
  EXPECT_THAT(records[2], HasSubstr("Start MenuMusic"));
}

TEST_F(AudioSourceTest, AnUnknownOrMissingClipLogsOnceAndStaysSilent) {
  struct Case {
    std::string clip;
    std::string expectedInError;
  };
  const Case cases[] = {
      {"SirenWial",
       "AudioSource on \"Music\" names the unknown clip \"SirenWial\" and stays silent; set \"clip\" to "
       "one of EngineLoop, TyreSkid, SirenWail"},
      {"", "AudioSource on \"Music\" has no clip and stays silent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("clip '" + c.clip + "'");
    // Each case loads the scene afresh, since an error is logged once per source and a reused one
    // might stay quiet. Errors from before the case are then cleared, so the count below is this
    // case's own.
    ASSERT_TRUE(LoadScene(kScene));
    errors.clear();
    AudioSource& music = SourceOn("Music");
    music.clip = c.clip;
    // Played twice, yet one error is expected.
    music.Play();
    music.Play();
    RunFrames(1);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_THAT(TakeRecords(music), IsEmpty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(c.expectedInError));
  }
}

TEST_F(AudioSourceTest, TheListenerFollowsItsObjectAndOnlyOneIsUsed) {
  RunFrames(1);
  EXPECT_EQ(Recorder().ListenerPosition(), Vector3(1, 2, 3));
  // The turn is 90 degrees about the y axis, which takes the forward direction from +z to +x.
  Find("Ears").GetTransform().SetPositionAndRotation(Vector3(4, 0, -2), Quaternion::Euler(Vector3(0, 90, 0)));
  RunFrames(1);
  EXPECT_EQ(Recorder().ListenerPosition(), Vector3(4, 0, -2));
  const Vector3 facing = Recorder().ListenerForward();
  EXPECT_NEAR(facing.x, 1, 1e-5) << "a quarter turn to the right faces +x";
  EXPECT_NEAR(facing.z, 0, 1e-5);

  // Three listeners test two rules: the first is disabled and passed over, and of the two enabled
  // ones the earlier in the scene wins.
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Camera", "position": [9, 9, 9], "components": [ { "type": "AudioListener", "enabled": false } ] },
    { "name": "Follower", "position": [5, 0, 0], "components": [ { "type": "AudioListener" } ] },
    { "name": "Second", "position": [7, 0, 0], "components": [ { "type": "AudioListener" } ] } ] })"));
  // A second frame gives the warning about two listeners a chance to repeat, which it must not.
  RunFrames(2);
  EXPECT_EQ(Recorder().ListenerPosition(), Vector3(5, 0, 0)) << "the first enabled listener is used";
  EXPECT_EQ(warnings.size(), 1u) << "two enabled listeners are reported once";
}

TEST_F(AudioSourceTest, ContentMayBindATapToPlay) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Horn", "components": [ { "type": "AudioSource", "clip": "ButtonClick" } ] } ] })"));
  AudioSource& horn = SourceOn("Horn");
  // The method is found by its name through the type's description, the way a binding in content
  // names it, so Play must be registered there as well as declared.
  ASSERT_NE(horn.Type().FindMethod("Play"), nullptr);
  horn.Type().FindMethod("Play")->call(horn);
  RunFrames(1);
  EXPECT_THAT(TakeRecords(horn), ElementsAre("Start ButtonClick volume=1 pitch=1 blend=0 at=(0,0,0)"));
}

// A small table of the test's own: an effect, a loop and a piece of music that would stream from
// Tune.ogg on the speakers (the silent device never opens it).
ClipSamples Beep() {
  ClipSamples beep;
  // A tenth of a second of samples, in step with the 0.1 s that the table below gives for this
  // clip.
  beep.samples.assign(static_cast<std::size_t>(0.1 * ClipLibrary::kSampleRate), 0.5f);
  return beep;
}
ClipSamples Hum() {
  ClipSamples hum;
  // As many samples as the sample rate make one second, again the length given in the table.
  hum.samples.assign(ClipLibrary::kSampleRate, 0.25f);
  return hum;
}
constexpr MusicTrack kTune{"Tune", 64 * 64, 16, 64, 0};
// Each row has either a function that makes the samples or a music track, and leaves the other
// null. Tune's length is worked out from its track, so the two cannot disagree.
const ClipInfo kOwnClips[] = {
    {"Beep", 0.1, false, &Beep, nullptr},
    {"Hum", 1.0, true, &Hum, nullptr},
    {"Tune", kTune.Seconds(), true, nullptr, &kTune},
};

// The engine names no sounds of its own: it knows the clips it was handed, and only those.
class AudioOwnClipsTest : public EngineFixture {
 protected:
  // The name is pasted into the JSON as it is, so it must hold no quotes or backslashes. Errors
  // are cleared after loading, which leaves only those that playing causes.
  AudioSource& SourceNaming(const std::string& clip) {
    const std::string scene = R"({ "objects": [ { "name": "Box", "components": [
      { "type": "AudioSource", "clip": ")" +
                              clip + R"(" } ] } ] })";
    EXPECT_TRUE(LoadScene(scene));
    errors.clear();
    return *Find("Box").GetComponent<AudioSource>();
  }
  SilentAudioDevice& Recorder() { return *GetEngine().GetAudio().Recorder(); }
};

TEST_F(AudioOwnClipsTest, AnEngineGivenATableFindsItsClipsAndRefusesTheGamesNames) {
  GetEngine().GetAudio().UseClips(kOwnClips);
  const ClipLibrary& clips = GetEngine().GetAudio().Clips();
  EXPECT_EQ(clips.Count(), 3);
  EXPECT_EQ(clips.Names(), "Beep, Hum, Tune");

  struct Case {
    std::string clip;
    double secondsPlayed;
    bool stillPlaying;  // false with no error: it played to its end; with an error: it never played
    std::string expectedError;
  };
  // The times lie on both sides of each clip's length: Beep lasts 0.1 s and is checked at 0.06 and
  // 0.14, Hum goes through three passes of 1 s, and Tune stops 0.05 s short of its end. The game's
  // clip names must fail here, an effect and a piece of music alike.
  const Case cases[] = {
      {"Beep", 0.06, true, ""},
      {"Beep", 0.14, false, ""},
      {"Hum", 3.0, true, ""},
      {"Tune", kTune.Seconds() - 0.05, true, ""},
      {"SirenWail", 0.1, false,
       "AudioSource on \"Box\" names the unknown clip \"SirenWail\" and stays silent; set \"clip\" to one of "
       "Beep, Hum, Tune"},
      {"RunMusicA", 0.1, false, "names the unknown clip \"RunMusicA\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip + " after " + std::to_string(c.secondsPlayed) + " s");
    AudioSource& source = SourceNaming(c.clip);
    // Whether a sound repeats is set on the source here; Tune is marked as looping in the table
    // but is played once.
    source.loop = c.clip == "Hum";
    // Cleared before Play, so the first record found below is this case's start.
    Recorder().ClearRecords();
    source.Play();
    RunFrames(1);
    RunSeconds(c.secondsPlayed, 0.01);
    EXPECT_EQ(source.IsPlaying(), c.stillPlaying);
    // An empty expected error marks a clip that must have played, which also tells a Beep that
    // ended from a sound that never began.
    if (c.expectedError.empty()) {
      EXPECT_THAT(errors, IsEmpty());
      ASSERT_FALSE(Recorder().RecordsOf(&source).empty());
      EXPECT_EQ(Recorder().RecordsOf(&source)[0].clip, c.clip);
    } else {
      EXPECT_THAT(Recorder().RecordsOf(&source), IsEmpty());
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_THAT(errors[0], HasSubstr(c.expectedError));
    }
  }
}

TEST_F(AudioOwnClipsTest, AnEngineGivenNoClipsLoadsContentAndSaysWhyASourceIsSilent) {
  // No test table is handed over here, so the library is empty, and the scene must still load.
  EXPECT_EQ(GetEngine().GetAudio().Clips().Count(), 0);
  AudioSource& source = SourceNaming("Coin");
  source.Play();
  RunFrames(1);
  EXPECT_FALSE(source.IsPlaying());
  ASSERT_EQ(errors.size(), 1u);
  // The whole message is compared: with no clips to choose from, it gives the reason instead of a
  // list of names.
  EXPECT_EQ(errors[0],
            "AudioSource on \"Box\" names the unknown clip \"Coin\" and stays silent; the audio system was given no "
            "clips");
}

}  // namespace
}  // namespace ravelmoor::testing
