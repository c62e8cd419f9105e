/*
 * Loads small scenes through the fixture and checks both what the content loader builds and what
 * it refuses. The first group reads live objects back with Find and GetComponent to compare plain
 * values, references, theme roles, shared data assets, template copies and their overrides, and
 * ends with a dump of the world as JSON. The second group is one parameterised test: a case loads
 * a good scene, then a bad one, and compares the whole error line. Many expected numbers come from
 * the templates, data assets and theme the fixture provides, so changing that content can fail
 * tests here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/content/ContentStore.h"
#include "platform/core/SceneDump.h"
#include "platform/core/World.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ContentTest : public EngineFixture {};

// Reference fields hold paths in the file and live pointers after the load: target becomes the
// object itself, recorder the Recorder component found on the named object, and paths inside route
// records and the wheels list resolve to objects in the same way.
TEST_F(ContentTest, EveryKindOfFieldIsReadFromContent) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "Marker", "position": [1, 2, 3] },
    { "name": "Rec", "components": [ { "type": "Recorder", "label": "rec" } ] },
    { "name": "All", "components": [ { "type": "Everything",
        "flag": true, "count": -4, "speed": 2.5, "money": 1234567.125, "title": "Ravel",
        "offset": [0, 5, -3], "tint": "#ff8000", "mood": "Furious", "mask": ["Drivable", "Vehicle"],
        "curve": [[0, 1], [1, 0.25]], "target": "Marker", "recorder": "Rec", "spawn": "Blinker",
        "tuning": "SportTuning", "route": [ { "name": "a", "marker": "Marker" } ], "wheels": ["Marker", "Rec"] } ] } ] })"))
      << (errors.empty() ? "" : errors[0]);
  const Everything& all = *Find("All").GetComponent<Everything>();
  EXPECT_TRUE(all.flag);
  EXPECT_EQ(all.count, -4);
  EXPECT_FLOAT_EQ(all.speed, 2.5f);
  EXPECT_DOUBLE_EQ(all.money, 1234567.125);
  EXPECT_EQ(all.title, "Ravel");
  EXPECT_EQ(all.offset, Vector3(0, 5, -3));
  // The hex pair 80 is 128, and it is divided by 255, not 256, so ff gives exactly 1. Six digits
  // carry no alpha, which becomes 1.
  EXPECT_EQ(all.tint, (Color{1, 128.0f / 255, 0, 1}));
  EXPECT_EQ(all.mood, Mood::Furious);
  // The mask sets one bit per named layer, at that layer's index: indices 3 and 6 give 8 + 64 =
  // 72.
  EXPECT_EQ(all.mask.bits, (1u << 3) | (1u << 6));
  // Halfway between the keys (0, 1) and (1, 0.25) the curve is at their average, 1.25 / 2 = 0.625.
  EXPECT_FLOAT_EQ(all.curve.Evaluate(0.5f), 0.625f);
  EXPECT_EQ(all.target.Get(), &Find("Marker"));
  EXPECT_EQ(all.recorder.Get(), Find("Rec").GetComponent<Recorder>());
  EXPECT_EQ(all.spawn.name, "Blinker");
  ASSERT_NE(all.tuning, nullptr);
  EXPECT_THAT(all.tuning->gears, ElementsAre(1, 2, 3, 4));
  ASSERT_EQ(all.route.size(), 1u);
  EXPECT_EQ(all.route[0].marker.Get(), &Find("Marker"));
  EXPECT_THAT(all.wheels, ElementsAre(&Find("Marker"), &Find("Rec")));
}

TEST_F(ContentTest, ThemeRolesAreReadInPlaceOfValues) {
  // The kind of the receiving field decides what a text starting with @ means. A colour field
  // takes the accent colour and a number takes the title size, also as a single part of a vector,
  // while the text field keeps "@accent" as plain characters.
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Styled", "components": [ { "type": "Everything",
    "tint": "@accent", "speed": "@titleSize", "offset": [0, "@stripeThickness", 0], "title": "@accent" } ] } ] })"))
      << (errors.empty() ? "" : errors[0]);
  const Everything& styled = *Find("Styled").GetComponent<Everything>();
  EXPECT_EQ(styled.tint, (Color{0.988f, 0.639f, 0.067f, 1}));
  EXPECT_FLOAT_EQ(styled.speed, 72);
  EXPECT_EQ(styled.offset, Vector3(0, 6, 0));
  EXPECT_EQ(styled.title, "@accent") << "a text field keeps its text";
}

// Both components hold the same pointer, so the write to grip through one changes the asset
// itself. The change outlives the scene, which shows that the asset belongs to the loaded content
// and not to the component or scene that names it.
TEST_F(ContentTest, DataAssetsAreSharedByReferenceAndChangedInPlace) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [
    { "name": "One", "components": [ { "type": "Everything", "tuning": "SportTuning" } ] },
    { "name": "Two", "components": [ { "type": "Everything", "tuning": "SportTuning" } ] } ] })"));
  Tuning* one = Find("One").GetComponent<Everything>()->tuning;
  ASSERT_EQ(one, Find("Two").GetComponent<Everything>()->tuning);
  one->grip = 0.1f;
  GetWorld().LoadSceneFromJson(
      "Again",
      R"({ "objects": [ { "name": "Three", "components": [ { "type": "Everything", "tuning": "SportTuning" } ] } ] })");
  // The new scene is looked up only after a frame has run since it was asked for. One and Two
  // belong to the old scene, so neither is used from here on.
  RunFrames(1);
  EXPECT_FLOAT_EQ(Find("Three").GetComponent<Everything>()->tuning->grip, 0.1f) << "loaded once, never reloaded";
}

TEST_F(ContentTest, CopiesOfATemplateReferToThemselves) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [] })"));
  const TemplateRef rig = GetEngine().GetContent().GetTemplate("Rig");
  GameObject* first = GetWorld().Instantiate(rig, {10, 0, 0}, Quaternion::Identity());
  GameObject* second = GetWorld().Instantiate(rig, {-10, 0, 0}, Quaternion::Euler(0, 90, 0));
  ASSERT_TRUE(first && second);
  // Paths inside a template are resolved anew for each copy. If they kept pointing at the template
  // or at the first copy, the second copy's comparisons would fail.
  for (GameObject* copy : {first, second}) {
    const Everything& everything = *copy->GetComponent<Everything>();
    GameObject* wheel = copy->FindChild("Body/Wheel");
    EXPECT_EQ(everything.target.Get(), wheel);
    EXPECT_EQ(everything.recorder.Get(), copy->FindChild("Body")->GetComponent<Recorder>());
    EXPECT_EQ(everything.route[0].marker.Get(), wheel);
    EXPECT_THAT(everything.wheels, ElementsAre(wheel, copy->FindChild("Body")));
    EXPECT_EQ(everything.count, 3);
  }
  // The wheel sits at (1, 0.5, 1.5) from the rig's root, which is added to (10, 0, 0) unturned.
  EXPECT_EQ(first->FindChild("Body/Wheel")->GetTransform().Position(), Vector3(11, 0.5f, 1.5f));
  // A quarter turn about y takes the offset (1, 0.5, 1.5) to (1.5, 0.5, -1), so x is -10 + 1.5 =
  // -8.5 and z is -1. The rotation rounds, hence the tolerance.
  const Vector3 turned = second->FindChild("Body/Wheel")->GetTransform().Position();
  EXPECT_NEAR(turned.x, -8.5f, 1e-5);
  EXPECT_NEAR(turned.z, -1.0f, 1e-5);
  // The first copy is awake and enabled before the second one starts, and Awake comes before
  // OnEnable within each.
  EXPECT_THAT(TakeJournal(), ElementsAre("body.Awake", "body.OnEnable", "body.Awake", "body.OnEnable"));
}

TEST_F(ContentTest, TemplateVariantsOverrideAFewValues) {
  // The scene sets only the name, position and title. The count of 9, the speed of 40 and the
  // label "fast body" come from FastRig; plain Rig has a count of 3.
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "template": "FastRig", "name": "Placed", "position": [0, 0, 5],
    "overrides": [ { "type": "Everything", "title": "placed" } ] } ] })"))
      << (errors.empty() ? "" : errors[0]);
  GameObject& placed = Find("Placed");
  const Everything& everything = *placed.GetComponent<Everything>();
  EXPECT_EQ(everything.count, 9);
  EXPECT_FLOAT_EQ(everything.speed, 40);
  EXPECT_EQ(everything.title, "placed");
  EXPECT_EQ(everything.target.Get(), placed.FindChild("Body/Wheel"));
  EXPECT_EQ(placed.FindChild("Body")->GetComponent<Recorder>()->label, "fast body");
  EXPECT_EQ(placed.GetTransform().Position(), Vector3(0, 0, 5));
}

TEST_F(ContentTest, VariantsChangeObjectsAndAddChildrenInPlace) {
  // The entries build on each other: the third adds Tail, the fourth sets a field on it, and the
  // last points target at the Lamp the first one added. An entry without "object" speaks to the
  // copy's root, and the target path starts with the root's name in the scene, Placed.
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "template": "Rig", "name": "Placed", "overrides": [
    { "object": "Body", "position": [0, 2, 0], "children": [ { "name": "Hood" }, { "name": "Lamp" } ], "before": "Wheel" },
    { "object": "Body/Wheel", "scale": [2, 2, 2], "active": false },
    { "object": "Body", "children": [ { "name": "Tail", "components": [ { "type": "Recorder" } ] } ] },
    { "object": "Body/Tail", "type": "Recorder", "label": "tail" },
    { "type": "Everything", "target": "Placed/Body/Lamp" } ] } ] })"))
      << (errors.empty() ? "" : errors[0]);
  GameObject& body = *Find("Placed").FindChild("Body");
  std::vector<std::string> names;
  for (const GameObject* child : body.Children()) names.push_back(child->Name());
  // "before" puts Hood and Lamp, in their given order, ahead of the template's Wheel; without it
  // Tail goes to the end.
  EXPECT_THAT(names, ElementsAre("Hood", "Lamp", "Wheel", "Tail"));
  EXPECT_EQ(body.GetTransform().LocalPosition(), Vector3(0, 2, 0));
  const GameObject& wheel = *body.FindChild("Wheel");
  EXPECT_EQ(wheel.GetTransform().LocalScale(), Vector3(2, 2, 2));
  EXPECT_EQ(wheel.GetTransform().LocalPosition(), Vector3(1, -0.5f, 1.5f)) << "kept from the template";
  EXPECT_FALSE(wheel.IsActiveSelf());
  EXPECT_EQ(body.FindChild("Tail")->GetComponent<Recorder>()->label, "tail");
  EXPECT_EQ(Find("Placed").GetComponent<Everything>()->target.Get(), body.FindChild("Lamp"));
}

TEST_F(ContentTest, SceneDumpListsObjectsWithTheirFields) {
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "A", "tag": "Player", "position": [1, 2, 3],
    "components": [ { "type": "Recorder", "label": "dumped", "enabled": false } ] } ] })"));
  const std::string dump = DumpSceneJson(GetWorld());
  // Parts of the dump are matched, so new fields may appear in it, but the key spelling and the
  // single space after the colon are fixed here.
  EXPECT_THAT(dump, HasSubstr("\"path\": \"A\""));
  EXPECT_THAT(dump, HasSubstr("\"tag\": \"Player\""));
  EXPECT_THAT(dump, HasSubstr("\"label\": \"dumped\""));
  EXPECT_THAT(dump, HasSubstr("\"enabled\": false"));
}

// One bad scene with its outcome: what only labels the failure output, while expectedError is the
// complete line and not a part of it.
struct BadContentCase {
  const char* what;
  const char* scene;
  const char* expectedError;
};

// WithParamInterface supplies GetParam, so the same body runs once for each case listed below,
// with a new fixture each time.
class BadContentTest : public EngineFixture, public ::testing::WithParamInterface<BadContentCase> {};

TEST_P(BadContentTest, FailsWithOneLineNamingFileObjectAndField) {
  const BadContentCase c = GetParam();
  // The good scene stands first, so the checks at the end can tell an untouched world from a
  // half-replaced one: its name, its object and the count of 1 must survive the failed load.
  ASSERT_TRUE(LoadScene(R"({ "objects": [ { "name": "Survivor" } ] })", "Good"));
  EXPECT_FALSE(LoadScene(c.scene, "Bad")) << c.what;
  // ASSERT stops the case before errors[0] would read an empty list. The list isn't cleared here
  // after the good load, so an error logged there would be counted as well.
  ASSERT_EQ(errors.size(), 1u) << c.what;
  // Full equality means that adding a field, object key or theme role to a list quoted in a
  // message needs a matching edit in the cases below.
  EXPECT_EQ(errors[0], c.expectedError) << c.what;
  EXPECT_EQ(GetWorld().ActiveSceneName(), "Good");
  EXPECT_NE(GetWorld().Find("Survivor"), nullptr);
  EXPECT_EQ(GetWorld().LiveObjectCount(), 1) << "nothing of the bad scene is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadContentTest,
    ::testing::Values(
        BadContentCase{"unknown component",
                       R"({ "objects": [ { "name": "Car", "components": [ { "type": "CarControler" } ] } ] })",
                       "scene \"Bad\": object \"Car\": unknown component type \"CarControler\""},
        BadContentCase{
            "unknown field",
            R"({ "objects": [ { "name": "Car", "children": [ { "name": "Body", "components": [ { "type": "Recorder", "lable": "x" } ] } ] } ] })",
            "scene \"Bad\": object \"Car/Body\", component Recorder, field \"lable\": unknown field (Recorder "
            "has label, disableSelfOnEnable, deactivateSelfOnAwake)"},
        BadContentCase{
            "wrong type",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "count": 2.5 } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"count\": expected a whole number, got 2.5"},
        BadContentCase{
            "wrong type in a list of records",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "route": [ { "name": 3 } ] } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"route[0].name\": expected a string, got 3"},
        BadContentCase{
            "dangling reference",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "target": "Nobody/Here" } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"target\": no object at path "
            "\"Nobody/Here\" (a dangling reference)"},
        BadContentCase{
            "reference to an object without the component",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "recorder": "A" } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"recorder\": object \"A\" has no "
            "Recorder component"},
        BadContentCase{
            "unknown enumeration value",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "mood": "Happy" } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"mood\": expected one of Calm, Wary, "
            "Furious, got \"Happy\""},
        BadContentCase{
            "missing template",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "spawn": "Ghost" } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"spawn\": no template named \"Ghost\" "
            "(content/templates/Ghost.json does not exist)"},
        BadContentCase{
            "missing data asset",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "tuning": "Nitro" } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"tuning\": no data asset named \"Nitro\" "
            "(content/data/Nitro.json does not exist)"},
        BadContentCase{
            "unknown theme role",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "tint": "@acent" } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"tint\": unknown theme role \"@acent\" (the "
            "theme has accent, panel, solidPanel, button, text, textOnAccent, cash, gems, bonus, success, danger, "
            "shade, "
            "barTrack, "
            "titleSize, dialogTitleSize, headlineSize, figureSize, buttonLabelSize, bodySize, menuButtonSize, "
            "smallSize, paragraphSize, noteSize, captionSize, tinySize, bonusSize, motivationSize, stripeThickness, "
            "buttonPressedTint, buttonDisabledTint, buttonPressedOffset)"},
        BadContentCase{
            "theme role of another kind",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "tint": "@titleSize" } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"tint\": theme role \"@titleSize\" is a "
            "float, the field takes a colour"},
        BadContentCase{
            "theme role inside a vector",
            R"({ "objects": [ { "name": "A", "components": [ { "type": "Everything", "offset": [0, "@accent", 0] } ] } ] })",
            "scene \"Bad\": object \"A\", component Everything, field \"offset\": theme role \"@accent\" is a "
            "colour, the field takes a float"},
        BadContentCase{"template that copies itself", R"({ "objects": [ { "template": "SelfCopy" } ] })",
                       "template \"SelfCopy\" contains a copy of itself"},
        BadContentCase{"unknown object key", R"({ "objects": [ { "name": "A", "postion": [0, 0, 0] } ] })",
                       "scene \"Bad\": object \"A\": unknown key \"postion\" (an object has name, tag, layer, active, "
                       "position, rotation, scale, components, children, template, overrides)"},
        BadContentCase{
            "unknown key in an object override",
            R"({ "objects": [ { "template": "Rig", "name": "A", "overrides": [ { "object": "Body", "label": "x" } ] } ] })",
            "scene \"Bad\": object \"A/Body\": override: unknown key \"label\" (an override without a "
            "\"type\" changes the object: object, tag, layer, active, position, rotation, scale, children, "
            "before)"},
        BadContentCase{
            "object override of an object the template lacks",
            R"({ "objects": [ { "template": "Rig", "name": "A", "overrides": [ { "object": "Bodi", "position": [0, 1, 0] } ] } ] })",
            "scene \"Bad\": object \"A\": override: no object \"Bodi\" in the template copy"},
        BadContentCase{
            "object override with a bad position",
            R"({ "objects": [ { "template": "Rig", "name": "A", "overrides": [ { "object": "Body", "position": [0, 1] } ] } ] })",
            "scene \"Bad\": object \"A/Body\", field \"position\": expected a vector as [x, y, z], got [0,1]"},
        BadContentCase{
            "children placed before a child the template lacks",
            R"({ "objects": [ { "template": "Rig", "name": "A", "overrides": [
                         { "object": "Body", "children": [ { "name": "Hood" } ], "before": "Whel" } ] } ] })",
            "scene \"Bad\": object \"A/Body\": override: \"before\": no child \"Whel\" of the template copy"},
        BadContentCase{
            "a place for children without children",
            R"({ "objects": [ { "template": "Rig", "name": "A", "overrides": [ { "object": "Body", "before": "Wheel" } ] } ] })",
            "scene \"Bad\": object \"A/Body\": override: \"before\" needs \"children\" to place"},
        BadContentCase{"unknown layer", R"({ "objects": [ { "name": "A", "layer": "Lava" } ] })",
                       "scene \"Bad\": object \"A\": no layer named \"Lava\" in project.json"},
        BadContentCase{"JSON syntax", "{ \"objects\": [\n  { \"name\": \"A\", }\n] }",
                       "scene \"Bad\":2:18: JSON syntax error while parsing object key - unexpected '}'; expected "
                       "string literal"}));

}  // namespace
}  // namespace ravelmoor::testing
