/*
 * Checks how the world swaps scenes: a requested load waits for the end of the frame, marked
 * objects pass into the next scene, and a load that fails leaves the current one in place. Keeper
 * has a static instance slot that outlasts a scene, and Recorder writes its hooks to a journal, so
 * the order of calls across a swap can be compared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;

constexpr std::string_view kSceneWithKeeper = R"({ "objects": [
  { "name": "Keeper", "components": [ { "type": "Keeper", "survivesLoads": true }, { "type": "Recorder", "label": "keeper" } ] },
  { "name": "Hub", "components": [ { "type": "Recorder", "label": "hub" } ] } ] })";

// Leaves survivesLoads out, so this keeper is destroyed with its scene and frees the slot.
constexpr std::string_view kSceneWithLocalKeeper = R"({ "objects": [
  { "name": "LocalKeeper", "components": [ { "type": "Keeper" } ] } ] })";

class SceneLoadTest : public EngineFixture {};

TEST_F(SceneLoadTest, LoadReplacesTheSceneAfterTheFrameAndKeepsSurvivors) {
  ASSERT_TRUE(LoadScene(kSceneWithKeeper, "First"));
  RunFrames(1);
  Keeper* first = Keeper::instance.Get();
  ASSERT_NE(first, nullptr);
  // Drops the hooks of the first scene's start, so that the journal read below begins with the
  // frame that ends in the load.
  TakeJournal();

  GetWorld().LoadSceneFromJson("Second", std::string(kSceneWithKeeper));
  EXPECT_EQ(GetWorld().ActiveSceneName(), "First") << "the load waits for the end of the frame";
  RunFrames(1);

  EXPECT_EQ(GetWorld().ActiveSceneName(), "Second");
  // The old hub goes, the kept keeper stays; the new scene's keeper finds the slot taken and
  // destroys itself at the end of the next frame.
  EXPECT_TRUE(Keeper::instance.Holds(*first));
  const std::vector<std::string> journal = TakeJournal();
  // These four are the old scene's complete frame, which still runs after the load was requested.
  // What follows is the swap: the old hub is disabled and destroyed before anything new awakes,
  // and the kept keeper logs neither.
  EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 4),
              ElementsAre("keeper.FixedUpdate", "hub.FixedUpdate", "keeper.Update", "hub.Update"));
  EXPECT_THAT(
      std::vector<std::string>(journal.begin() + 4, journal.end()),
      ElementsAre("hub.OnDisable", "hub.OnDestroy", "keeper.Awake", "keeper.OnEnable", "hub.Awake", "hub.OnEnable"));
  RunFrames(1);
  int keepers = 0;
  GetWorld().ForEachObject([&](GameObject& object) { keepers += object.Name() == "Keeper"; });
  EXPECT_EQ(keepers, 1);
  EXPECT_TRUE(Keeper::instance.Holds(*first));
}

TEST_F(SceneLoadTest, InstanceDestroyedWithAnEarlierSceneCountsAsNone) {
  ASSERT_TRUE(LoadScene(kSceneWithLocalKeeper, "First"));
  Keeper* first = Keeper::instance.Get();
  ASSERT_NE(first, nullptr);

  GetWorld().LoadSceneFromJson("Second", std::string(kSceneWithLocalKeeper));
  RunFrames(1);
  // The old keeper is destroyed by now and its address may be reused, so the checks go through the
  // slot and the world instead of comparing with the first pointer.
  ASSERT_TRUE(Keeper::instance);
  EXPECT_EQ(Keeper::instance->Object().Path(), "LocalKeeper");
  EXPECT_EQ(GetWorld().Find("LocalKeeper")->GetComponent<Keeper>(), Keeper::instance.Get())
      << "the new scene's keeper took the slot left by the destroyed one";
}

TEST_F(SceneLoadTest, FailedLoadKeepsTheCurrentScene) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Hub", "components": [ { "type": "Recorder" } ] } ] })", "Good"));
  // No component type is called Recrder, which is what makes this load fail.
  GetWorld().LoadSceneFromJson("Bad",
                               R"({ "objects": [ { "name": "Hub", "components": [ { "type": "Recrder" } ] } ] })");
  // A second frame shows that the failure is reported once and not tried again.
  RunFrames(2);
  EXPECT_EQ(GetWorld().ActiveSceneName(), "Good");
  EXPECT_NE(GetWorld().Find("Hub"), nullptr);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(GetWorld().LiveObjectCount(), 1);
}

TEST_F(SceneLoadTest, SceneFilesLoadByName) {
  GetWorld().LoadScene("Empty");
  RunFrames(1);
  EXPECT_EQ(GetWorld().ActiveSceneName(), "Empty");
  EXPECT_TRUE(errors.empty());

  GetWorld().LoadScene("Nowhere");
  RunFrames(1);
  // Stops here on a mismatch, because the next check reads the first entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "no scene named \"Nowhere\" (content/scenes/Nowhere.json does not exist)");
}

}  // namespace
}  // namespace ravelmoor::testing
