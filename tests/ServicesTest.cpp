/*
 * Runs adverts, consent, analytics, sign-in and the leaderboard inside a live engine and checks
 * what reaches the player, the log and the data folder. Tests choose the services' mode before a
 * scene loads, advance frames or simulated seconds until the delayed answers arrive, press
 * controls by name, and read the outcome from the managers' singletons, the captured log lines and
 * the files written. Waiting is part of each scenario: loads, sign-in and the consent form take
 * simulated time, so a result is read after the frames that bring it. The last test leaves the
 * test scene and plays through the shipped main menu.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/host/AppServices.h"
#include "platform/host/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "services/AdsManager.h"
#include "services/FirebaseMyScript.h"
#include "services/GPGS_AchievementsManager.h"
#include "services/GPGS_Manager.h"
#include "standins/AdvertPanel.h"
#include "standins/OutsideServices.h"
#include "tests/support/GameRunFixture.h"
#include "tests/support/ShippedEngine.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

// Reads in binary so that comparisons see the exact bytes, line ends included. A missing file
// gives an empty string instead of an error, so a comparison against expected text then fails
// plainly.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The test scene "ServicesTest": game state, adverts, analytics, leaderboard, sign-in, the two
// reward controls, the reward window and the advert panel, on stand-ins in the mode asked for.
class ServicesTest : public GameRunFixture {
 protected:
  // The services go in before the scene loads, because the scene's components begin to use them as
  // soon as it runs. The single frame gives those components a first update before the caller
  // looks at them. A failed load reports the latest logged error, if there is one.
  void Start(ServicesMode mode, const char* scene = "ServicesTest") {
    OutsideServices::Install(GetEngine(), mode, 7);
    ASSERT_TRUE(GetWorld().LoadSceneNow(scene)) << (errors.empty() ? "" : errors.back());
    RunFrames(1);
  }
  OutsideServices& Services() { return OutsideServices::Of(GetEngine()); }
  AdsManager& Ads() { return *AdsManager::Instance.Get(); }
  AdvertPanel& Panel() { return *Find("AdvertCanvas").GetComponent<AdvertPanel>(); }
  Button& ButtonNamed(std::string_view path) { return *Find(path).GetComponent<Button>(); }
  // Matches by prefix because these messages end in details that vary, such as the error text
  // after the colon.
  int ErrorsStartingWith(std::string_view start) const {
    return static_cast<int>(std::count_if(errors.begin(), errors.end(),
                                          [start](const std::string& line) { return line.starts_with(start); }));
  }
  // Frames until `done` holds, at most `seconds`; whether it came.
  template <class Done>
  bool RunUntil(Done done, double seconds = 10) {
    // Each frame is counted as 0.02 seconds, so the default of 10 allows about 500 frames. The
    // condition is tested before a frame runs, so one that already holds costs no time.
    for (double waited = 0; waited < seconds; waited += 0.02) {
      if (done()) return true;
      RunFrames(1);
    }
    // The last frame of the loop may have brought the condition about, so it is tested once more.
    return done();
  }
  // A control that is covered or disabled fails here, so the steps after a press can rely on its
  // having been accepted.
  void Press(std::string_view name) {
    ASSERT_EQ(GetEngine().GetUi().PressButton(name), UiSystem::PressResult::Pressed) << name;
  }
  // Until a rewarded advert is ready and the controls have seen it.
  bool WaitForRewardControls() {
    // Both conditions are needed: the controls learn of a loaded advert in their own update, so
    // they can lag behind the manager. The cash control alone is polled here; a test that presses
    // the other one checks it separately.
    return RunUntil(
        [&] { return Ads().RewardedAdAvailable() && ButtonNamed("Canvas/Rewards/RewardCashButton").interactable; });
  }
  // Taking the journal empties it, so each call counts the shows since the previous take. That is
  // how a test can expect 1 after the reward and then 0 after the close.
  int WindowShows() {
    const std::vector<std::string> journal = TakeJournal();
    return static_cast<int>(std::count(journal.begin(), journal.end(), "window.OnEnable"));
  }
};

// The amounts are the balances expected at the end, not differences, which works because the game
// starts these tests with no cash and no gems.
struct RewardCase {
  const char* control;
  double cash;
  int gems;
};

class RewardedAdvertTest : public ServicesTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedAdvertTest, WatchedToTheEndTheControlPaysItsRewardOnceAndShowsTheWindowOnce) {
  const RewardCase& c = GetParam();
  Start(ServicesMode::Online);
  ASSERT_TRUE(WaitForRewardControls()) << "the controls come when a rewarded advert has loaded";
  ASSERT_TRUE(ButtonNamed(std::string("Canvas/Rewards/") + c.control).interactable);
  // Discards what loading the scene wrote to the journal, so that the later count holds just the
  // shows caused by the reward.
  TakeJournal();
  Press(c.control);
  RunFrames(2);
  ASSERT_TRUE(Panel().IsShowing() && Panel().IsRewarded());
  // Goes slightly past the end of the advert. The reward is expected at that moment, while the
  // panel is still open, and not when the player closes it.
  RunSeconds(Panel().rewardedLength + 0.2);
  EXPECT_EQ(Game().totalCurrency, c.cash);
  EXPECT_EQ(Game().gemCount, c.gems);
  EXPECT_EQ(WindowShows(), 1);
  Press("CloseAdButton");
  // Three seconds serve two checks: a second payment would have time to appear, and the next
  // advert has time to load and enable the controls again.
  RunSeconds(3);
  EXPECT_EQ(Game().totalCurrency, c.cash) << "the close pays nothing more";
  EXPECT_EQ(Game().gemCount, c.gems);
  EXPECT_EQ(WindowShows(), 0);
  EXPECT_EQ(Ads().RewardsGranted(), 1);
  EXPECT_FALSE(Ads().freeCoinsRbool || Ads().freeGemsRbool) << "the reward used its flag";
  EXPECT_TRUE(ButtonNamed("Canvas/Rewards/RewardCashButton").interactable) << "a new advert came";
}

// The control's name doubles as the test's name, so it has to be unique and made of characters
// that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Controls, RewardedAdvertTest,
                         ::testing::Values(RewardCase{"RewardCashButton", 100, 0},
                                           RewardCase{"RewardGemsButton", 0, 5}),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(ServicesTest, ARewardedAdvertClosedEarlyGrantsNothingAndAsksForAnotherAtOnce) {
  Start(ServicesMode::Online);
  ASSERT_TRUE(WaitForRewardControls());
  Press("RewardCashButton");
  RunFrames(1);
  ASSERT_TRUE(Panel().IsShowing());
  EXPECT_FALSE(Panel().CloseAllowed());
  // This relies on rewardedCloseAfter plus 0.1 being shorter than rewardedLength. With a longer
  // close delay the advert would play to its end and pay, and the test would no longer cover an
  // early close.
  RunSeconds(Panel().rewardedCloseAfter + 0.1);
  ASSERT_TRUE(Panel().CloseAllowed()) << "the close control shows before the end";
  Press("CloseAdButton");
  RunFrames(2);
  EXPECT_FALSE(Panel().IsShowing());
  EXPECT_EQ(Game().totalCurrency, 0);
  EXPECT_TRUE(Ads().freeCoinsRbool) << "the flag stays for the next reward";
  EXPECT_TRUE(Ads().RewardAdNull()) << "the used advert is gone";
  // The tight limit of 1.6 seconds, in place of the default 10, is what tests "at once": a request
  // made much later would miss it.
  EXPECT_TRUE(RunUntil([&] { return Ads().RewardedAdAvailable(); }, 1.6)) << "a new one was asked for at once";
  // Lets another full advert length pass, so a payment timed from the start of the closed advert
  // would have fallen due by now.
  RunSeconds(Panel().rewardedLength);
  EXPECT_EQ(Game().totalCurrency, 0) << "nothing comes later either";
  EXPECT_EQ(Ads().RewardsGranted(), 0);
  EXPECT_TRUE(ButtonNamed("Canvas/Rewards/RewardCashButton").interactable) << "the controls come back once it loaded";
}

TEST_F(ServicesTest, OfflineTheControlsStayDisabledAndALoadIsAskedForEveryTenthOfASecond) {
  Start(ServicesMode::Offline);
  RunSeconds(1);
  // Counts from a baseline taken after the first second, so that whatever happens during start-up
  // does not disturb the rate being measured.
  const int failedBefore = ErrorsStartingWith("Rewarded Ad Failed to load and ad with error ");
  RunSeconds(2);
  const int failed = ErrorsStartingWith("Rewarded Ad Failed to load and ad with error ") - failedBefore;
  // One attempt every 0.1 seconds gives 20 failures in 2 seconds. One more or less is allowed,
  // because an attempt can fall on either side of the window's edges.
  EXPECT_GE(failed, 19);
  EXPECT_LE(failed, 21);
  EXPECT_FALSE(ButtonNamed("Canvas/Rewards/RewardCashButton").interactable);
  EXPECT_FALSE(ButtonNamed("Canvas/Rewards/RewardGemsButton").interactable);
  // Any refusal will do here; whether the control counts as disabled or covered is not the point.
  EXPECT_NE(GetEngine().GetUi().PressButton("RewardCashButton"), UiSystem::PressResult::Pressed);
  RunFrames(2);
  EXPECT_FALSE(Panel().IsShowing());
}

// The mode decides whether an interstitial can have loaded by the time of the death, and so which
// of the two outcomes is expected.
struct InterstitialCase {
  const char* name;
  ServicesMode mode;
  bool shown;
};

class InterstitialTest : public ServicesTest, public ::testing::WithParamInterface<InterstitialCase> {};

// The third death of a sequence, as the run manager calls it a second after the death.
TEST_P(InterstitialTest, TheThirdDeathShowsALoadedInterstitialOrStartsALoad) {
  const InterstitialCase& c = GetParam();
  Start(c.mode, "GameTestRun");
  // The run scene is given an advert canvas by hand, and the panel is later found on it by its
  // object name, AdvertCanvas, which differs from the template's name.
  GetWorld().Instantiate(GetEngine().GetContent().GetTemplate("TestAdvertCanvas"));
  RunSeconds(2);  // long enough for the first interstitial to load, when it can
  // The counter runs down from 3, so 1 stands for two deaths already counted. The death below uses
  // up the last step, and the counter is back at 3 afterwards.
  Game().adCounter = 1;
  Game().dead = true;
  // Forgets the load logged during the first two seconds. The single "Loading" line expected below
  // must therefore come from the death itself.
  infos.clear();
  // Covers the one-second delay between the death and the advert call, with 0.3 seconds to spare.
  RunSeconds(1.3);
  EXPECT_EQ(Game().adCounter, 3) << "reset whether or not one could be shown";
  EXPECT_EQ(Ads().InterstitialsShown(), c.shown ? 1 : 0);
  EXPECT_EQ(InfoCount("Showing interstitial ad."), c.shown ? 1 : 0);
  EXPECT_EQ(InfoCount("Loading the interstitial ad."), 1) << (c.shown ? "its replacement" : "none was ready");
  const AdvertPanel& panel = *GetWorld().FindActiveByName("AdvertCanvas")->GetComponent<AdvertPanel>();
  EXPECT_EQ(panel.IsShowing(), c.shown);
  if (!c.shown) return;
  EXPECT_EQ(InfoCount("Interstitial ad full screen content opened."), 1);
  EXPECT_FALSE(panel.CloseAllowed());
  // No margin is added, because the advert has already been open for part of the 1.3 seconds
  // above.
  RunSeconds(panel.interstitialCloseAfter);
  Press("CloseAdButton");
  RunFrames(2);
  EXPECT_FALSE(panel.IsShowing());
  EXPECT_EQ(InfoCount("Interstitial ad full screen content closed."), 1);
}

INSTANTIATE_TEST_SUITE_P(Loads, InterstitialTest,
                         ::testing::Values(InterstitialCase{"Loaded", ServicesMode::Online, true},
                                           InterstitialCase{"NoneReady", ServicesMode::Offline, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs the player's answer with the text expected under the preference key. That text also names
// the test.
struct ConsentCase {
  bool agreed;
  const char* stored;
};

class ConsentTest : public ServicesTest, public ::testing::WithParamInterface<ConsentCase> {};

// Either answer is an answer: the advert service starts, serving adverts as the answer allows.
TEST_P(ConsentTest, TheConsentFormAsksOnceAndItsAnswerStartsTheAdvertsAndIsKept) {
  Start(ServicesMode::Online);
  LocalConsent& consent = Services().LocalConsentService();
  ASSERT_TRUE(RunUntil([&] { return consent.FormWaiting(); }, 2));
  // The form is waiting but unanswered at this point, so an initialised service would mean that
  // the start did not depend on the answer.
  EXPECT_FALSE(Services().Advertising().IsInitialized()) << "not before the answer";
  EXPECT_TRUE(Ads().RewardedAdAvailable() || RunUntil([&] { return Ads().RewardedAdAvailable(); }))
      << "loads do not wait for the consent";
  consent.Answer(GetParam().agreed);
  RunFrames(2);
  EXPECT_TRUE(Services().Advertising().IsInitialized());
  EXPECT_EQ(GetEngine().GetApp().GetPreferences().GetString(LocalConsent::kPreferenceKey), GetParam().stored);
  EXPECT_EQ(consent.StoredAnswer(), GetParam().agreed);

  GetWorld().LoadScene("ServicesTest");  // a copy of the advert manager asks again: no form now
  RunSeconds(1.5);
  EXPECT_FALSE(consent.FormWaiting());
  // The reset just forgets the stored answer. No form appears until the next consent update, which
  // is why the scene is loaded again before waiting for one.
  Ads().ResetConsentForm();
  EXPECT_FALSE(GetEngine().GetApp().GetPreferences().HasKey(LocalConsent::kPreferenceKey));
  GetWorld().LoadScene("ServicesTest");
  EXPECT_TRUE(RunUntil([&] { return consent.FormWaiting(); }, 2)) << "after a reset the next update asks again";
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentTest,
                         ::testing::Values(ConsentCase{true, "agreed"}, ConsentCase{false, "declined"}),
                         [](const auto& info) { return std::string(info.param.stored); });

TEST_F(ServicesTest, AFailedConsentUpdateIsLoggedAndLeavesTheAdvertsUninitialisedButLoading) {
  Start(ServicesMode::Offline);
  RunSeconds(1);
  // Exactly one line shows that a failed consent update is not repeated during this second, unlike
  // the rewarded loads, which keep retrying.
  EXPECT_EQ(ErrorsStartingWith("Code: 2, Message: The consent service could not be reached."), 1);
  EXPECT_FALSE(Services().LocalConsentService().FormWaiting());
  EXPECT_FALSE(Services().Advertising().IsInitialized());
  EXPECT_GE(InfoCount("Loading the interstitial ad."), 1);
  EXPECT_GE(ErrorsStartingWith("interstitial ad failed to load an ad with error : "), 1);
}

TEST_F(ServicesTest, ACopyBroughtByALoadDestroysItselfWhileTheConsentUpdateRunsAgain) {
  Start(ServicesMode::Offline);
  RunSeconds(1);
  // Remembers the addresses before the reload. Finding the same ones afterwards proves that the
  // first instances survived and the newcomers gave way, not the reverse.
  AdsManager* ads = AdsManager::Instance.Get();
  FirebaseMyScript* analytics = FirebaseMyScript::Instance.Get();
  GPGS_AchievementsManager* leaderboard = GPGS_AchievementsManager::Instance.Get();
  GetWorld().LoadScene("ServicesTest");
  RunSeconds(1);
  EXPECT_EQ(AdsManager::Instance.Get(), ads);
  EXPECT_EQ(FirebaseMyScript::Instance.Get(), analytics);
  EXPECT_EQ(GPGS_AchievementsManager::Instance.Get(), leaderboard);
  int adsObjects = 0, analyticsObjects = 0;
  // The singleton pointers alone would not reveal a leftover copy, so the world's objects are
  // counted too. Each comparison adds 1 for an object that carries the component and 0 otherwise.
  GetWorld().ForEachObject([&](GameObject& object) {
    adsObjects += object.GetComponent<AdsManager>() != nullptr;
    analyticsObjects += object.GetComponent<FirebaseMyScript>() != nullptr;
  });
  EXPECT_EQ(adsObjects, 1);
  EXPECT_EQ(analyticsObjects, 1);
  // One failure comes from the first load and one from the copy, so the copy must reach its
  // consent request before it is destroyed.
  EXPECT_EQ(ErrorsStartingWith("Code: 2, Message: The consent service could not be reached."), 2)
      << "the copy asked for a consent update before it went";
}

TEST_F(ServicesTest, ARunAndADeathInGameSceneReachTheAnalyticsFileAsTwoLines) {
  // Start is not used here because the scene has to run under the name GameScene while its content
  // comes from another file. The logged event names end in that scene name.
  OutsideServices::Install(GetEngine(), ServicesMode::Online, 7);
  ASSERT_TRUE(
      LoadScene(ReadFile(std::filesystem::path(RAVELMOOR_TEST_CONTENT_DIR) / "scenes/GameTestRun.json"), "GameScene"));
  RunSeconds(1);
  Game().dead = true;
  RunSeconds(1);
  EXPECT_EQ(InfoCount("Log Event 1 Should Registered"), 1);
  EXPECT_EQ(InfoCount("Log Event 2 Should Registered"), 1);
  const std::string file = ReadFile(DataFolder() / LocalAnalytics::kFileName);
  std::vector<std::string> lines;
  // Collects the text before each newline and resumes just after it. For "a\nb\n" the starts are 0
  // and 2, and the search from 4 finds nothing and stops. Text without a closing newline is not
  // counted as a line.
  for (std::size_t start = 0, end; (end = file.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(file.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 2u) << file;
  // The clock time varies from run to run, so just the opening of the time field is compared, and
  // the event name at the other end of the line.
  EXPECT_TRUE(lines[0].starts_with("{\"time\": \"20")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("\"name\": \"Current_LevelGameScene\"}")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with("\"name\": \"Death_On_LevelGameScene\"}")) << lines[1];
}

// A replay's events, adverts and best score were dealt with when its run was played: while the
// services replay, none of them reaches the outside world, and afterwards all of them do again.
TEST_F(ServicesTest, WhileReplayingTheServicesPostNothingShowNoAdvertAndReportNoScore) {
  Start(ServicesMode::Online);
  RunSeconds(2);  // signed in, an interstitial loaded
  Game().highestScore = 83.99f;
  const std::filesystem::path leaderboard =
      Services().LocalGames().LeaderboardFile(GPGS_AchievementsManager::kLeaderboardId);
  const std::filesystem::path analytics = DataFolder() / LocalAnalytics::kFileName;
  // Asking for an interstitial logs either a show or a load, depending on whether one is ready.
  // Adding the two counts makes the check independent of which it was.
  const auto advertLines = [&] {
    return InfoCount("Showing interstitial ad.") + InfoCount("Loading the interstitial ad.");
  };
  // Replaying has to come first. Both files must still be absent after that pass and present after
  // the second, and a file once written would spoil the check for absence.
  for (const bool replaying : {true, false}) {
    SCOPED_TRACE(replaying ? "replaying" : "back to the game");
    Services().SetReplaying(replaying);
    const int eventsBefore = static_cast<int>(FirebaseMyScript::Instance->SentEvents().size());
    // Loading has already logged advert lines in the first two seconds, so these are compared with
    // a starting count. The analytics line has not occurred yet and can be compared with 0 and 1
    // directly.
    const int advertLinesBefore = advertLines();
    FirebaseMyScript::Instance->LevelEvent("GameScene");
    Ads().ShowInterstitialAd();
    GPGS_AchievementsManager::Instance->PostScoreToLeaderboard();
    RunSeconds(1);
    EXPECT_EQ(Services().Advertising().ShowsAdverts(), !replaying);
    EXPECT_EQ(static_cast<int>(FirebaseMyScript::Instance->SentEvents().size()), eventsBefore + (replaying ? 0 : 1));
    EXPECT_EQ(InfoCount("Log Event 1 Should Registered"), replaying ? 0 : 1);
    EXPECT_EQ(std::filesystem::exists(analytics), !replaying);
    EXPECT_EQ(advertLines() > advertLinesBefore, !replaying) << "an interstitial shown or asked for";
    EXPECT_EQ(std::filesystem::exists(leaderboard), !replaying);
  }
}

// Converting a float that does not fit the integer type is undefined in C++, so the odd inputs
// need defined results. Negative values, NaN and infinity give 0, while the finite 3.0e20, beyond
// the 64-bit limit of about 9.2e18, gives the largest value. Infinity is thus not treated as a
// very large score.
TEST(LeaderboardSecondsTest, TheBestScoreGoesUpAsWholeSecondsWithTheFractionDropped) {
  const struct {
    float best;
    std::int64_t posted;
  } cases[] = {{83.99f, 83},
               {83.0f, 83},
               {0.4f, 0},
               {0, 0},
               {-3.5f, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 0},
               {3.0e20f, std::numeric_limits<std::int64_t>::max()}};
  for (const auto& c : cases) EXPECT_EQ(GPGS_AchievementsManager::LeaderboardSeconds(c.best), c.posted) << c.best;
}

TEST_F(ServicesTest, APostedBestScoreIsKeptInTheDataFolderAsWholeSecondsWithItsTag) {
  Start(ServicesMode::Online);
  RunSeconds(2);  // signed in
  Game().highestScore = 83.99f;
  GPGS_AchievementsManager::Instance->PostScoreToLeaderboard();
  RunSeconds(1);
  // Compares the whole file, so a second entry or a fractional score would fail as well.
  EXPECT_EQ(ReadFile(Services().LocalGames().LeaderboardFile(GPGS_AchievementsManager::kLeaderboardId)),
            "83 FirstDaily\n");
  EXPECT_EQ(std::string(GPGS_AchievementsManager::kLeaderboardId).size(), 18u);
}

TEST_F(ServicesTest, ACancelledSignInEnablesTheControlAndASignInByHandLaterSucceeds) {
  // The cancellation is scripted before the scene loads, because the scene signs in by itself
  // during its first seconds. It applies to the next attempt alone, which leaves the later press
  // free to succeed.
  OutsideServices::Install(GetEngine(), ServicesMode::Online, 7).LocalGames().ScriptNextSignIn(SignInStatus::Canceled);
  ASSERT_TRUE(GetWorld().LoadSceneNow("ServicesTest"));
  RunSeconds(2);
  const GPGS_Manager& signIn = *Find("SignIn").GetComponent<GPGS_Manager>();
  EXPECT_TRUE(signIn.Token.empty());
  EXPECT_EQ(signIn.Error, "Failed to retrieve Google play games authorization code");
  EXPECT_EQ(InfoCount("Login Unsuccessful"), 1);
  EXPECT_TRUE(ButtonNamed("Canvas/SignInButton").interactable);
  EXPECT_FALSE(Game().gpgsActivate);

  Press("SignInButton");
  RunSeconds(2);
  EXPECT_EQ(InfoCount("Login with Google Play games successful."), 1);
  EXPECT_FALSE(ButtonNamed("Canvas/SignInButton").interactable);
  EXPECT_TRUE(Game().gpgsActivate);
  EXPECT_FALSE(signIn.Token.empty()) << "the access code came";
}

TEST_F(ServicesTest, TheAccessCodeIsInNeitherTheLogNorAnyFileOfTheDataFolder) {
  std::vector<std::string> lines;
  // Attached before the start, so that the lines written during sign-in, when the code arrives,
  // are captured too.
  GetEngine().GetLog().AddSink([&lines](LogLevel, std::string_view message) { lines.emplace_back(message); });
  Start(ServicesMode::Online);
  RunSeconds(2);
  const std::string token = Find("SignIn").GetComponent<GPGS_Manager>()->Token;
  // The length check gives the searches below their meaning: an empty code would be found in every
  // string, and a very short one could match by chance.
  ASSERT_GE(token.size(), 16u);
  // Save, post and reload make the game write its files while the code is in memory, so there is
  // something to search.
  SaveLoad::instance->Save();
  GPGS_AchievementsManager::Instance->PostScoreToLeaderboard();
  GetWorld().LoadScene("ServicesTest");
  RunSeconds(1);
  for (const std::string& line : lines) EXPECT_EQ(line.find(token), std::string::npos) << line;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(ReadFile(entry.path()).find(token), std::string::npos) << entry.path();
  }
  // Guards against an empty folder, where the loop above would pass without having read anything.
  EXPECT_GE(files, 2) << "the save and the leaderboard at least";
}

}  // namespace
}  // namespace ravelmoor::testing

namespace ravelmoor::testing {
namespace {

// The shipped main menu: the consent dialog comes over the privacy notice on a fresh install,
// and its answer puts it away for good; the settings' reset brings it back at the next update.
TEST(ShippedConsentTest, TheMenuAsksForConsentFirstThenForThePrivacyNotice) {
  // An empty folder makes this a fresh install, with neither a consent answer nor an accepted
  // privacy notice stored.
  const std::filesystem::path folder = FreshTestFolder("consent");
  ShippedEngine game(folder);
  ASSERT_TRUE(game.Start("MainMenu"));
  game.RunSeconds(1.5);
  GameObject& dialog = game.Find("Canvas/ConsentDialog/Dialog");
  ASSERT_TRUE(dialog.IsActiveInHierarchy());
  // The notice is already active beneath the dialog. The same AcceptButton is therefore refused as
  // covered at first and accepted once the dialog has gone.
  ASSERT_TRUE(game.Find("Canvas/PrivacyPolicyScreen").IsActiveSelf());
  UiSystem& ui = game.GetEngine().GetUi();
  EXPECT_EQ(ui.PressButton("AcceptButton"), UiSystem::PressResult::Covered) << "the consent comes first";
  EXPECT_EQ(ui.PressButton("ConsentAgreeButton"), UiSystem::PressResult::Pressed);
  game.RunSeconds(0.5);
  EXPECT_FALSE(dialog.IsActiveInHierarchy());
  EXPECT_TRUE(OutsideServices::Of(game.GetEngine()).Advertising().IsInitialized());
  EXPECT_EQ(ui.PressButton("AcceptButton"), UiSystem::PressResult::Pressed);

  game.Click("Canvas/SettingsScreen/Panel/ResetConsentButton");
  // The reset alone does not reopen the dialog; loading the menu again brings the consent update
  // that does.
  game.GetWorld().LoadScene("MainMenu");
  game.RunSeconds(1.5);
  EXPECT_TRUE(game.Find("Canvas/ConsentDialog/Dialog").IsActiveInHierarchy()) << "asked again after the reset";
  EXPECT_TRUE(game.problems.empty()) << game.problems.front();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ravelmoor::testing
