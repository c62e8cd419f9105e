/*
 * Checks how vehicles sound: the blend of two engine loops as the pitch rises, and the knock and
 * smash of a collision. The engine test sets the idle source's pitch and runs a frame so that both
 * sources' volumes and the high one's pitch follow. The impact tests either call Hit directly or
 * drive the body into the wall, then read the volumes or count the starts that the audio recorder
 * kept. Game types are registered before the scene is loaded, because the scene names them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "audio/EngineSoundLayers.h"
#include "audio/ImpactSound.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// An engine sound as the vehicles carry it, and a body that runs into a wall with its knock and
// smash.
constexpr std::string_view kScene = R"({ "objects": [
  { "name": "EngineSound", "components": [
      { "type": "AudioSource", "clip": "EngineLoop", "loop": true, "playOnAwake": true, "volume": 0.6 },
      { "type": "EngineSoundLayers", "idle": "EngineSound", "high": "EngineSound/EngineHigh",
        "minPitch": 0.7, "maxPitch": 2.2 } ],
    "children": [ { "name": "EngineHigh", "components": [
      { "type": "AudioSource", "clip": "EngineHigh", "loop": true, "playOnAwake": true, "volume": 0 } ] } ] },
  { "name": "Wall", "position": [0, 1, 20], "scale": [20, 2, 1], "components": [ { "type": "BoxCollider" } ] },
  { "name": "Car", "position": [0, 1, 0], "components": [
      { "type": "Rigidbody", "mass": 1200, "useGravity": false }, { "type": "BoxCollider", "size": [2, 1, 4] },
      { "type": "ImpactSound", "light": "Knock", "heavy": "Smash" } ] },
  { "name": "Knock", "components": [ { "type": "AudioSource", "clip": "CrashLight" } ] },
  { "name": "Smash", "components": [ { "type": "AudioSource", "clip": "CrashHeavy" } ] }
] })";

class VehicleSoundTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterGameTypes(GetEngine());
    ASSERT_TRUE(LoadScene(kScene));
  }
  AudioSource& SourceOn(std::string_view path) { return *Find(path).GetComponent<AudioSource>(); }
  // Matches records by the source's address and adds one for each Start record, so a sound that
  // has already ended still counts, unlike with IsPlaying.
  int Starts(const AudioSource& source) {
    int starts = 0;
    for (const AudioRecord& record : GetEngine().GetAudio().Recorder()->RecordsOf(&source)) {
      starts += record.kind == AudioRecord::Kind::Start;
    }
    return starts;
  }
};

TEST_F(VehicleSoundTest, TheEngineCrossesFromIdleToHighWithSpeedAtEqualPower) {
  AudioSource& idle = SourceOn("EngineSound");
  AudioSource& high = SourceOn("EngineSound/EngineHigh");
  struct Case {
    float pitch;  // as the vehicle sets it from its speed
    // Share of the total power, not of the volume: at 0.5 both sources play at 0.6 * sqrt(0.5) =
    // 0.424, and the squares 0.18 + 0.18 make the full 0.36.
    float highShare;
  } const cases[] = {{0.7f, 0}, {0.5f, 0}, {0.8f, 0}, {1.225f, 0.5f}, {2.2f, 1}, {3.0f, 1}};
  float previous = -1;
  for (const Case& c : cases) {
    idle.pitch = c.pitch;
    RunFrames(1);
    const float share = std::pow(high.volume / 0.6f, 2.0f);
    EXPECT_NEAR(share, c.highShare, 0.02) << "pitch " << c.pitch;
    EXPECT_NEAR(idle.volume * idle.volume + high.volume * high.volume, 0.36f, 1e-4) << "equal power at " << c.pitch;
    EXPECT_FLOAT_EQ(high.pitch, c.pitch * 0.3f) << "both layers fire at the same rate";
    // The first pitches are not in rising order and their shares are near zero, where tiny
    // differences mean nothing, so the check for a rising share starts above 0.8.
    if (c.pitch > 0.8f) {
      EXPECT_GE(share, previous);
    }
    previous = share;
  }
  idle.mute = true;
  RunFrames(1);
  EXPECT_TRUE(high.mute) << "paused with the idle layer";
}

TEST_F(VehicleSoundTest, AHitIsAsLoudAsItIsHard) {
  ImpactSound& impact = *Find("Car").GetComponent<ImpactSound>();
  AudioSource& knock = SourceOn("Knock");
  AudioSource& smash = SourceOn("Smash");
  EXPECT_EQ(impact.StrengthOf(1.0f), 0) << "a touch makes no sound";
  EXPECT_FLOAT_EQ(impact.StrengthOf(14), 1);
  EXPECT_FLOAT_EQ(impact.StrengthOf(40), 1);

  impact.Hit(0.2f);
  EXPECT_TRUE(knock.IsPlaying());
  EXPECT_FALSE(smash.IsPlaying()) << "a bump only knocks";
  // Copied, because the next hit changes the volume of the same source.
  const float softKnock = knock.volume;
  RunFrames(10);
  impact.Hit(0.9f);
  EXPECT_TRUE(smash.IsPlaying()) << "a crash smashes";
  EXPECT_GT(knock.volume, softKnock);
  EXPECT_GT(smash.volume, 0.8f);
  const float hardSmash = smash.volume;
  RunFrames(10);
  impact.Hit(0.5f);
  EXPECT_LT(smash.volume, hardSmash);
}

TEST_F(VehicleSoundTest, RunningIntoAWallSoundsOnceAndHard) {
  // Gravity is off, so the car needs no floor to travel straight. It reaches the wall in under 0.9
  // s, which leaves more than ten frames in which a repeated sound would show.
  Find("Car").GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
  RunFrames(60);  // 1.2 s: the wall is 17 units ahead of the car's nose
  EXPECT_EQ(Starts(SourceOn("Knock")), 1) << "one hit, one sound, however many contacts it makes";
  EXPECT_EQ(Starts(SourceOn("Smash")), 1) << "at 20 units a second the hit is hard";
}

}  // namespace
}  // namespace ravelmoor::testing
