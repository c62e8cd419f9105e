#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "police/PoolManager.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

std::string PoolScene(const std::string& entries) {
  return R"({ "objects": [ { "name": "Pools", "components": [ { "type": "PoolManager", "poolObjects": [)" + entries +
         "] } ] } ] }";
}

// Writes the amount as it is given, so a test can pass zero or a negative number.
std::string Entry(const std::string& name, int amount, int id = 0) {
  return R"({ "objectName": ")" + name + R"(", "id": )" + std::to_string(id) + R"(, "poolAmount": )" +
         std::to_string(amount) + R"(, "objectTemplate": "PoolProbe" })";
}

class PoolManagerTest : public EngineFixture {
 protected:
  PoolManagerTest() { RegisterGameTypes(GetEngine()); }
  PoolManager& Pools() { return *Find("Pools").GetComponent<PoolManager>(); }
};

TEST_F(PoolManagerTest, FillsEveryNamedPoolFromAllItsEntriesInOrder) {
  // The two "Boom" entries add up to 3 + 2 = 5 copies in one pool. Amounts of 0 and -1 leave their
  // pools empty.
  ASSERT_TRUE(LoadScene(PoolScene(Entry("Boom", 3, 1) + "," + Entry("PoliceCar", 2) + "," + Entry("Boom", 2, 2) + "," +
                                  Entry("Ambulance", 4) + "," + Entry("PoliceVan", 0) + "," +
                                  Entry("BurnedPolice", -1) + "," + Entry("boom", 1))));
  // Throws away what loading has logged, so the journal read below holds only the frame in which
  // the copies are made.
  TakeJournal();
  RunFrames(1);
  PoolManager& pools = Pools();
  EXPECT_EQ(pools.booms.size(), 5u);
  EXPECT_EQ(pools.policeCars.size(), 2u);
  EXPECT_TRUE(pools.policeVans.empty());
  EXPECT_TRUE(pools.policeTanks.empty());
  EXPECT_TRUE(pools.burnedPoliceCars.empty());
  EXPECT_TRUE(pools.burnedPoliceVans.empty());
  // Seven copies in all: the unknown name and the wrongly cased one are never copied.
  int copies = 0;
  // Counts by the template's name over the whole world, so a copy made but put in no pool would
  // show up as well.
  GetWorld().ForEachObject([&](GameObject& object) { copies += object.Name() == "PoolProbe"; });
  EXPECT_EQ(copies, 7);
  // Each copy ran its activation and deactivation handlers once while the pools filled.
  std::vector<std::string> expected;
  // The order matters too: one copy goes through all three handlers before the next begins.
  for (int copy = 0; copy < 7; ++copy) {
    expected.insert(expected.end(), {"probe.Awake", "probe.OnEnable", "probe.OnDisable"});
  }
  EXPECT_EQ(TakeJournal(), expected);
  for (const Ref<GameObject>& copy : pools.booms) {
    ASSERT_TRUE(copy.IsSet());
    EXPECT_FALSE(copy->IsActiveSelf());
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(4, 2, -6));
  }
}

TEST_F(PoolManagerTest, HandsOutTheLowestFreeCopy) {
  ASSERT_TRUE(LoadScene(PoolScene(Entry("BurnedPolice", 3))));
  RunFrames(1);
  PoolManager& pools = Pools();
  GameObject* first = pools.GetBurnedPolice();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, pools.burnedPoliceCars[0].Get());
  // Taking is not activating: a second request gives the same copy.
  EXPECT_EQ(pools.GetBurnedPolice(), first);
  // The general search, given the same pool, must agree with the named getter.
  EXPECT_EQ(pools.GetSpawnedObject(pools.burnedPoliceCars), first);

  // With each copy active there is nothing free, and the answer is null rather than a new copy.
  for (const Ref<GameObject>& copy : pools.burnedPoliceCars) copy->SetActive(true);
  EXPECT_EQ(pools.GetBurnedPolice(), nullptr);
  // Free again the moment it is deactivated, within the same frame, lowest index first.
  pools.burnedPoliceCars[2]->SetActive(false);
  EXPECT_EQ(pools.GetBurnedPolice(), pools.burnedPoliceCars[2].Get());
  pools.burnedPoliceCars[0]->SetActive(false);
  EXPECT_EQ(pools.GetBurnedPolice(), pools.burnedPoliceCars[0].Get());
  EXPECT_EQ(pools.GetBoom(), nullptr);  // an empty pool has nothing to give
}

