/*
 * Loads broken or extreme scene text and checks that the loader answers with a result and a single
 * error line. The first test damages a valid scene at random, parsing a new copy for each attempt;
 * the others walk tables of fixed cases that pair a scene with a part of the message it must give.
 * Outcomes are read from LoadScene's return value and the fixture's errors list, which is why the
 * list is emptied before a load whose errors are counted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/World.h"
#include "platform/maths/Random.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// It must load undamaged, since the damage test starts from it. References cross between objects,
// as in "marker": "Rig/Body", so a change to one object's name or children can break a field of
// another.
constexpr std::string_view kRichScene = R"({ "objects": [
  { "name": "Marker", "tag": "Player", "layer": "Drivable", "position": [1, 2, 3], "rotation": [0, 90, 0] },
  { "name": "Rec", "active": false, "components": [ { "type": "Recorder", "label": "rec", "enabled": false } ] },
  { "template": "FastRig", "name": "Rig", "overrides": [ { "object": "Body", "type": "Recorder", "label": "x" },
      { "object": "Body", "position": [0, 2, 0], "children": [ { "name": "Hood" } ], "before": "Wheel" } ] },
  { "name": "All", "components": [ { "type": "Everything",
      "flag": true, "count": 4, "speed": 2.5, "money": 12.5, "title": "Ravel", "offset": [0, 5, -3],
      "tint": [1, 0.5, 0], "mood": "Wary", "mask": ["Drivable"], "curve": [[0, 1], [1, 0.25, 0, 0]],
      "target": "Marker", "recorder": "Rec", "spawn": "Blinker", "tuning": "SportTuning",
      "route": [ { "name": "a", "marker": "Rig/Body" } ], "wheels": ["Marker"] } ],
    "children": [ { "name": "Child", "scale": [2, 2, 2] } ] } ] })";

// Replaces one value somewhere in the document with a value of another shape.
void Mutate(json& document, Random& random) {
  // Every JSON kind appears, so a field may get the wrong kind or the right kind with an
  // unsuitable value. 1e308 fits a double but not a float.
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
  // Both lists point into the document, and erasing or assigning a node can leave those pointers
  // dangling. One call therefore makes one change, and the lists are gathered again on the next
  // call.
  std::vector<json*> nodes;
  std::vector<std::pair<json*, std::string>> keys;
  // A lambda has no name to call itself by, so it is handed itself as self. A parent is listed
  // before its children, which puts the document's root at nodes[0].
  auto collect = [&](auto& self, json& node) -> void {
    nodes.push_back(&node);
    if (node.is_object()) {
      for (auto& [key, value] : node.items()) {
        // The key is copied: erase would otherwise be given a reference into the element it
        // destroys.
        keys.emplace_back(&node, key);
        self(self, value);
      }
    } else if (node.is_array()) {
      for (json& value : node) self(self, value);
    }
  };
  collect(collect, document);
  // Earlier changes may have erased "objects" and left an empty root. There is then nothing below
  // the root to change, and Range(1, 1) would have no value to pick.
  if (nodes.size() < 2) return;
  // Range leaves out its upper bound, as the indexing below relies on, so about one call in four
  // erases a key. Otherwise a node from index 1 up is replaced, so the root stays an object.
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
  // The fixed seed repeats the same damage on the next run, so a failing attempt can be
  // reproduced.
  Random random(2024);
  int failures = 0;
  for (int attempt = 0; attempt < 400; ++attempt) {
    json damaged = json::parse(kRichScene);
    for (int change = random.Range(1, 4); change > 0; --change) Mutate(damaged, random);
    std::string text = damaged.dump();
    // About one attempt in ten is also cut at a random byte, down to an empty text, which breaks
    // the syntax and not just the values.
    if (random.Range(0, 10) == 0) text.resize(random.Range(0, static_cast<int>(text.size())));

    errors.clear();
    // A known scene with one object is loaded first. After a refusal it must still be active with
    // a count of 1; a higher count would mean that parts of the damaged scene stayed.
    ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Before" } ] })", "Before"));
    const bool loaded = LoadScene(text, "Damaged");
    if (loaded) continue;
    ++failures;
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_EQ(GetWorld().ActiveSceneName(), "Before") << text;
    EXPECT_EQ(GetWorld().LiveObjectCount(), 1) << text;
  }
  EXPECT_GT(failures, 100) << "the damage should usually be caught";
  // Marker, Rec, Rig, All and Child are five, so passing needs objects from inside the rig copy
  // too.
  EXPECT_GT(objectsOfGoodScene, 5);
}

std::string Nested(int depth, std::string_view inside) {
  std::string text(static_cast<std::size_t>(depth), '[');
  text += inside;
  text.append(static_cast<std::size_t>(depth), ']');
  return text;
}

// A chain of objects, each the only child of the one before.
std::string ChildChain(int depth) {
  std::string text;
  // The last object opened ends up innermost, with an empty children list; a depth of 0 gives an
  // empty string.
  for (int i = 0; i < depth; ++i) text += R"({"name": "C", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

// Nesting far past anything a designer writes used to overflow the stack while the error line
// was being made; it is refused while parsing, with the place it went too deep.
TEST_F(ContentRobustnessTest, DeepNestingIsRefusedWithOneLine) {
  const struct {
    const char* what;
    std::string scene;
  } cases[] = {
      {"a colour nested 100000 deep", R"({"objects": [{"name": "All", "components": [{"type": "Everything", "tint": )" +
                                          Nested(100000, "1") + "}]}]}"},
      {"a chain of 50000 children", R"({"objects": [)" + ChildChain(50000) + "]}"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_FALSE(LoadScene(c.scene, "Deep")) << c.what;
    ASSERT_EQ(errors.size(), 1u) << c.what;
    EXPECT_THAT(errors[0], HasSubstr("scene \"Deep\":1:")) << c.what;
    EXPECT_THAT(errors[0], HasSubstr("nested deeper than")) << c.what;
    EXPECT_LT(errors[0].size(), 300u) << c.what;
  }
  errors.clear();
  // Each link adds an object and an array, so 30 links inside the outer two levels reach a depth
  // of 62, which must still be accepted; the 50000 links above reach 100002.
  EXPECT_TRUE(LoadScene(R"({"objects": [)" + ChildChain(30) + "]}", "Deep")) << errors[0];
}

// A number past a double's range once threw out of the parser past every handler; one past a
// float's became infinite once stored. Both are bad content like any other, told with their place.
TEST_F(ContentRobustnessTest, NumbersOutOfRangeAreRefusedWithTheirPlace) {
  // The place is the line and column, counted from 1, of the number's first character: in the
  // first scene 1e999 starts at column 41. 1e300 and 3.5e38 are ordinary doubles, so they pass the
  // parser and are refused when stored in a float, whose largest value is about 3.4e38; those
  // messages name the object or component instead of a line.
  const struct {
    const char* scene;
    const char* error;
  } cases[] = {
      {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
       R"(scene "Range":1:41: field "position": number "1e999" is out of range)"},
      {"{\"objects\": [\n  {\"name\": \"A\",\n   \"components\": [{\"type\": \"Everything\", \"speed\": -1E+400}]}]}",
       R"(scene "Range":3:51: field "speed": number "-1E+400" is out of range)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "curve": [[0, 1], [1, 2e999]]}]}]})",
       R"(field "curve": number "2e999" is out of range)"},
      {R"([1e999])", R"(scene "Range":1:2: number "1e999" is out of range)"},
      {R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})",
       R"(scene "Range": object "A", field "position": number out of range, got 1e+300)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "tint": [1, 3.5e38, 0]}]}]})",
       R"(component Everything, field "tint": number out of range, got 3.5e+38)"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_FALSE(LoadScene(c.scene, "Range")) << c.scene;
    ASSERT_EQ(errors.size(), 1u) << c.scene;
    EXPECT_THAT(errors[0], HasSubstr(c.error)) << c.scene;
  }
  errors.clear();
  EXPECT_TRUE(LoadScene(
      R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speed": 3e38, "money": -1e-300}]}]})",
      "Range"))
      << (errors.empty() ? "" : errors[0]);
}

// Nothing of a scene may stand or reach beyond 10 km from the origin: physics and the navigation
// grid are sized from what is there.
TEST_F(ContentRobustnessTest, PlacementsAndCollidersBeyondTheWorldAreRefused) {
  // Limits apply to world coordinates: Edge/Far adds -9000 and -2000 to reach -11000, and Wide's
  // scale of 3 turns its child's 10 into 30, giving 9990 + 30 = 10020. For a collider the outer
  // face counts, so Slab reaches 9000 + 3000 / 2 = 10500. Corner ends at exactly 10000 on each
  // axis, and the bound itself is allowed.
  const struct {
    const char* scene;
    const char* error;  // empty: loads
  } cases[] = {
      {R"([{"name": "Far", "position": [20000, 0, 0]}])",
       R"(scene "Bounds": object "Far", field "position": x 20000 is beyond the world's reach of 10000 either way)"},
      {R"([{"name": "Edge", "position": [0, -9000, 0], "children": [{"name": "Far", "position": [0, -2000, 0]}]}])",
       R"(scene "Bounds": object "Edge/Far", field "position": y -11000 is beyond the world's reach)"},
      {R"([{"name": "Wide", "position": [0, 0, 9990], "scale": [1, 1, 3], "children": [{"name": "Back", "position": [0, 0, 10]}]}])",
       R"(object "Wide/Back", field "position": z 10020 is beyond)"},
      {R"([{"name": "Tree", "components": [{"type": "BoxCollider", "center": [0, 2147483648, 0]}]}])",
       R"(scene "Bounds": object "Tree", component BoxCollider, field "center": the collider reaches y 2.14748e+09, beyond the world's reach)"},
      {R"([{"name": "Slab", "position": [9000, 0, 0], "components": [{"type": "BoxCollider", "size": [3000, 1, 1]}]}])",
       R"(object "Slab", component BoxCollider, field "center": the collider reaches x 10500, beyond)"},
      {R"([{"name": "Ball", "position": [0, 0, -9999], "components": [{"type": "SphereCollider", "radius": 5}]}])",
       R"(object "Ball", component SphereCollider, field "center": the collider reaches z -10004, beyond)"},
      {R"([{"template": "FarTree", "position": [1, 0, 1]}])",
       R"(content/templates/FarTree.json: object "FarTree", component BoxCollider, field "center": the collider reaches y 2.14748e+09)"},
      {R"([{"name": "Corner", "position": [9990, -9990, 9990], "components": [{"type": "BoxCollider", "size": [20, 20, 20]}]}])",
       ""},
  };
  for (const auto& c : cases) {
    errors.clear();
    const bool loaded = LoadScene(std::string(R"({"objects": )") + c.scene + "}", "Bounds");
    if (std::string_view(c.error).empty()) {
      EXPECT_TRUE(loaded) << c.scene << "\n" << (errors.empty() ? "" : errors[0]);
      continue;
    }
    EXPECT_FALSE(loaded) << c.scene;
    ASSERT_EQ(errors.size(), 1u) << c.scene;
    EXPECT_THAT(errors[0], HasSubstr(c.error));
  }
}

// Names and values quoted from a file are escaped and cut: no terminal escape, no 10 MB line.
TEST_F(ContentRobustnessTest, OutsideTextInAnErrorIsEscapedAndCut) {
  const std::string huge(1'000'000, 'a');
  const struct {
    std::string scene;
    std::string error;  // a part of the one error line
  } cases[] = {
      {R"({"objects": [{"name": "A", "\u001b[2J": 1}]})", R"(unknown key "\x1b[2J")"},
      {R"({"objects": [{"name": "A", "components": [{"type": "\u001b]0;x\u0007"}]}]})",
       R"(unknown component type "\x1b]0;x\x07")"},
      {R"({"objects": [{"name": "Bell\u0007", "tag": 1}]})", R"(object "Bell\x07")"},
      {R"({"objects": [{"name": "All", "components": [{"type": "Everything", "mood": ")" + huge + R"("}]}]})",
       R"(aaa..." (1000000 bytes))"},
      {R"({"objects": [{"name": "All", "components": [{"type": "Everything", "target": ")" + huge + R"("}]}]})",
       R"(aaa..." (1000000 bytes))"},
      {R"({"objects": [{"name": ")" + huge, "10000"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_FALSE(LoadScene(c.scene, "Quoted")) << c.scene.substr(0, 100);
    ASSERT_EQ(errors.size(), 1u) << c.scene.substr(0, 100);
    EXPECT_THAT(errors[0], HasSubstr(c.error));
    EXPECT_LT(errors[0].size(), 700u) << errors[0].substr(0, 700);
    EXPECT_EQ(errors[0].find('\x1b'), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace ravelmoor::testing
