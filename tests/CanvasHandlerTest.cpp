/*
 * Checks the run's HUD through CanvasHandler: the timed refresh of score, cash and heat, the
 * button captions, the news headline, and the song, camera and pause controls. The tests load the
 * run scene, advance it by short frames or call a control directly, then read the text, fill or
 * clip that results. Run() holds the figures of the current run, while Game() holds choices such
 * as the music track that carry over into the next LoadRun. LoadRun has to come first, because the
 * HUD is reached through GameInit::Instance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/MusicController.h"
#include "game/GameInit.h"
#include "garage/EnviornmentData.h"
#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/CanvasHandler.h"
#include "tests/support/GameRunFixture.h"

namespace ravelmoor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The test run scene's HUD: labels without a canvas, the cash label with a "Pop" state.
class CanvasHandlerTest : public GameRunFixture {
 protected:
  CanvasHandler& Hud() { return *GameInit::Instance->canvasHandler; }
  const std::string& Label(const char* path) { return Find(path).GetComponent<Text>()->text; }
  float HeatFill() { return Find("Hud/Score/Heat").GetComponent<Image>()->fillAmount; }
  // Frames of 0.02 s, so that each 0.1 s refresh lands on a frame of its own.
  void RunFor(double seconds) { RunSeconds(seconds, 0.02); }
};

TEST_F(CanvasHandlerTest, TheLabelsFollowTheRunEveryTenthOfASecondOfGameTime) {
  LoadRun();
  RunFor(0.06);
  EXPECT_EQ(Label("Hud/Score/Time"), "--:--:--") << "the first refresh comes 0.1 s after the start-up";
  EXPECT_EQ(Label("Hud/CameraButton"), "Camera#1") << "the captions are right from the start-up";

  // Six frames of 0.02 s now make 0.12 s, past the first refresh at 0.1 s and short of a second
  // one at 0.2 s.
  RunFor(0.06);
  EXPECT_EQ(Label("Hud/Score/Time"), GameManager::TimeDisplayUpdate(Run().score));
  EXPECT_EQ(Label("Hud/Score/Cash"), "Cash : 0");
  EXPECT_EQ(Label("Hud/CameraButton"), "Camera#1");
  EXPECT_EQ(Label("Hud/SongButton"), "Song#1");
  EXPECT_FLOAT_EQ(HeatFill(), Run().heat / Run().maxHeat);

  RunFor(1.0);
  EXPECT_EQ(Label("Hud/Score/Cash"), "Cash : 57") << "the starting bonus, no decimals, no sign";
  // The literal 25 pins the run's maxHeat, which the earlier check took from the run itself.
  EXPECT_FLOAT_EQ(HeatFill(), Run().heat / 25);
  EXPECT_GT(HeatFill(), 0.03f);

  // Stopped game time stops the refresh, as it stops the run's own delayed calls.
  GetEngine().GetClock().SetTimeScale(0);
  // This must be a copy: Label returns a reference to the live text, and a reference would change
  // along with the label and compare equal whatever happened.
  const std::string shown = Label("Hud/Score/Time");
  Run().score += 10;
  RunFor(0.5);
  EXPECT_EQ(Label("Hud/Score/Time"), shown);
  GetEngine().GetClock().SetTimeScale(1);
  // 0.12 s is longer than one refresh interval, so the 10 added to the score while time stood
  // still has to reach the label.
  RunFor(0.12);
  EXPECT_NE(Label("Hud/Score/Time"), shown);
  EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(CanvasHandlerTest, AfterTheDeathTheRunFiguresFreezeWhileTheCaptionsFollowTheGameState) {
  LoadRun();
  RunFor(2);
  Game().dead = true;
  RunFor(0.2);
  // The figures are taken 0.2 s after the death, once things have settled, and the changes below
  // are large enough to show if a refresh still copied them.
  const std::string time = Label("Hud/Score/Time"), cash = Label("Hud/Score/Cash");
  const float heat = HeatFill();

  Run().score += 5;
  Run().cash += 500;
  Run().heat = 20;
  Game().thirdPersonCamera = true;
  Game().selectedGameMusic = 1;
  RunFor(1);
  EXPECT_EQ(Label("Hud/Score/Time"), time);
  EXPECT_EQ(Label("Hud/Score/Cash"), cash);
  EXPECT_FLOAT_EQ(HeatFill(), heat);
  EXPECT_EQ(Label("Hud/CameraButton"), "Camera#2");
  EXPECT_EQ(Label("Hud/SongButton"), "Song#2");
  EXPECT_FALSE(Find("Hud/NewsTab").IsActiveSelf()) << "the run manager hides the news tab at the death";
  EXPECT_FALSE(Find("Hud/PauseButton").IsActiveSelf());
}

struct HeadlineCase {
  bool townSelected;
  bool docksSelected;
  const char* townScene;  // the run scene is GameTestRun
  const char* shown;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a failing
// case instead of dumping the struct's bytes.
void PrintTo(const HeadlineCase& c, std::ostream* out) {
  *out << "town " << c.townSelected << ", docks " << c.docksSelected << ", the town in " << c.townScene;
}

// The parameter interface is mixed in separately because the base fixture already brings in the
// test class itself.
class HeadlineTest : public CanvasHandlerTest, public ::testing::WithParamInterface<HeadlineCase> {};

// The place whose scene runs gives the news; in a scene that no place names, the last selected.
TEST_P(HeadlineTest, ThePlaceOfTheSceneGivesTheHeadlineElseTheLastSelected) {
  LoadRun();
  // Entry 0 is the town and entry 1 the docks. They are edited in place between the load and the
  // first frame, so the headline is chosen from these values.
  std::vector<Environments>& environments = Game().envData->enviornments;
  environments[0].selected = GetParam().townSelected;
  environments[0].sceneToLoad = GetParam().townScene;
  environments[1].selected = GetParam().docksSelected;
  RunFrames(1);
  EXPECT_EQ(Label("Hud/NewsTab/Headline"), GetParam().shown);
}

// The second row separates the two rules: the docks are selected, yet the running scene belongs to
// the town, so the town's news wins. In the fourth row no place names the scene and both are
// selected, so the later entry, the docks, gives the headline.
INSTANTIATE_TEST_SUITE_P(Catalogue, HeadlineTest,
                         ::testing::Values(HeadlineCase{true, false, "GameTestRun", "Chase in town"},
                                           HeadlineCase{false, true, "GameTestRun", "Chase in town"},
                                           HeadlineCase{true, false, "Elsewhere", "Chase in town"},
                                           HeadlineCase{true, true, "Elsewhere", "Chase at the docks"},
                                           HeadlineCase{false, false, "Elsewhere", "Scene news"}));

TEST_F(CanvasHandlerTest, TheSongControlCyclesTwoTracksAndRestartsTheMusic) {
  LoadRun();
  RunFrames(2);
  std::vector<int> indices;
  std::vector<std::string> captions, clips;
  for (int press = 0; press < 4; ++press) {
    // No frame runs between the press and the readings, so the index, the caption (index plus 1)
    // and the clip must all change inside the call.
    Hud().SwitchSong();
    indices.push_back(Game().selectedGameMusic);
    captions.push_back(Label("Hud/SongButton"));
    clips.push_back(MusicController::Instance->gameMusic->clip);
  }
  EXPECT_THAT(indices, ElementsAre(1, 0, 1, 0));
  EXPECT_THAT(captions, ElementsAre("Song#2", "Song#1", "Song#2", "Song#1"));
  EXPECT_THAT(clips, ElementsAre("RunMusicB", "RunMusicA", "RunMusicB", "RunMusicA"));
  EXPECT_TRUE(MusicController::Instance->gameMusic->IsPlaying());
}

TEST_F(CanvasHandlerTest, TheNextRunPlaysTheTrackTheSongControlChose) {
  LoadRun();
  RunFrames(2);
  Hud().SwitchSong();
  LoadRun();
  RunFor(0.12);
  EXPECT_EQ(MusicController::Instance->gameMusic->clip, "RunMusicB");
  EXPECT_TRUE(MusicController::Instance->gameMusic->IsPlaying());
  EXPECT_EQ(Label("Hud/SongButton"), "Song#2") << "the new HUD's first refresh";
}

// Without a camera switch in the scene the flag stays, and the caption still tells it.
TEST_F(CanvasHandlerTest, TheCameraCaptionNamesTheChosenCamera) {
  LoadRun();
  RunFrames(1);
  Game().thirdPersonCamera = true;
  Hud().UpdateCameraButtonText();
  EXPECT_EQ(Label("Hud/CameraButton"), "Camera#2");
  Game().thirdPersonCamera = false;
  // The caption still reads Camera#2 from the call above although the flag is now false, so
  // Camera#1 below shows that SwitchCamera rewrites the caption itself even when there is nothing
  // to switch.
  Hud().SwitchCamera();
  EXPECT_EQ(Label("Hud/CameraButton"), "Camera#1");
  EXPECT_EQ(warnings.size(), 1u) << "one warning names the missing camera switch";
}

TEST_F(CanvasHandlerTest, PayingCashPopsTheCashLabelAndPausingLeavesTheTimeScaleAlone) {
  LoadRun();
  RunFrames(1);
  const Animator& pop = *Find("Hud/Score/Cash").GetComponent<Animator>();
  EXPECT_EQ(pop.CurrentState(), "Idle");
  Run().AddCurrency(50);
  EXPECT_EQ(pop.CurrentState(), "Pop");

  Hud().PauseButton();
  EXPECT_TRUE(Game().paused);
  // Pausing is carried by the paused flag alone; the clock keeps its scale of 1.
  EXPECT_EQ(GetEngine().GetClock().TimeScale(), 1);
  Hud().ResumeButton();
  EXPECT_FALSE(Game().paused);
}

}  // namespace
}  // namespace ravelmoor::testing
