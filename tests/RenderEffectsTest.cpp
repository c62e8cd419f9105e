/*
 * Checks the two effects that change over time, particle emitters and trails, by running frames
 * and looking at the particles or points they hold. The emitter tests follow bursts, rates,
 * stopping, rewinding and restarting; the trail tests move an object and check which points are
 * laid, joined, faded and dropped. Both depend on game time, so the checks count on the frames run
 * between them.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TrailEmitter.h"
#include "platform/time/GameClock.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

class RenderEffectsTest : public EngineFixture {
 protected:
  ParticleEmitter& Emitter(std::string_view path = "Fx") { return *Find(path).GetComponent<ParticleEmitter>(); }
  TrailEmitter& Trail(std::string_view path = "Wheel") { return *Find(path).GetComponent<TrailEmitter>(); }
};

TEST_F(RenderEffectsTest, EmittersBurstAtTheStartOfACycleAndEmitAtTheirRate) {
  // A duration of 100 s keeps every run inside its first cycle, so the burst counts once: 5 + 20 ×
  // 0.5 = 15. In the last case 80 are due at once and 100 more over the second, but maxParticles
  // holds the count at 50.
  struct Case {
    const char* name;
    int burstCount;
    float rateOverTime;
    float seconds;  // simulated in frames of 0.02 s
    int expected;
  };
  // Lifetimes of 10 s keep every particle alive for the count.
  const Case cases[] = {
      {"a burst alone", 40, 0, 1, 40},
      {"a rate alone", 0, 10, 1, 10},
      {"both", 5, 20, 0.5f, 15},
      {"capped by maxParticles", 80, 100, 1, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Fx", "components": [ { "type": "ParticleEmitter",
      "startLifetime": 10, "duration": 100, "maxParticles": 50, "burstCount": )" +
                          std::to_string(c.burstCount) + R"(, "rateOverTime": )" + std::to_string(c.rateOverTime) +
                          "} ] } ] }"));
    RunSeconds(c.seconds);
    EXPECT_EQ(Emitter().ParticleCount(), c.expected);
  }
}

TEST_F(RenderEffectsTest, StopLetsParticlesLiveOutAndRewindStartsAgainFromTimeZero) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Fx", "position": [0, 1, 0], "components": [ {
    "type": "ParticleEmitter", "burstCount": 10, "rateOverTime": 0, "startLifetime": 1, "looping": false,
    "duration": 2, "startSpeed": 3, "spreadAngle": 0 } ] } ] })"));
  ParticleEmitter& fx = Emitter();
  RunFrames(1);
  ASSERT_EQ(fx.ParticleCount(), 10);
  EXPECT_GT(fx.Particles()[0].position.y, 1) << "thrown along the object's up axis";

  fx.Stop();
  EXPECT_FALSE(fx.IsPlaying());
  // Half a second is less than the shortest life of 0.8 s, so all ten remain. With the further
  // second below, 1.5 s have passed, more than the longest life of 1.2 s.
  RunSeconds(0.5);
  EXPECT_EQ(fx.ParticleCount(), 10) << "stopping does not take particles away";
  RunSeconds(1);
  EXPECT_EQ(fx.ParticleCount(), 0) << "they die at the end of their lives (0.8 to 1.2 s)";

  // Play goes on from where Stop left the cycle, past its start, where the burst is due. Rewind
  // below is what puts the time back to 0.
  fx.Play();
  RunFrames(1);
  EXPECT_EQ(fx.ParticleCount(), 0) << "a one-shot cycle's burst is spent; playing resumes the same cycle";
  RunSeconds(2);
  EXPECT_FALSE(fx.IsPlaying()) << "a one-shot emitter stops at the end of its duration";

  fx.Rewind();
  EXPECT_EQ(fx.Time(), 0);
  fx.Play();
  RunFrames(1);
  EXPECT_EQ(fx.ParticleCount(), 10) << "rewound, the burst is due again";

  // A second burst would bring the count to 20.
  fx.Play();
  RunFrames(1);
  EXPECT_EQ(fx.ParticleCount(), 10) << "playing a playing emitter changes nothing";
}

TEST_F(RenderEffectsTest, ReactivatingAnEmitterRestartsItsParticlesTheSameWay) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Fx", "components": [ {
    "type": "ParticleEmitter", "burstCount": 12, "rateOverTime": 0, "startLifetime": 3, "spreadAngle": 60 } ] } ] })"));
  RunSeconds(0.5);
  // A copy, because deactivating the object below clears the emitter's own particles.
  const std::vector<Particle> first = Emitter().Particles();
  ASSERT_EQ(first.size(), 12u);

  Find("Fx").SetActive(false);
  EXPECT_EQ(Emitter().ParticleCount(), 0) << "an inactive emitter holds no particles";
  Find("Fx").SetActive(true);
  // The same number of frames as the first time. The 60 degree spread gives each particle its own
  // direction, so exactly equal positions mean that the same directions were drawn again.
  RunSeconds(0.5);
  const std::vector<Particle>& second = Emitter().Particles();
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(second[i].position, first[i].position) << "particle " << i;
  }
}

TEST_F(RenderEffectsTest, GameTimeDrivesParticles) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Fx", "components": [ {
    "type": "ParticleEmitter", "rateOverTime": 10, "startLifetime": 10 } ] } ] })"));
  // At scale 0 a second of frames adds no game time. The later count of 10, not 20, shows that the
  // paused second is not made up for afterwards.
  GetEngine().GetClock().SetTimeScale(0);
  RunSeconds(1);
  EXPECT_EQ(Emitter().ParticleCount(), 0) << "paused";
  GetEngine().GetClock().SetTimeScale(1);
  RunSeconds(1);
  EXPECT_EQ(Emitter().ParticleCount(), 10);
}

constexpr std::string_view kWheelScene = R"({ "objects": [ { "name": "Wheel", "components": [ {
  "type": "TrailEmitter", "minVertexDistance": 0.5, "time": 2, "maxPoints": 8 } ] } ] })";

TEST_F(RenderEffectsTest, TrailsLayJoinedPointsWhileEmittingAndBreakWhenStopped) {
  ASSERT_TRUE(LoadScene(kWheelScene));
  TrailEmitter& trail = Trail();
  Transform& wheel = Find("Wheel").GetTransform();
  // Points are laid as frames run, so every move is followed by one frame.
  auto driveTo = [&](float z) {
    wheel.SetPosition({0, 0, z});
    RunFrames(1);
  };

  driveTo(0);
  EXPECT_EQ(trail.PointCount(), 0) << "nothing while not emitting";
  trail.SetEmitting(true);
  // The stop at 0.3 is too close to the point at 0 and lays nothing; 0.6 is then measured from 0,
  // the last point laid.
  for (float z : {0.0f, 0.3f, 0.6f, 1.2f}) driveTo(z);
  ASSERT_EQ(trail.PointCount(), 3) << "points at least 0.5 apart: 0, 0.6 and 1.2";
  EXPECT_FALSE(trail.Point(0).joined);
  EXPECT_TRUE(trail.Point(1).joined);
  EXPECT_TRUE(trail.Point(2).joined);

  // Joined to the old strip, the next point would draw a mark from 1.2 to 3.1 across ground
  // covered while not emitting.
  trail.SetEmitting(false);
  driveTo(3);
  trail.SetEmitting(true);
  driveTo(3.1f);
  ASSERT_EQ(trail.PointCount(), 4);
  EXPECT_FALSE(trail.Point(3).joined) << "a new strip after the pause";
  EXPECT_EQ(trail.Point(3).position.z, 3.1f);
}

TEST_F(RenderEffectsTest, TrailMarksFadeAndGoAfterTheirTimeAndTheOldestMakeRoom) {
  ASSERT_TRUE(LoadScene(kWheelScene));
  TrailEmitter& trail = Trail();
  trail.SetEmitting(true);
  Transform& wheel = Find("Wheel").GetTransform();
  // Twelve stops one unit apart each lay a point, and with room for eight the points at 0 to 3
  // give way to those at 4 to 11. The twelve frames take far less than 2 s, so none of them goes
  // by age.
  for (int i = 0; i < 12; ++i) {
    wheel.SetPosition({0, 0, static_cast<float>(i)});
    RunFrames(1);
  }
  ASSERT_EQ(trail.PointCount(), 8) << "maxPoints";
  EXPECT_EQ(trail.Point(0).position.z, 4) << "the oldest went first";

  trail.SetEmitting(false);
  const double now = GetEngine().GetClock().Time();
  // Point 7 was laid in the latest frame, so its age is 0 and it is at full strength. One second
  // later half of its 2 s is gone, and the fade is 0.5.
  EXPECT_NEAR(trail.Fade(trail.Point(7), now), 1, 1e-6);
  EXPECT_NEAR(trail.Fade(trail.Point(7), now + 1), 0.5, 1e-6);
  RunSeconds(2.1);
  EXPECT_EQ(trail.PointCount(), 0) << "every mark is older than 2 s";
}

}  // namespace
}  // namespace ravelmoor::testing
