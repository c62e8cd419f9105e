/*
 * Follows the first-run steering hint in the shipped run scene from its appearance until it is
 * dismissed. Steering starts a fade, and when the hint is gone GameManager's tutorialComplete is
 * set, which the save carries to later runs. Other tests end the run early, pause it, or load it
 * with the hint already seen. A parameterised set then tries single inputs to tell steering from
 * braking, and to see whether key words or touch words are shown.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/GameManager.h"
#include "persistence/SaveLoad.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/ShippedGameScene.h"

namespace ravelmoor::testing {
namespace {

// The hint's path in the scene; its KeyWords and TouchWords children hang below it.
constexpr const char* kHint = "Canvas/HUD/FirstRunHint";

// The shipped run scene on a first run: no save file, so the hint is due.
class FirstRunHintTest : public ShippedGameScene {
 protected:
  GameObject& Find(const std::string& path) {
    GameObject* object = GetWorld().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  // Asks about the whole chain of parents, so an object under a hidden one counts as not shown.
  bool Shown(const std::string& path) { return Find(path).IsActiveInHierarchy(); }
  // Reads the KeyWords text, so it measures the fade in runs that show key words.
  float WordsAlpha() { return Find(std::string(kHint) + "/KeyWords").GetComponent<Text>()->color.a; }
  // The result can be handed to FingerDown as the place to touch.
  Vector3 CentreOf(const std::string& path) {
    const UiRect rect = Find(path).GetComponent<RectTransform>()->ScreenRect();
    return {rect.CenterX(), rect.CenterY(), 0};
  }
  Input& GetInput() { return GetEngine().GetInput(); }
};

TEST_F(FirstRunHintTest, ShownUntilTheFirstSteerThenFadesAndTheSaveKeepsIt) {
  RunSeconds(3);
  ASSERT_TRUE(Shown(kHint)) << "a first run shows the hint until the player steers";
  EXPECT_TRUE(Shown(std::string(kHint) + "/KeyWords")) << "no touch screen: key words";
  EXPECT_FALSE(Shown(std::string(kHint) + "/TouchWords"));
  const float fullAlpha = WordsAlpha();

  // The key is held for a single frame, which shows that one short steer is enough and the fade
  // goes on after the release.
  GetInput().SetKey("Right", true);
  RunFrame();
  GetInput().SetKey("Right", false);
  RunSeconds(0.3);
  EXPECT_TRUE(Shown(kHint)) << "it fades rather than vanishing";
  EXPECT_LT(WordsAlpha(), fullAlpha * 0.75f);
  EXPECT_GT(WordsAlpha(), 0);
  EXPECT_FALSE(GameManager::instance->tutorialComplete) << "set once the hint is gone";

  // With the 0.3 s above, the hint has about 0.8 s from the steer to disappear.
  RunSeconds(0.5);
  EXPECT_FALSE(Shown(kHint));
  EXPECT_TRUE(GameManager::instance->tutorialComplete);
  // Looks at the record a save would hold, without writing a file.
  EXPECT_TRUE(SaveLoad::instance->MakeRecord(*GameManager::instance.Get()).tutorialComplete);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(FirstRunHintTest, ARunAfterTheHintWasSeenNeverShowsIt) {
  GameManager::instance->tutorialComplete = true;
  SaveLoad::instance->Save();
  // Cleared in memory after the save, so a true value after the reload can only have come from the
  // saved record.
  GameManager::instance->tutorialComplete = false;
  ASSERT_TRUE(GetWorld().LoadSceneNow("GameScene"));
  EXPECT_TRUE(GameManager::instance->tutorialComplete) << "the run scene's game state read the save back";
  EXPECT_FALSE(Shown(kHint)) << "not drawn even for the scene's first frame";
  RunSeconds(1);
  EXPECT_FALSE(Shown(kHint));
}

TEST_F(FirstRunHintTest, OnATouchScreenItStartsInTouchWordsUntilAKeyIsPressed) {
  GetInput().SetTouchScreen(true);
  // Loaded again because the fixture's scene was already up before the touch screen was switched
  // on.
  ASSERT_TRUE(GetWorld().LoadSceneNow("GameScene"));
  RunFrame();
  EXPECT_TRUE(Shown(std::string(kHint) + "/TouchWords"));
  EXPECT_FALSE(Shown(std::string(kHint) + "/KeyWords"));
  // Space does not steer, so the hint stays and merely changes its words.
  GetInput().SetKey("Space", true);
  RunFrame();
  EXPECT_FALSE(Shown(std::string(kHint) + "/TouchWords")) << "a keyboard on a tablet";
  EXPECT_TRUE(Shown(std::string(kHint) + "/KeyWords"));
}

TEST_F(FirstRunHintTest, ARunWreckedBeforeAnySteerTakesTheHintAwayAndLeavesItDue) {
  RunSeconds(1);
  ASSERT_TRUE(Shown(kHint));
  // The death is set directly, with no crash. With no steer before it, the hint goes but remains
  // due for the next run.
  GameManager::instance->dead = true;
  RunFrame();
  EXPECT_FALSE(Shown(kHint)) << "nothing of the run stays over its game-over screen";
  EXPECT_FALSE(GameManager::instance->tutorialComplete);
}

TEST_F(FirstRunHintTest, ARunWreckedWhileItFadesCountsTheSteer) {
  RunSeconds(1);
  GetInput().SetKey("Left", true);
  // Short enough to leave the fade unfinished. The death then removes the hint at once, yet the
  // steer that began the fade still counts.
  RunSeconds(0.1);
  ASSERT_TRUE(Shown(kHint));
  GameManager::instance->dead = true;
  RunFrame();
  EXPECT_FALSE(Shown(kHint));
  EXPECT_TRUE(GameManager::instance->tutorialComplete);
}

TEST_F(FirstRunHintTest, ThePauseScreenHidesItAndASteerThereDoesNotCount) {
  RunSeconds(1);
  const float fullAlpha = WordsAlpha();
  ASSERT_EQ(GetEngine().GetUi().PressButton("PauseButton"), UiSystem::PressResult::Pressed);
  RunFrame();
  // The pause hides the words through their alpha, and the same value must be back after the
  // resume.
  EXPECT_EQ(WordsAlpha(), 0) << "nothing of it shows beside the pause screen's panel";
  GetInput().SetKey("Left", true);
  RunSeconds(1);
  // Released before the resume, with a frame to take it in; a key still held would count as a
  // steer once the run goes on.
  GetInput().SetKey("Left", false);
  RunFrame();
  ASSERT_EQ(GetEngine().GetUi().PressButton("ResumeButton"), UiSystem::PressResult::Pressed);
  RunFrame();
  EXPECT_TRUE(Shown(kHint));
  EXPECT_EQ(WordsAlpha(), fullAlpha);
  EXPECT_FALSE(GameManager::instance->tutorialComplete);
}

// What the player does for a second, and what the hint makes of it.
enum class Act { FingerOnBrake, FingerInTheTopBand, SpaceToBrake, FingerOnTheLeftHalf, RightArrow, ControllerStick };

// One input and its expected outcome. For an input that dismisses the hint, touchWords is not
// checked, since no words are left to see.
struct InputCase {
  const char* name;
  Act act;
  bool dismissed;
  bool touchWords;  // the words shown while it is not dismissed
};

// GoogleTest finds this function by its name and signature and uses it to print a parameter, so a
// failure shows the case's name instead of raw bytes.
void PrintTo(const InputCase& input, std::ostream* out) { *out << input.name; }

class FirstRunHintInputTest : public FirstRunHintTest, public ::testing::WithParamInterface<InputCase> {
 protected:
  // Starts the input and leaves it held; the test then runs the time. Positions are fractions of
  // the screen, so they suit any size.
  void Do(Act act) {
    Input& input = GetInput();
    const float width = static_cast<float>(input.ScreenWidth());
    const float height = static_cast<float>(input.ScreenHeight());
    switch (act) {
      case Act::FingerOnBrake: {
        // Looked up from the button's own rectangle, so the touch follows the layout.
        const Vector3 brake = CentreOf("TouchControls/Brake");
        input.FingerDown(1, brake.x, brake.y);
        break;
      }
      case Act::FingerInTheTopBand:
        // At 0.4 of the width this is still the left half, where a finger lower down steers, so
        // the height alone makes the difference. On a 1000 by 500 screen it is the point (400,
        // 485).
        input.FingerDown(1, width * 0.4f, height * 0.97f);
        break;
      case Act::SpaceToBrake:
        input.SetKey("Space", true);
        break;
      case Act::FingerOnTheLeftHalf:
        input.FingerDown(1, width * 0.2f, height * 0.4f);
        break;
      case Act::RightArrow:
        input.SetKey("Right", true);
        break;
      case Act::ControllerStick:
        input.SetStickX(-1);
        break;
    }
  }
};

TEST_P(FirstRunHintInputTest, OnlySteeringDismissesItAndTheWordsFollowTheInputInUse) {
  const InputCase& input = GetParam();
  RunSeconds(2);
  ASSERT_TRUE(Shown(kHint));
  Do(input.act);
  // Longer than the whole fade, so a dismissed hint is completely gone by now.
  RunSeconds(1);
  EXPECT_EQ(Shown(kHint), !input.dismissed);
  EXPECT_EQ(GameManager::instance->tutorialComplete, input.dismissed);
  if (!input.dismissed) {
    EXPECT_EQ(Shown(std::string(kHint) + "/TouchWords"), input.touchWords);
    EXPECT_EQ(Shown(std::string(kHint) + "/KeyWords"), !input.touchWords);
  }
}

// The lambda names each run after its case. GoogleTest needs these names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, FirstRunHintInputTest,
                         ::testing::Values(InputCase{"FingerOnBrake", Act::FingerOnBrake, false, true},
                                           InputCase{"FingerInTheTopBand", Act::FingerInTheTopBand, false, true},
                                           InputCase{"SpaceToBrake", Act::SpaceToBrake, false, false},
                                           InputCase{"FingerOnTheLeftHalf", Act::FingerOnTheLeftHalf, true, true},
                                           InputCase{"RightArrow", Act::RightArrow, true, false},
                                           InputCase{"ControllerStick", Act::ControllerStick, true, false}),
                         [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravelmoor::testing
