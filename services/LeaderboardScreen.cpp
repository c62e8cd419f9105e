/*
 * Fills the leaderboard's two labels from the game services for as long as the component is
 * enabled. OnEnable asks at once and starts a timer that asks again; each request formats its
 * answer in the service's callback and posts the finished text to the main thread, where
 * ShowScores writes it. Show and Hide only switch the object's active state, which in turn starts
 * and stops the timer.
 */
#include "services/LeaderboardScreen.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/threads/MainThreadQueue.h"
#include "platform/ui/Text.h"
#include "services/GPGS_AchievementsManager.h"
#include "standins/OutsideServices.h"

namespace ravelmoor {

namespace {

constexpr double kRefreshSeconds = 1.0;

// Ranks follow the order of the list, which is not sorted here. A score of 125 seconds reads 02:05
// and then 125 s, followed by its tag; minutes are not split into hours, so 3725 gives 62:05.
std::string ScoreLines(const std::vector<LeaderboardScore>& scores) {
  std::string lines;
  for (std::size_t rank = 0; rank < scores.size(); ++rank) {
    const std::int64_t seconds = scores[rank].score;
    char line[96];
    std::snprintf(line, sizeof line, "%2zu.   %02lld:%02lld   %lld s   ", rank + 1,
                  static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60),
                  static_cast<long long>(seconds));
    lines += line + scores[rank].tag + "\n";
  }
  return lines;
}

}  // namespace

void LeaderboardScreen::OnEnable() {
  Refresh();
  // The string is the name Describe registers the method under, so the two must change together.
  InvokeRepeating("Refresh", kRefreshSeconds, kRefreshSeconds);
}

// Stops further requests only; an answer already on its way is still posted to the main thread.
void LeaderboardScreen::OnDisable() { CancelInvoke("Refresh"); }

void LeaderboardScreen::Show() { Object().SetActive(true); }
void LeaderboardScreen::Hide() { Object().SetActive(false); }

void LeaderboardScreen::PostBestScore() {
  if (GPGS_AchievementsManager* leaderboard = GPGS_AchievementsManager::Instance.Get()) {
    leaderboard->PostScoreToLeaderboard();
  } else {
    GetLog().WarningOnce("LeaderboardScreen.leaderboard",
                         "LeaderboardScreen: no GPGS_AchievementsManager; include the application objects");
  }
}

void LeaderboardScreen::Refresh() {
  MainThreadQueue& mainThread = GetEngine().GetMainThreadQueue();
  auto self = std::make_shared<Ref<LeaderboardScreen>>(this);
  OutsideServices::Of(GetEngine())
      .GameServices()
      .LoadScores(GPGS_AchievementsManager::kLeaderboardId,
                  [&mainThread, self = std::move(self)](bool ok, std::vector<LeaderboardScore> scores) mutable {
                    // Only finished text crosses to the main thread, and self moves with it, so
                    // the Ref is neither read nor released in this callback.
                    mainThread.Post([self = std::move(self), ok, lines = ScoreLines(scores)] {
                      if (LeaderboardScreen* screen = self->Get()) screen->ShowScores(ok, lines);
                    });
                  });
}

void LeaderboardScreen::ShowScores(bool ok, const std::string& lines) {
  if (Text* label = scoresText.Get()) label->text = ok ? lines : "";
  if (Text* label = statusText.Get()) {
    label->text = !ok             ? "The leaderboard cannot be reached. Sign in and try again."
                  : lines.empty() ? "No scores posted yet. Post your best!"
                                  : "Best times on this device, in whole seconds";
  }
}

void LeaderboardScreen::Describe(TypeBuilder<LeaderboardScreen>& type) {
  type.Field("scoresText", &LeaderboardScreen::scoresText).Field("statusText", &LeaderboardScreen::statusText);
  type.Method("Show", &LeaderboardScreen::Show)
      .Method("Hide", &LeaderboardScreen::Hide)
      .Method("PostBestScore", &LeaderboardScreen::PostBestScore)
      .Method("Refresh", &LeaderboardScreen::Refresh);
}

}  // namespace ravelmoor
