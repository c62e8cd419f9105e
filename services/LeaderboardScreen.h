#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Text;

// The menu's leaderboard: the best scores posted to the game services, refreshed while shown.
class LeaderboardScreen : public Component {
 public:
  Ref<Text> scoresText;
  Ref<Text> statusText;

  void OnEnable() override;
  void OnDisable() override;
  void Show();
  void Hide();
  // Posts the best score through the application's leaderboard component.
  void PostBestScore();
  void Refresh();

  static void Describe(TypeBuilder<LeaderboardScreen>& type);

 private:
  void ShowScores(bool ok, const std::string& lines);
};

}  // namespace ravelmoor
