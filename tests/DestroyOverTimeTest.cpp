#include <gtest/gtest.h>

#include "crashes/DestroyOverTime.h"
#include "platform/render/ParticleEmitter.h"
#include "tests/support/CrashFixture.h"

namespace ravelmoor::testing {
namespace {

// The "Boom" pool's CrashBoom: a one-shot burst of 20 and a life of 2 s.
class DestroyOverTimeTest : public CrashFixture {
 protected:
  GameObject& UseExplosion() {
    GameObject* explosion = Pools().GetBoom();
    EXPECT_NE(explosion, nullptr);
    explosion->SetActive(true);
    return *explosion;
  }
  static const ParticleEmitter& Particles(const GameObject& explosion) {
    return *explosion.GetComponent<ParticleEmitter>();
  }
};

TEST_F(DestroyOverTimeTest, SilentWhileThePoolFillsThenOneBlastPerUse) {
  LoadCrashScene({});
  RunFrames(1);  // the audio of the filling frame has been synced
  EXPECT_EQ(BlastStarts(), 0);

  GameObject& explosion = UseExplosion();
  RunFrames(1);
  EXPECT_EQ(BlastStarts(), 1);
  EXPECT_LT(Particles(explosion).Time(), 0.05f) << "the burst starts from the beginning";
  EXPECT_EQ(Particles(explosion).ParticleCount(), 20);

  RunSeconds(1.9);
  EXPECT_TRUE(explosion.IsActiveSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(explosion.IsActiveSelf()) << "free again after its 2 s";

  // The same copy again: heard once more, its burst thrown again from the start.
  EXPECT_EQ(&UseExplosion(), &explosion);
  RunFrames(1);
  EXPECT_EQ(BlastStarts(), 2);
  EXPECT_LT(Particles(explosion).Time(), 0.05f);
  EXPECT_EQ(Particles(explosion).ParticleCount(), 20);
}

TEST_F(DestroyOverTimeTest, SwitchedOffEarlyItsOldTimerNeverFires) {
  LoadCrashScene({});
  GameObject& explosion = UseExplosion();
  RunSeconds(1);
  explosion.SetActive(false);
  RunSeconds(0.5);
  explosion.SetActive(true);
  // The first activation's timer would have ended it 0.5 s from now; the new one runs 2 s.
  RunSeconds(1.9);
  EXPECT_TRUE(explosion.IsActiveSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(explosion.IsActiveSelf());
}

}  // namespace
}  // namespace ravelmoor::testing
