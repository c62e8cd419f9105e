/*
 * Checks how channel volumes and ducking change what the audio device is told, and how the volumes
 * are stepped, saved and loaded again. The tests set the mixer directly or through the settings
 * component, run frames so that the audio system passes the result on, and read the last volume
 * recorded for a source. That volume is the source's own volume times its channel's, and for music
 * times the duck level as well. Preferences carry the volumes from one engine to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "audio/AudioMixerSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/host/Preferences.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// Music, a blast that ducks it, an interface click and an effect, and the settings' controls.
constexpr std::string_view kScene = R"({ "objects": [
  { "name": "Music", "components": [ { "type": "AudioSource", "clip": "MenuMusic", "loop": true, "volume": 0.8,
      "channel": "Music" } ] },
  { "name": "Blast", "components": [ { "type": "AudioSource", "clip": "Blast", "ducksMusic": true } ] },
  { "name": "Click", "components": [ { "type": "AudioSource", "clip": "ButtonClick", "channel": "Interface" } ] },
  { "name": "Siren", "components": [ { "type": "AudioSource", "clip": "SirenWail", "loop": true, "volume": 0.5 } ] },
  { "name": "MusicLabel", "components": [ { "type": "Text" } ] },
  { "name": "Settings", "components": [ { "type": "AudioMixerSettings", "musicLabel": "MusicLabel" } ] }
] })";

class AudioMixerTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The scene names AudioMixerSettings, a type of the game and not of the platform, so it must
    // be registered before the scene is loaded.
    RegisterGameTypes(GetEngine());
    ASSERT_TRUE(LoadScene(kScene));
  }

  AudioSource& SourceOn(std::string_view path) { return *Find(path).GetComponent<AudioSource>(); }
  AudioMixerSettings& Settings() { return *Find("Settings").GetComponent<AudioMixerSettings>(); }
  AudioMixer& Mixer() { return GetEngine().GetAudio().Mixer(); }
  Preferences& Prefs() { return GetEngine().GetApp().GetPreferences(); }
  // The volume the device was last told for `source`.
  float HeardVolume(const AudioSource& source) {
    const std::vector<AudioRecord> records = GetEngine().GetAudio().Recorder()->RecordsOf(&source);
    // -1 means the device was never told of the source, which a volume of 0 could not be told
    // apart from.
    return records.empty() ? -1 : records.back().settings.volume;
  }
};

TEST_F(AudioMixerTest, EachChannelsVolumeScalesItsSourcesOnly) {
  AudioSource& music = SourceOn("Music");
  AudioSource& click = SourceOn("Click");
  AudioSource& siren = SourceOn("Siren");
  music.Play();
  click.Play();
  siren.Play();
  Mixer().SetVolume(AudioChannel::Music, 0.5f);
  Mixer().SetVolume(AudioChannel::Interface, 0.25f);
  RunFrames(1);
  // The source's own volume times the channel's: 0.8 * 0.5 for the music, 1 * 0.25 for the click.
  EXPECT_FLOAT_EQ(HeardVolume(music), 0.4f);
  EXPECT_FLOAT_EQ(HeardVolume(click), 0.25f);
  EXPECT_FLOAT_EQ(HeardVolume(siren), 0.5f) << "effects keep their own volume";

  // The siren names no channel in the scene, and a source without one belongs to Effects.
  Mixer().SetVolume(AudioChannel::Effects, 0);
  RunFrames(1);
  EXPECT_FLOAT_EQ(HeardVolume(siren), 0) << "a change of the mixer reaches a playing voice";
  EXPECT_TRUE(siren.IsPlaying()) << "a silenced channel plays on, so raising it resumes mid-sound";
}

TEST_F(AudioMixerTest, VolumesAreClampedAndNonsenseIsTheDefault) {
  // -1 and 7 are moved to the nearer end of the range 0 to 1. NaN compares false with every bound,
  // so it needs a rule of its own and becomes the default.
  struct Case {
    float asked, kept;
  } const cases[] = {{0.3f, 0.3f}, {-1, 0}, {7, 1}, {std::nanf(""), AudioMixer::kDefaultVolume}};
  for (const Case& c : cases) {
    Mixer().SetVolume(AudioChannel::Effects, c.asked);
    EXPECT_FLOAT_EQ(Mixer().Volume(AudioChannel::Effects), c.kept) << c.asked;
  }
}

TEST_F(AudioMixerTest, TheMusicSinksUnderTheBlastAndComesBackAfterIt) {
  AudioSource& music = SourceOn("Music");
  AudioSource& blast = SourceOn("Blast");
  music.Play();
  RunFrames(1);
  EXPECT_FLOAT_EQ(HeardVolume(music), 0.8f);

  blast.Play();
  RunFrames(10);  // 0.2 s: fully ducked well within the blast
  EXPECT_FLOAT_EQ(Mixer().MusicDuck(), AudioMixer::kDuckedLevel);
  EXPECT_FLOAT_EQ(HeardVolume(music), 0.8f * AudioMixer::kDuckedLevel);
  EXPECT_FLOAT_EQ(HeardVolume(blast), 1) << "the blast itself is not ducked";

  // Together with the 0.2 s above this is about 2.4 s after Play, a moment chosen between two
  // limits: the blast is over, but the music has not yet had time to return in full.
  RunFrames(static_cast<int>(2.2 / 0.02));  // the blast has ended
  EXPECT_FALSE(blast.IsPlaying());
  EXPECT_GT(Mixer().MusicDuck(), AudioMixer::kDuckedLevel) << "coming back";
  EXPECT_LT(Mixer().MusicDuck(), 1) << "slowly";
  // The cast drops a part of a frame, and the extra frame makes up for it, so the whole return
  // time has passed.
  RunFrames(static_cast<int>(AudioMixer::kReturnSeconds / 0.02) + 1);
  EXPECT_FLOAT_EQ(Mixer().MusicDuck(), 1);
  EXPECT_FLOAT_EQ(HeardVolume(music), 0.8f);
}

TEST_F(AudioMixerTest, TheSettingsStepEachChannelAndKeepItInThePreferences) {
  AudioMixerSettings& settings = Settings();
  // The label is filled in while frames run, so one must pass before its text is read.
  RunFrames(1);
  Text& label = *Find("MusicLabel").GetComponent<Text>();
  EXPECT_EQ(label.text, "100%");

  // A press is a step of 0.1, so two take the music from 1 to 0.8. The label must follow within
  // the press, as no frame runs before it is read.
  settings.MusicVolumeDown();
  settings.MusicVolumeDown();
  settings.EffectsVolumeDown();
  // Ten presses already reach silence. The two beyond that must not be stored up, or the single
  // press up below would not give 0.1.
  for (int press = 0; press < 12; ++press) settings.InterfaceVolumeDown();
  EXPECT_FLOAT_EQ(Mixer().Volume(AudioChannel::Music), 0.8f);
  EXPECT_FLOAT_EQ(Mixer().Volume(AudioChannel::Effects), 0.9f);
  EXPECT_FLOAT_EQ(Mixer().Volume(AudioChannel::Interface), 0) << "stops at silence";
  EXPECT_EQ(label.text, "80%");
  settings.InterfaceVolumeUp();
  EXPECT_FLOAT_EQ(Mixer().Volume(AudioChannel::Interface), 0.1f);

  // The next launch hears them as they were left.
  EngineConfig config;
  config.contentDir = RAVELMOOR_TEST_CONTENT_DIR;
  // The second engine gets the same data folder, and nothing here calls Save, so the settings must
  // have written each change to disk by themselves.
  config.dataDir = GetEngine().GetApp().DataFolder();
  Engine next(config);
  next.GetLog().SetStderrEnabled(false);
  // The channels were left at three different volumes, 0.8, 0.9 and 0.1, so a mixed-up preference
  // key would show.
  for (AudioChannel channel : kAudioChannels) {
    EXPECT_FLOAT_EQ(next.GetAudio().Mixer().Volume(channel), Mixer().Volume(channel))
        << AudioMixer::PreferenceKey(channel);
  }
}

TEST_F(AudioMixerTest, AnUnreadablePreferenceLeavesTheDefault) {
  // "loud" holds no number and "0.5x" only starts with one; a value counts only if the whole text
  // is a number. One bad entry does not spoil the others.
  Prefs().SetString("musicVolume", "loud");
  Prefs().SetString("effectsVolume", "0.5x");
  Prefs().SetString("interfaceVolume", "0.25");
  // A new mixer starts from the defaults, untouched by the engine's own, so what it holds after
  // Load comes from these preferences alone.
  AudioMixer mixer;
  mixer.Load(Prefs());
  EXPECT_FLOAT_EQ(mixer.Volume(AudioChannel::Music), AudioMixer::kDefaultVolume);
  EXPECT_FLOAT_EQ(mixer.Volume(AudioChannel::Effects), AudioMixer::kDefaultVolume);
  EXPECT_FLOAT_EQ(mixer.Volume(AudioChannel::Interface), 0.25f);
}

}  // namespace
}  // namespace ravelmoor::testing
