#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "audio/MusicController.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/input/Input.h"
#include "tests/support/GameRunFixture.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The controller alone, with the sources the menu needs, for a scene named "MainMenu".
constexpr std::string_view kMenuScene = R"({ "objects": [
  { "name": "Music", "components": [ { "type": "MusicController", "masterMusicVolume": 0.6,
      "mainMenuMusic": "Music/Menu", "gameMusic": "Music/Run", "policeSiren": "Music/Siren",
      "gameMusics": ["RunMusicA", "RunMusicB"] } ],
    "children": [
      { "name": "Menu", "components": [ { "type": "AudioSource", "clip": "MenuMusic", "loop": true } ] },
      { "name": "Run", "components": [ { "type": "AudioSource", "clip": "RunMusicA", "loop": true } ] },
      { "name": "Siren", "components": [ { "type": "AudioSource", "clip": "SirenWail", "loop": true } ] } ] }
] })";

// The device's records about one source, one line each: what it was told, the clip and the volume.
std::vector<std::string> Shown(const SilentAudioDevice& device, const AudioSource* source) {
  static const char* const kKinds[] = {"Start", "Change", "Stop"};
  std::vector<std::string> shown;
  for (const AudioRecord& record : device.RecordsOf(source)) {
    std::ostringstream line;
    line << kKinds[static_cast<int>(record.kind)] << " " << record.clip << (record.restart ? " restart" : "")
         << " volume=" << record.settings.volume;
    shown.push_back(line.str());
  }
  return shown;
}

class MusicControllerTest : public GameRunFixture {
 protected:
  MusicController& Music() { return *MusicController::Instance.Get(); }
  SilentAudioDevice& Device() { return *GetEngine().GetAudio().Recorder(); }
  std::vector<std::string> Heard(const Ref<AudioSource>& source) { return Shown(Device(), source.Get()); }
  float SirenVolume() { return Music().policeSiren->volume; }
};

TEST_F(MusicControllerTest, TheMainMenuPlaysOnlyTheMenuMusicAtTheMusicVolume) {
  ASSERT_TRUE(LoadScene(kMenuScene, "MainMenu"));
  RunFrames(1);
  EXPECT_THAT(Heard(Music().mainMenuMusic), ElementsAre("Start MenuMusic volume=0.6"));
  EXPECT_THAT(Heard(Music().gameMusic), IsEmpty());
  EXPECT_THAT(Heard(Music().policeSiren), IsEmpty());
  EXPECT_EQ(InfoCount("MainMenu Hai"), 1);
  EXPECT_THAT(errors, IsEmpty()) << "every clip the scene names is known";
}

// The menu music carries on into the garage, which does not set the music; a run stops it, and
// the menu starts it afresh and silences the run.
TEST_F(MusicControllerTest, TheMenuMusicCarriesOnIntoTheGarageAndTheMenuSilencesTheRun) {
  ASSERT_TRUE(LoadScene(kMenuScene, "MainMenu"));
  RunFrames(2);
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "BackButton" } ] })", "Garage"));
  RunFrames(30);
  EXPECT_THAT(Heard(Music().mainMenuMusic), ElementsAre("Start MenuMusic volume=0.6"));
  EXPECT_TRUE(Music().mainMenuMusic->IsPlaying());
  EXPECT_THAT(Heard(Music().gameMusic), IsEmpty());

  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Road" } ] })", "GameScene"));
  Music().SettingMusic();
  Music().StartSirenRoutine();
  RunFrames(2);
  EXPECT_FALSE(Music().mainMenuMusic->IsPlaying());
  EXPECT_TRUE(Music().gameMusic->IsPlaying());
  EXPECT_TRUE(Music().policeSiren->IsPlaying());

  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Menu" } ] })", "MainMenu"));
  Music().SettingMusic();
  RunFrames(1);
  EXPECT_EQ(Heard(Music().mainMenuMusic).back(), "Start MenuMusic volume=0.6");
  EXPECT_FALSE(Music().gameMusic->IsPlaying());
  EXPECT_FALSE(Music().policeSiren->IsPlaying()) << "the menu stops a siren that was still audible";
  EXPECT_EQ(InfoCount("MainMenu Hai"), 2);
  EXPECT_EQ(InfoCount("Ye Scene GameScene"), 1);
}

struct SavedTrackCase {
  int selectedGameMusic;
  const char* clip;
  int trackAfterStart;  // a saved index outside the list is taken modulo the list
  int warnings;
};

void PrintTo(const SavedTrackCase& c, std::ostream* out) { *out << "track " << c.selectedGameMusic << " " << c.clip; }

class SavedTrackTest : public MusicControllerTest, public ::testing::WithParamInterface<SavedTrackCase> {};

// The controller readies the saved track without playing it; the run's own start plays it.
TEST_P(SavedTrackTest, ARunStartsTheSavedTrackAndTheSirenAndSilencesTheMenu) {
  LoadRun();
  Game().selectedGameMusic = GetParam().selectedGameMusic;
  Music().masterMusicVolume = 0.7f;
  RunFrames(1);
  const std::vector<std::string> run = Heard(Music().gameMusic);
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.back(), std::string("Start ") + GetParam().clip + " restart volume=0.7")
      << "track " << GetParam().selectedGameMusic;
  EXPECT_THAT(Heard(Music().policeSiren), ElementsAre("Start SirenWail volume=1"));
  EXPECT_THAT(Heard(Music().mainMenuMusic), IsEmpty());
  EXPECT_EQ(Game().selectedGameMusic, GetParam().trackAfterStart);
  EXPECT_EQ(static_cast<int>(warnings.size()), GetParam().warnings) << (warnings.empty() ? "" : warnings.back());
  EXPECT_THAT(errors, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tracks, SavedTrackTest,
                         ::testing::Values(SavedTrackCase{0, "RunMusicA", 0, 0}, SavedTrackCase{1, "RunMusicB", 1, 0},
                                           SavedTrackCase{2, "RunMusicA", 0, 1}, SavedTrackCase{5, "RunMusicB", 1, 1},
                                           SavedTrackCase{-1, "RunMusicB", 1, 1}));

