/*
 * Puts one scene through a chain of changes and after each compares World::FindActiveByName with a
 * plain walk over the objects. The changes build on each other in one world, so their order is
 * part of the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// The search by name is indexed; whatever the tree goes through, it must still answer what a
// depth-first walk over the active objects answers.
class WorldFindByNameTest : public EngineFixture {
 protected:
  // The walk goes on after a match, so the !found test is what keeps the first one; null means no
  // active object has the name.
  GameObject* WalkedFirst(std::string_view name) {
    GameObject* found = nullptr;
    GetWorld().ForEachObject([&](GameObject& object) {
      if (!found && object.IsActiveInHierarchy() && object.Name() == name) found = &object;
    });
    return found;
  }
};

TEST_F(WorldFindByNameTest, AgreesWithADepthFirstWalkThroughChangesToTheTree) {
  // PlayButton and Label each occur twice, so the answer depends on tree order and on which branch
  // is active.
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Canvas", "children": [
      { "name": "Menu", "children": [ { "name": "PlayButton" }, { "name": "Label" } ] },
      { "name": "Shop", "active": false, "children": [ { "name": "PlayButton" }, { "name": "BuyButton" } ] } ] },
    { "name": "Label" } ] })"));
  World& world = GetWorld();
  GameObject* copy = nullptr;
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Paths are looked up when a step is applied, not when the list is built: "moved to the top"
  // finds Gone only because "renamed away" ran before it.
  const std::vector<Change> changes = {
      {"as loaded", [] {}},
      {"a hidden branch shown", [&] { Find("Canvas/Shop").SetActive(true); }},
      {"the first of two hidden", [&] { Find("Canvas/Menu").SetActive(false); }},
      {"renamed", [&] { Find("Canvas/Shop/BuyButton").SetName("PlayButton"); }},
      {"renamed away", [&] { Find("Canvas/Shop/PlayButton").SetName("Gone"); }},
      {"moved to the top", [&] { Find("Canvas/Shop/Gone").SetParent(nullptr); }},
      {"a copy", [&] { copy = &world.Instantiate(Find("Canvas/Shop")); }},
      {"the first shown again", [&] { Find("Canvas/Menu").SetActive(true); }},
      {"a branch destroyed",
       [&] {
         world.Destroy(Find("Canvas/Menu"));
         GetEngine().RunFrame(0.02);
       }},
      {"the copy kept across loads", [&] { world.DontDestroyOnLoad(*copy); }},
      {"a new object", [&] { world.CreateObject("Label", &Find("Canvas")); }},
  };
  for (const Change& change : changes) {
    change.apply();
    // Nobody names no object, and BuyButton none after "renamed", so these expect null from both
    // sides.
    for (const char* name : {"PlayButton", "BuyButton", "Label", "Gone", "Shop", "Menu", "Nobody"}) {
      EXPECT_EQ(world.FindActiveByName(name), WalkedFirst(name)) << change.what << ": " << name;
    }
  }
}

}  // namespace
}  // namespace ravelmoor::testing
