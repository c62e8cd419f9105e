#include <gtest/gtest.h>

#include <string>

#include "crashes/BreakableItems.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/CrashFixture.h"

namespace ravelmoor::testing {
namespace {

// A fence across the road at z = 6 (comma-led): a trigger volume a little deeper than its two
// rails, which hang 0.4 and 0.9 up with kinematic bodies of 4 kg and disabled colliders.
constexpr std::string_view kFence = R"(, { "name": "Fence", "tag": "Breakable", "position": [0, 0, 6],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "center": [0, 0.6, 0], "size": [4, 1.2, 1] },
                    { "type": "BreakableItems", "breakAbleParts": ["Fence/RailLow", "Fence/RailTop"] } ],
    "children": [
      { "name": "RailLow", "position": [0, 0.4, 0], "components": [
          { "type": "BoxCollider", "enabled": false, "size": [3.8, 0.15, 0.06] },
          { "type": "Rigidbody", "mass": 4, "isKinematic": true } ] },
      { "name": "RailTop", "position": [0, 0.9, 0], "components": [
          { "type": "BoxCollider", "enabled": false, "size": [3.8, 0.15, 0.06] },
          { "type": "Rigidbody", "mass": 4, "isKinematic": true } ] } ] })";

class BreakableItemsTest : public CrashFixture {
 protected:
  BreakableItems& Fence() { return *Find("Fence").GetComponent<BreakableItems>(); }
  Rigidbody& Rail(const char* name) { return *Find(std::string("Fence/") + name).GetComponent<Rigidbody>(); }
  bool RailCollides(const char* name) {
    return Find(std::string("Fence/") + name).GetComponent<BoxCollider>()->IsEnabled();
  }
  bool Broken() { return !Find("Fence").GetComponent<BoxCollider>()->IsEnabled(); }
};

TEST_F(BreakableItemsTest, WhoBreaksIt) {
  const struct {
    const char* tag;
    bool breaks;
  } cases[] = {{"Player", true}, {"Enemy", true}, {"Obstacle", false}, {"Breakable", false}, {"Untagged", false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.tag);
    for (const bool asTrigger : {true, false}) {
      LoadCrashScene({.extraObjects = std::string(kFence) + BlockJson("Other", row.tag, 50, 50)});
      if (asTrigger) {
        Fence().OnTriggerEnter(Find("Other"));
      } else {
        Contact contact;
        contact.other = &Find("Other");
        Fence().OnContactBegin(contact);
      }
      EXPECT_EQ(Broken(), row.breaks);
      EXPECT_EQ(!Rail("RailLow").isKinematic, row.breaks);
      EXPECT_EQ(RailCollides("RailTop"), row.breaks);
      EXPECT_EQ(Fence().IsInvoking("ClearEverything"), row.breaks);
    }
  }
}

TEST_F(BreakableItemsTest, APoliceCarThroughTheFenceLoosensItsRailsAndItIsGoneTenSecondsLater) {
  // No crash handling on this body: it only drives into the trigger.
  LoadCrashScene({.extraObjects = std::string(kFence) + R"(, { "name": "Police", "tag": "Enemy", "position": [0, 0, 2],
      "components": [ { "type": "Rigidbody", "mass": 1200 },
                      { "type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.9, 1.5, 4.4] } ] })"});
  GameObject& police = Find("Police");
  police.GetComponent<Rigidbody>()->SetVelocity({0, 0, 6});
  for (int frame = 0; frame < 100 && !Broken(); ++frame) RunFrames(1);
  ASSERT_TRUE(Broken()) << "the police car never reached the fence";
  const double brokeAt = GetEngine().GetClock().Time();
  // Out of the way, so that only the push moves the rails.
  police.SetActive(false);
  EXPECT_TRUE(RailCollides("RailLow"));
  EXPECT_TRUE(RailCollides("RailTop"));

  RunFrames(1);
  // 50 N for one step on 4 kg is 0.25 a second up, less a step of gravity.
  for (const char* rail : {"RailLow", "RailTop"}) {
    SCOPED_TRACE(rail);
    EXPECT_FALSE(Rail(rail).isKinematic);
    EXPECT_NEAR(Rail(rail).velocity().y, 0.25f - 9.81f * 0.02f, 0.02f);
  }
  RunSeconds(2);
  EXPECT_LT(Find("Fence/RailTop").GetTransform().Position().y, 0.5f) << "the loose rail should have fallen";

  // A second report before the fence is gone pushes the rails again but does not put off the end.
  const Ref<GameObject> fence = &Find("Fence");
  const Ref<GameObject> rail = &Find("Fence/RailTop");
  Fence().OnTriggerEnter(police);
  RunFrames(1);
  EXPECT_GT(Rail("RailTop").velocity().y, 0.0f);
  while (GetEngine().GetClock().Time() - brokeAt < 9.9) RunFrames(1);
  EXPECT_TRUE(fence.IsSet());
  while (GetEngine().GetClock().Time() - brokeAt < 10.05) RunFrames(1);
  EXPECT_FALSE(fence.IsSet()) << "destroyed 10 s after the first report";
  EXPECT_FALSE(rail.IsSet()) << "its rails go with it";
}

}  // namespace
}  // namespace ravelmoor::testing