// Every button click sounds, through the interface's one click handler; a copy of the controller
// that a later scene brings, and destroys, leaves the handler alone.
TEST_F(MusicControllerTest, EveryButtonClickPlaysTheClickSound) {
  constexpr std::string_view kMenuWithButton = R"({ "objects": [
    { "name": "Music", "components": [ { "type": "MusicController", "mainMenuMusic": "Music/Menu",
        "gameMusic": "Music/Run", "policeSiren": "Music/Siren", "buttonClick": "Music/Click" } ],
      "children": [
        { "name": "Menu", "components": [ { "type": "AudioSource", "clip": "MenuMusic", "loop": true } ] },
        { "name": "Run", "components": [ { "type": "AudioSource", "clip": "RunMusicA", "loop": true } ] },
        { "name": "Siren", "components": [ { "type": "AudioSource", "clip": "SirenWail", "loop": true } ] },
        { "name": "Click", "components": [ { "type": "AudioSource", "clip": "ButtonClick" } ] } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Go", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ] } ] }
  ] })";
  ASSERT_TRUE(LoadScene(kMenuWithButton, "MainMenu"));
  RunFrames(1);
  const Ref<AudioSource> click = Music().buttonClick;
  ASSERT_TRUE(click);
  for (int load = 0; load < 2; ++load) {
    Device().ClearRecords();
    GetEngine().GetInput().PointerDown(820, 370);
    RunFrames(1);
    GetEngine().GetInput().PointerUp();
    RunFrames(1);
    EXPECT_THAT(Heard(click), ElementsAre(::testing::StartsWith("Start ButtonClick"))) << "after load " << load;
    ASSERT_TRUE(LoadScene(kMenuWithButton, "MainMenu"));
    RunFrames(1);
    ASSERT_EQ(Music().buttonClick, click) << "the first controller stays";
  }
}

TEST_F(MusicControllerTest, TheNextSongControlPlaysTheChosenTrackFromItsBeginning) {
  LoadRun();
  RunFrames(2);
  Device().ClearRecords();
  Music().SwitchGameMusic(1, true);
  RunFrames(1);
  EXPECT_THAT(Heard(Music().gameMusic), ElementsAre("Start RunMusicB restart volume=1"));

  Music().SwitchGameMusic(2, true);
  RunFrames(1);
  EXPECT_EQ(Music().gameMusic->clip, "RunMusicA") << "a track past the list is taken modulo the list";
  EXPECT_EQ(warnings.size(), 1u);
}

// About 12 s from full to half at 60 frames a second; the fade after the death takes the siren
// to silence and leaves it playing.
TEST_F(MusicControllerTest, TheSirenEasesToHalfThenFadesOutAfterTheDeathWithoutStopping) {
  LoadRun();
  Music().masterSFXVolume = 0.8f;
  const double frame = 1.0 / 60;
  RunSeconds(6, frame);
  EXPECT_GT(SirenVolume(), 0.4f);
  EXPECT_LT(SirenVolume(), 0.8f);
  RunSeconds(8, frame);
  EXPECT_EQ(SirenVolume(), 0.4f) << "the rest is exactly half, not the last step below it";
  EXPECT_FLOAT_EQ(Device().RecordsOf(Music().policeSiren.Get()).back().settings.volume, 0.4f)
      << "the device hears the resting volume";

  Game().dead = true;
  RunSeconds(4, frame);
  EXPECT_EQ(SirenVolume(), 0) << "silence is 0, not the last step below it";
  EXPECT_EQ(Device().RecordsOf(Music().policeSiren.Get()).back().settings.volume, 0);
  EXPECT_TRUE(Music().policeSiren->IsPlaying());
  EXPECT_EQ(Device().RecordsOf(Music().policeSiren.Get()).back().kind, AudioRecord::Kind::Change);
  EXPECT_TRUE(Music().gameMusic->IsPlaying()) << "only the siren fades";
}

// Dead before the siren's first check: the routine ends without a step of its own, and every
// change after that is one fade step of a whole frame time, from full volume down to exactly 0.
TEST_F(MusicControllerTest, ADeathInTheFirstSecondFadesTheSirenFromFullVolume) {
  LoadRun();
  Music().masterSFXVolume = 0.8f;
  const double frame = 1.0 / 60;
  RunSeconds(0.5, frame);
  Game().dead = true;
  std::vector<float> volumes{SirenVolume()};
  for (int step = 0; step < 60 * 6; ++step) {
    RunFrames(1, frame);
    if (SirenVolume() != volumes.back()) volumes.push_back(SirenVolume());
  }
  EXPECT_EQ(volumes.front(), 0.8f);
  EXPECT_EQ(volumes.back(), 0);
  for (std::size_t i = 1; i + 1 < volumes.size(); ++i) {
    EXPECT_NEAR(volumes[i - 1] - volumes[i], frame, 1e-5) << "change " << i;
  }
  EXPECT_LE(volumes[volumes.size() - 2], frame + 1e-5) << "the last step ends at silence, not below it";
  // 0.8 in steps of 1/60: 48, or 49 when the float sum stops just above 0.
  EXPECT_GE(volumes.size() - 1, 48u);
  EXPECT_LE(volumes.size() - 1, 49u);
  EXPECT_TRUE(Music().policeSiren->IsPlaying());
}

}  // namespace
}  // namespace ravelmoor::testing
