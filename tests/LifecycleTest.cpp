/*
 * Checks when the engine calls a component's handlers, using Recorder components that write
 * entries such as "a.Start" to a shared journal. A test loads a scene from inline JSON, which
 * already runs the creation handlers, then advances frames or changes objects and compares the
 * journal. Taking the journal also empties it, so each comparison covers what happened since the
 * last take. Most expectations name the full sequence, and a handler that is missing, extra or out
 * of order fails them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/content/ContentStore.h"
#include "platform/core/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public EngineFixture {
 protected:
  // The path must lead to an object with a Recorder, as the result is dereferenced unchecked;
  // inactive objects are found too.
  Recorder& RecorderOf(std::string_view path) { return *Find(path).GetComponent<Recorder>(); }
};

// The order of one frame, as docs/ARCHITECTURE.md gives it: start-ups, physics steps, frame
// updates, delayed calls, routines, end-of-frame destruction.
TEST_F(LifecycleTest, OneFrameRunsItsPhasesInOrder) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "A", "components": [ { "type": "Recorder", "label": "a" } ] },
    { "name": "B", "components": [ { "type": "Recorder", "label": "b" } ] } ] })"));
  Recorder& a = RecorderOf("A");
  // A delay of zero still waits for the delayed calls of the coming frame; it does not run here.
  a.Invoke("Ping", 0);
  a.StartRoutine("Blink");
  // B is marked before its first frame and yet gets its start-up, both steps and its update,
  // because destruction waits for the frame's end.
  GetWorld().Destroy(Find("B"));

  // Two physics steps in this frame.
  GetEngine().RunFrame(0.04);

  // The steps interleave: both objects take the first step before either takes the second.
  const std::vector<std::string> expected = {
      "a.Awake",       "a.OnEnable",    "b.Awake",       "b.OnEnable",  // creation, in file order
      "a.Blink.begin",                                                  // a routine runs to its first wait when started
      "a.Start",       "b.Start",                                       // start-ups before any step or update
      "a.FixedUpdate", "b.FixedUpdate", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
      "a.Ping",                        // delayed calls after the updates
      "b.OnDisable",   "b.OnDestroy",  // destruction at the end of the frame
  };
  EXPECT_EQ(TakeJournal(), expected);
  EXPECT_EQ(GetWorld().Find("B"), nullptr);

  // A routine resumes after the frame's updates.
  RunFrames(25);
  const std::vector<std::string> journal = TakeJournal();
  const auto end = std::find(journal.begin(), journal.end(), "a.Blink.end");
  ASSERT_NE(end, journal.end());
  // B is gone by now, so A's update is the last entry before the routines run.
  EXPECT_EQ(*(end - 1), "a.Update");
}

TEST_F(LifecycleTest, CopyOfActiveTemplateDeactivatedAtOnceRunsActivationHandlersOnly) {
  // The empty scene leaves the journal to the copy alone.
  ASSERT_TRUE(LoadScene(R"({ "objects": [] })"));
  const TemplateRef blinker = GetEngine().GetContent().GetTemplate("Blinker");
  GameObject* copy = GetWorld().Instantiate(blinker);
  ASSERT_NE(copy, nullptr);
  copy->SetActive(false);
  EXPECT_THAT(TakeJournal(), ElementsAre("blinker.Awake", "blinker.OnEnable", "blinker.OnDisable"));

  RunFrames(3);
  EXPECT_THAT(TakeJournal(), IsEmpty()) << "an inactive copy gets no start-up, step or update";

  copy->SetActive(true);
  RunFrames(1);
  // Awake does not come again on reactivation. Start was still owed and runs in the first frame
  // that finds the copy active.
  EXPECT_THAT(TakeJournal(), ElementsAre("blinker.OnEnable", "blinker.Start", "blinker.FixedUpdate", "blinker.Update"));
}

TEST_F(LifecycleTest, StartRunsOnceAcrossReenabling) {
  ASSERT_TRUE(LoadScene(kOneRecorder));
  Recorder& a = RecorderOf("A");
  RunFrames(1);
  a.SetEnabled(false);
  a.SetEnabled(true);
  Find("A").SetActive(false);
  Find("A").SetActive(true);
  RunFrames(1);
  const std::vector<std::string> journal = TakeJournal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.Start"), 1);
  // One from loading, one from enabling the component again and one from reactivating its object.
  // Switching off and on within a frame is not merged away.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.OnEnable"), 3);
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsOnlyWhenEnabled) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Parked", "components": [ { "type": "Recorder", "label": "p", "disableSelfOnEnable": true } ] } ] })"));
  RunFrames(2);
  EXPECT_THAT(TakeJournal(), ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable"));

  Recorder& parked = RecorderOf("Parked");
  // Must be cleared before enabling, or the component would switch itself off again in OnEnable.
  parked.disableSelfOnEnable = false;
  parked.SetEnabled(true);
  RunFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update"));
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsGetNoFrameOrStepCalls) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Off", "active": false, "components": [ { "type": "Recorder", "label": "off" } ] },
    { "name": "Parent", "children": [ { "name": "Child", "components": [ { "type": "Recorder", "label": "child" } ] } ] },
    { "name": "Disabled", "components": [ { "type": "Recorder", "label": "disabled", "enabled": false } ] } ] })"));
  RunFrames(1);
  Find("Parent").SetActive(false);
  // Drops the creation entries and Child's first frame, leaving only what comes after its parent
  // was switched off.
  TakeJournal();
  RunFrames(5);

  EXPECT_THAT(TakeJournal(), IsEmpty());
  // The counters also cover the first frame, whose journal was dropped.
  EXPECT_EQ(RecorderOf("Off").updates, 0);
  EXPECT_FALSE(Find("Parent/Child").IsActiveInHierarchy());
  // Switching off a parent leaves the child's own flag set; only its state in the hierarchy
  // changes.
  EXPECT_TRUE(Find("Parent/Child").IsActiveSelf());
  EXPECT_EQ(RecorderOf("Disabled").updates, 0);
  EXPECT_FALSE(RecorderOf("Disabled").HasStarted()) << "Awake runs on a disabled component, Start does not";
}

TEST_F(LifecycleTest, ObjectDeactivatedInItsOwnCreationHandlerNeverEnables) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Shy", "components": [ { "type": "Recorder", "label": "shy", "deactivateSelfOnAwake": true } ] } ] })"));
  RunFrames(2);
  // OnDisable is missing as well: it pairs with an OnEnable that never came.
  EXPECT_THAT(TakeJournal(), ElementsAre("shy.Awake"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  ASSERT_TRUE(
      LoadScene(R"({ "objects": [ { "name": "Parent", "components": [ { "type": "Recorder", "label": "parent" } ],
    "children": [ { "name": "Child", "components": [ { "type": "Recorder", "label": "child" } ] } ] } ] })"));
  RunFrames(1);
  // This handle does not keep the child alive; it turns false once the child is destroyed.
  Ref<GameObject> child(&Find("Parent/Child"));
  GetWorld().Destroy(Find("Parent"));
  GetWorld().Destroy(Find("Parent"));  // twice is once
  EXPECT_TRUE(child) << "still there until the frame ends";
  TakeJournal();

  RunFrames(1);
  // The doomed tree still gets a full frame. Then all of it is disabled, parent first, before any
  // of it is destroyed.
  EXPECT_THAT(TakeJournal(), ElementsAre("parent.FixedUpdate", "child.FixedUpdate", "parent.Update", "child.Update",
                                         "parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"));
  EXPECT_FALSE(child);
  EXPECT_EQ(GetWorld().Find("Parent"), nullptr);
}

TEST_F(LifecycleTest, TapFocusAndQuitReachRunningComponentsOnly) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "On", "components": [ { "type": "Recorder", "label": "on" } ] },
    { "name": "Off", "active": false, "components": [ { "type": "Recorder", "label": "off" } ] } ] })"));
  TakeJournal();
  GetWorld().NotifyTap(Find("On"));
  GetWorld().NotifyTap(Find("Off"));
  GetWorld().NotifyFocusLost();
  GetEngine().Quit();
  // No frame is run, so these calls arrive at once and do not wait for Start; the tap on the
  // inactive object is dropped.
  EXPECT_THAT(TakeJournal(), ElementsAre("on.OnTap", "on.OnFocusLost", "on.OnQuit"));
}

}  // namespace
}  // namespace ravelmoor::testing
