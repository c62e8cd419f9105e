#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Random.h"
#include "platform/World.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

using nlohmann::json;

constexpr std::string_view kRichScene = R"({ "objects": [
  { "name": "Marker", "tag": "Player", "layer": "Drivable", "position": [1, 2, 3], "rotation": [0, 90, 0] },
  { "name": "Rec", "active": false, "components": [ { "type": "Recorder", "label": "rec", "enabled": false } ] },
  { "template": "FastRig", "name": "Rig", "overrides": [ { "object": "Body", "type": "Recorder", "label": "x" } ] },
  { "name": "All", "components": [ { "type": "Everything",
      "flag": true, "count": 4, "speed": 2.5, "money": 12.5, "title": "Ravel", "offset": [0, 5, -3],
      "tint": [1, 0.5, 0], "mood": "Wary", "mask": ["Drivable"], "curve": [[0, 1], [1, 0.25, 0, 0]],
      "target": "Marker", "recorder": "Rec", "spawn": "Blinker", "tuning": "SportTuning",
      "route": [ { "name": "a", "marker": "Rig/Body" } ], "wheels": ["Marker"] } ],
    "children": [ { "name": "Child", "scale": [2, 2, 2] } ] } ] })";

// Replaces one value somewhere in the document with a value of another shape.
void Mutate(json& document, Random& random) {
  static const json replacements[] = {nullptr,
                                      true,
                                      7,
                                      -1,
                                      2.5,
                                      "",
                                      "Marker",
                                      "#zz",
                                      json::array(),
                                      json::array({1, 2}),
                                      json::object(),
                                      json::array({json::object()}),
                                      1e308,
                                      "../../etc/passwd"};
  std::vector<json*> nodes;
  std::vector<std::pair<json*, std::string>> keys;
  auto collect = [&](auto& self, json& node) -> void {
    nodes.push_back(&node);
    if (node.is_object()) {
      for (auto& [key, value] : node.items()) {
        keys.emplace_back(&node, key);
        self(self, value);
      }
    } else if (node.is_array()) {
      for (json& value : node) self(self, value);
    }
  };
  collect(collect, document);
  if (nodes.size() < 2) return;
  if (random.Range(0, 4) == 0 && !keys.empty()) {
    const auto& [owner, key] = keys[random.Range(0, static_cast<int>(keys.size()))];
    owner->erase(key);
  } else {
    *nodes[random.Range(1, static_cast<int>(nodes.size()))] =
        replacements[random.Range(0, static_cast<int>(std::size(replacements)))];
  }
}

class ContentRobustnessTest : public EngineFixture {};

// However a scene is damaged, loading it either works or fails with one error line: no crash,
// no exception escaping, nothing half-built left in the world.
TEST_F(ContentRobustnessTest, DamagedScenesLoadOrFailCleanly) {
  ASSERT_TRUE(LoadScene(kRichScene, "Rich")) << (errors.empty() ? "" : errors[0]);
  const int objectsOfGoodScene = GetWorld().LiveObjectCount();
  Random random(2024);
  int failures = 0;
  for (int attempt = 0; attempt < 400; ++attempt) {
    json damaged = json::parse(kRichScene);
    for (int change = random.Range(1, 4); change > 0; --change) Mutate(damaged, random);
    std::string text = damaged.dump();
    if (random.Range(0, 10) == 0) text.resize(random.Range(0, static_cast<int>(text.size())));

    errors.clear();
    ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Before" } ] })", "Before"));
    const bool loaded = LoadScene(text, "Damaged");
    if (loaded) continue;
    ++failures;
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_EQ(GetWorld().ActiveSceneName(), "Before") << text;
    EXPECT_EQ(GetWorld().LiveObjectCount(), 1) << text;
  }
  EXPECT_GT(failures, 100) << "the damage should usually be caught";
  EXPECT_GT(objectsOfGoodScene, 5);
}

}  // namespace
}  // namespace ravelmoor::testing