// What fits a place's pools is read from these: the most copies taken at once, the requests that
// found none free, and the line the log keeps of them when the scene goes.
TEST_F(PoolManagerTest, CountsTheMostCopiesInUseAndTheRequestsThatFoundNone) {
  ASSERT_TRUE(LoadScene(PoolScene(Entry("PoliceVan", 3) + "," + Entry("Boom", 2)), "Fell"));
  RunFrames(1);
  PoolManager& pools = Pools();
  EXPECT_EQ(pools.MostInUse("PoliceVan"), 0);
  pools.GetPoliceVan()->SetActive(true);
  pools.GetPoliceVan()->SetActive(true);
  pools.policeVans[0]->SetActive(false);  // a wreck gives its copy back
  pools.GetPoliceVan()->SetActive(true);
  EXPECT_EQ(pools.MostInUse("PoliceVan"), 2);
  pools.GetPoliceVan()->SetActive(true);
  EXPECT_EQ(pools.GetPoliceVan(), nullptr);
  EXPECT_EQ(pools.GetPoliceVan(), nullptr);
  EXPECT_EQ(pools.MostInUse("PoliceVan"), 3);
  EXPECT_EQ(pools.RequestsRefused("PoliceVan"), 2);
  // Asking twice without activating counts the copy once.
  pools.GetBoom();
  pools.GetBoom();
  EXPECT_EQ(pools.MostInUse("Boom"), 1);
  EXPECT_EQ(pools.RequestsRefused("Boom"), 0);
  EXPECT_EQ(pools.MostInUse("PoliceCar"), 0);
  EXPECT_EQ(pools.MostInUse("Ambulance"), 0);
  EXPECT_EQ(pools.Copies("PoliceVan"), 3);

  std::vector<std::string> lines;
  const int sink =
      GetEngine().GetLog().AddSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
  ASSERT_TRUE(LoadScene(PoolScene(Entry("Boom", 1)), "Again"));
  RunFrames(1);
  GetEngine().Quit();  // the scene the game quits in is told too
  GetEngine().GetLog().RemoveSink(sink);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "PoolManager in Fell: most copies in use PoliceCar 0 of 0, PoliceVan 3 of 3 (2 requests found "
                      "none free), PoliceTank 0 of 0, BurnedPolice 0 of 0, BurnedPoliceVan 0 of 0, Boom 1 of 2"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "PoolManager in Again: most copies in use PoliceCar 0 of 0, PoliceVan 0 of 0, PoliceTank 0 of 0, "
                      "BurnedPolice 0 of 0, BurnedPoliceVan 0 of 0, Boom 0 of 1"),
            lines.end());
}

TEST_F(PoolManagerTest, ANewSceneRegistersItsOwnPoolManager) {
  ASSERT_TRUE(LoadScene(PoolScene(Entry("Boom", 1))));
  RunFrames(1);
  PoolManager* first = PoolManager::instance.Get();
  ASSERT_EQ(first, &Pools());
  // Loading a second scene must replace the registered instance, not leave the first one in place.
  ASSERT_TRUE(LoadScene(PoolScene(Entry("Boom", 2)), "Again"));
  RunFrames(1);
  EXPECT_NE(PoolManager::instance.Get(), nullptr);
  EXPECT_EQ(PoolManager::instance.Get(), &Pools());
  // The first scene asked for one copy and this one for two, so the size tells the two managers
  // apart.
  EXPECT_EQ(PoolManager::instance->booms.size(), 2u);
}

}  // namespace
}  // namespace ravelmoor::testing
