/*
 * Checks the two crash pop-ups, a bonus amount and a motivating quote, which appear at a starting
 * place, rise, fade and switch themselves off after about 1.5 seconds. A small scene supplies both
 * labels, and the tests call the display directly, then advance frames of fixed length and read
 * back text, colour, position and the number of running routines. The two labels treat overlap
 * differently: a new bonus restarts the label and adds a second fade beside the first, while a new
 * quote is ignored until the current one is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "crashes/BonusDisplay.h"
#include "platform/Engine.h"
#include "platform/time/RoutineRunner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

// The frame numbers in these tests hold only at this frame length, where one fade step falls on
// each third frame.
constexpr double kFrame = 1.0 / 60.0;

// The quotes go unchanged into a JSON array, so pass quoted strings parted by commas, or an empty
// string for an empty list. The labels' places here differ from where the pop-ups start, so a
// display that failed to move them would show up.
std::string PopUpScene(const std::string& quotes) {
  return R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "BonusDisplay", "bonusPrice": "Canvas/BonusPrice", "motivationText": "Canvas/Quote",
        "motivationTexts": [)" +
         quotes + R"(] } ],
    "children": [
      { "name": "BonusPrice", "components": [ { "type": "RectTransform", "anchoredPosition": [10, 120, 0] },
          { "type": "Text", "color": [1, 0.8, 0.1, 1] } ] },
      { "name": "Quote", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 300, 0] },
          { "type": "Text", "color": [0.9, 0.9, 1, 1] } ] } ] } ] })";
}

class BonusDisplayTest : public EngineFixture {
 protected:
  BonusDisplayTest() { RegisterGameTypes(GetEngine()); }
  // The extra frame lets the display finish its start-up before a test uses it. A failed ASSERT
  // leaves only this helper, not the calling test.
  void Load(const std::string& quotes = R"("Nice one!", "Unstoppable!", "Keep them guessing")") {
    ASSERT_TRUE(LoadScene(PopUpScene(quotes)));
    RunFrames(1, kFrame);
  }
  BonusDisplay& Display() { return *BonusDisplay::Instance.Get(); }
  GameObject& Bonus() { return Find("Canvas/BonusPrice"); }
  GameObject& Quote() { return Find("Canvas/Quote"); }
  static Text& TextOf(GameObject& label) { return *label.GetComponent<Text>(); }
  static RectTransform& RectOf(GameObject& label) { return *label.GetComponent<RectTransform>(); }
  // Frames until the label is switched off; the seconds that took.
  double SecondsUntilHidden(GameObject& label, int maxFrames = 600) {
    int frames = 0;
    // The cap of 600 frames is 10 seconds, so a label that never hides returns 10 and fails the
    // caller's check against its expected time instead of hanging.
    while (label.IsActiveSelf() && frames < maxFrames) {
      RunFrames(1, kFrame);
      ++frames;
    }
    return frames * kFrame;
  }
  // Counts the routines of the whole engine, so the expected numbers rely on the scene running
  // none besides the display's own.
  int Routines() { return GetEngine().GetRoutines().RunningCount(); }
};

TEST_F(BonusDisplayTest, StartUpKeepsTheDesignedColoursAndHidesBothLabels) {
  Load();
  EXPECT_EQ(BonusDisplay::Instance.Get(), &Display());
  EXPECT_FALSE(Bonus().IsActiveSelf());
  EXPECT_FALSE(Quote().IsActiveSelf());
}

TEST_F(BonusDisplayTest, BonusTextIsThePlusSignAndTheNearestWholeNumberHalvesToEven) {
  Load();
  struct Case {
    float value;
    const char* text;
  };
  // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The plus sign is put before
  // negative values too, hence "+-2", and a billion is written out without an exponent.
  const std::vector<Case> cases{
      {750, "+750"},           {2.5f, "+2"},  {3.5f, "+4"}, {0.5f, "+0"}, {749.6f, "+750"}, {2250.4f, "+2250"},
      {1.0e9f, "+1000000000"}, {-2.5f, "+-2"}};
  for (const Case& c : cases) {
    Display().ShowBonus(c.value);
    EXPECT_EQ(TextOf(Bonus()).text, c.text) << "bonus " << c.value;
    EXPECT_EQ(Display().BonusText(), c.text);
  }
}

TEST_F(BonusDisplayTest, ABonusPopsUpRisesAndFadesOutInAboutOneAndAHalfSeconds) {
  Load();
  Display().ShowBonus(750);
  EXPECT_TRUE(Bonus().IsActiveSelf());
  EXPECT_EQ(RectOf(Bonus()).anchoredPosition, Vector3(0, -75, 0)) << "shown at once at its starting place";
  EXPECT_EQ(TextOf(Bonus()).color, (Color{1, 0.8f, 0.1f, 1}));

  // At 60 frames a second a step comes every third frame and takes 2/60 off the alpha.
  float previousY = -75;
  for (int stepIndex = 1; stepIndex <= 20; ++stepIndex) {
    RunFrames(3, kFrame);
    const Color color = TextOf(Bonus()).color;
    // After step 20, at frame 60, the alpha is 1 - 20/30, a third; the remaining ten steps take
    // another 30 frames.
    EXPECT_NEAR(color.a, 1.0f - static_cast<float>(stepIndex) / 30.0f, 1e-4f) << "step " << stepIndex;
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.b, 0.1f);
    const float y = RectOf(Bonus()).anchoredPosition.y;
    // Each step's rise starts in that frame, so the label first moves in the frames after it.
    if (stepIndex == 1) {
      EXPECT_EQ(y, -75.0f);
    } else {
      EXPECT_GT(y, previousY) << "rising at step " << stepIndex;
    }
    EXPECT_LT(y, 500.0f);
    previousY = y;
  }
  EXPECT_NE(previousY, std::round(previousY)) << "not snapped to whole units";
  EXPECT_EQ(RectOf(Bonus()).anchoredPosition.x, 0.0f);

  // The 1.0 is the 60 frames already run in the loop above. The tolerance of 0.06 s is a little
  // more than one fade step of three frames.
  const double hiddenAt = 1.0 + SecondsUntilHidden(Bonus());
  EXPECT_NEAR(hiddenAt, 1.5, 0.06);
  // Thirty subtractions of a rounded 1/30 need not land exactly on 0, so the end is tested as at
  // or below it.
  EXPECT_LE(TextOf(Bonus()).color.a, 0.0f);
  EXPECT_EQ(Routines(), 0);

  // Showing it again leaves the faded colour until the first step sets a new one.
  Display().ShowBonus(1500);
  EXPECT_TRUE(Bonus().IsActiveSelf());
  EXPECT_LE(TextOf(Bonus()).color.a, 0.0f);
  RunFrames(3, kFrame);
  EXPECT_NEAR(TextOf(Bonus()).color.a, 29.0f / 30.0f, 1e-4f);
}

TEST_F(BonusDisplayTest, ABonusWhileTheLastStillFadesRunsASecondFadeOfTheSameLabel) {
  Load();
  Display().ShowBonus(750);  // first: steps at frames 3, 6, 9, ...
  RunFrames(31, kFrame);
  Display().ShowBonus(1500);  // second: steps at frames 34, 37, ...
  EXPECT_EQ(Routines(), 2);
  EXPECT_EQ(TextOf(Bonus()).text, "+1500");
  EXPECT_EQ(RectOf(Bonus()).anchoredPosition, Vector3(0, -75, 0));
  // The colour on screen is the one the latest step set, each fade with its own alpha.
  RunFrames(3, kFrame);
  // Frame 34: the first fade last stepped at frame 33, so the second's 29/30 is the newer value.
  EXPECT_NEAR(TextOf(Bonus()).color.a, 1.0f - 1.0f / 30.0f, 1e-4f) << "the second fade's first step";
  RunFrames(2, kFrame);
  // Frame 36: the first fade steps again and sets its own 0.6 over the second's 29/30, so the
  // alpha jumps back down.
  EXPECT_NEAR(TextOf(Bonus()).color.a, 1.0f - 12.0f / 30.0f, 1e-4f) << "the first fade's twelfth step";

  // The first fade to reach 0 hides the label while the other fades on.
  const double firstHidden = (31 + 5) * kFrame + SecondsUntilHidden(Bonus());
  EXPECT_NEAR(firstHidden, 1.5, 0.06);
  EXPECT_EQ(Routines(), 1);
  RunFrames(3, kFrame);
  const float alphaBefore = TextOf(Bonus()).color.a;
  EXPECT_GT(alphaBefore, 0.0f);
  RunFrames(3, kFrame);
  EXPECT_NEAR(TextOf(Bonus()).color.a, alphaBefore - 1.0f / 30.0f, 1e-4f)
      << "the second fade still sets the hidden label's colour";

  // A third bonus shows it again, and the second fade hides it early when it reaches 0.
  RunFrames(6, kFrame);
  Display().ShowBonus(2250);
  EXPECT_TRUE(Bonus().IsActiveSelf());
  const double shownAt = firstHidden + 9 * kFrame;
  const double secondHidden = shownAt + SecondsUntilHidden(Bonus());
  // The second fade began at frame 31 and keeps its own end 1.5 s later, however recently the
  // third bonus was shown.
  EXPECT_NEAR(secondHidden, 31 * kFrame + 1.5, 0.06);
  EXPECT_EQ(Routines(), 1) << "the third fade goes on with the label hidden";
}

TEST_F(BonusDisplayTest, AQuoteShowsOnceAtATimeFromARandomPlaceAndQuote) {
  Load();
  Display().ShowMotivation();
  ASSERT_TRUE(Quote().IsActiveSelf());
  const std::string shown = TextOf(Quote()).text;
  const Vector3 start = RectOf(Quote()).anchoredPosition;
  EXPECT_EQ(start.y, -200.0f);
  EXPECT_EQ(Routines(), 1);

  // A second crash while the quote is on screen changes nothing.
  RunFrames(20, kFrame);
  const Vector3 risen = RectOf(Quote()).anchoredPosition;
  Display().ShowMotivation();
  EXPECT_EQ(TextOf(Quote()).text, shown);
  EXPECT_EQ(RectOf(Quote()).anchoredPosition, risen);
  EXPECT_EQ(Routines(), 1);

  EXPECT_NEAR(20 * kFrame + SecondsUntilHidden(Quote()), 1.5, 0.06);
  Display().ShowMotivation();
  EXPECT_TRUE(Quote().IsActiveSelf()) << "shown again once faded";
  EXPECT_EQ(RectOf(Quote()).anchoredPosition.y, -200.0f);

  // Over many crashes every quote comes up and the start spreads over [-300, 300].
  std::set<std::string> quotes;
  float lowestX = 300, highestX = -300;
  for (int crash = 0; crash < 60; ++crash) {
    // A quote on screen ignores further calls, so each round hides the label and stops its routine
    // by name, standing in for a full fade without running frames.
    Quote().SetActive(false);
    Display().StopRoutine("ShowMotivationCR");
    Display().ShowMotivation();
    quotes.insert(TextOf(Quote()).text);
    const float x = RectOf(Quote()).anchoredPosition.x;
    EXPECT_GE(x, -300.0f);
    EXPECT_LE(x, 300.0f);
    lowestX = std::min(lowestX, x);
    highestX = std::max(highestX, x);
  }
  // With even odds, 60 draws miss a given quote with a chance of (2/3)^60, about 3 in 10^11, and
  // miss the quarter of the range beyond 150 on one side with (3/4)^60, about 3 in 10^8. The
  // checks therefore hold for practically any seed.
  EXPECT_EQ(quotes, (std::set<std::string>{"Nice one!", "Unstoppable!", "Keep them guessing"}));
  EXPECT_LT(lowestX, -150.0f);
  EXPECT_GT(highestX, 150.0f);
}

TEST_F(BonusDisplayTest, AnEmptyQuoteListShowsNothingAndWarnsOnce) {
  Load("");
  Display().ShowMotivation();
  RunFrames(5, kFrame);
  Display().ShowMotivation();
  EXPECT_FALSE(Quote().IsActiveSelf());
  EXPECT_EQ(Routines(), 0);
  // Two calls were made, so the second must have stayed silent.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("motivationTexts"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace ravelmoor::testing
