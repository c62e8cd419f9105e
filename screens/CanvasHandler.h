#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "police/VehicleType.h"
#include "screens/NewsTicker.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Animator;
class Image;
class LevelManager;
class RectTransform;
class Text;
struct PursuitNews;

// The in-run heads-up display: time, cash, heat with the police tier it brings, the news tab with
// the pursuit's milestones, and the run's controls. Its labels are refreshed every 0.1 s of game
// time; after the death the time, cash, heat and news stay as they were while the button
// captions still follow the game state.
class CanvasHandler : public Component {
 public:
  Ref<Text> scoreText;
  Ref<Text> currencyText;  // its object carries the animator of the cash pop
  Ref<Text> newsHeadline;
  Ref<Text> cameraText;
  Ref<Text> songText;
  Ref<GameObject> pauseButton;
  Ref<GameObject> scoreDisplayer;
  Ref<GameObject> newsChannelTab;
  Ref<Image> heat;  // the heat meter, filled to heat / maxHeat

  // The tier display; a HUD may leave any of it out.
  Ref<Text> tierText;                  // the police tier the heat brings now
  Ref<Text> nextTierText;              // the next tier and the heat it begins at, or "MAX"
  Ref<Text> tierTimeText;              // time in a vehicle since the tier began
  Ref<RectTransform> tierMark;         // placed on the meter where the vans' tier begins
  std::vector<std::string> tierNames;  // cars, vans, the top tier
  PursuitNews* pursuitNews = nullptr;  // the news tab's milestones; none, no milestones

  static constexpr double kRefreshSeconds = 0.1;

  void Start() override;

  void FakeUpdate();
  void UpdateCameraButtonText();
  void UpdateSongText();
  void PauseButton();
  void ResumeButton();
  void SwitchCamera();
  void SwitchSong();
  // Plays the cash label's "Pop" animation.
  void CashPopAnimation();

  int CashPopCount() const { return cashPops_; }

  static void Describe(TypeBuilder<CanvasHandler>& type);

 private:
  void ShowHeadline();
  void ShowHeatTier(const LevelManager& run);
  void ShowNews(const LevelManager& run);
  std::string_view TierName(VehicleType tier) const;
  // Sets the label's text, or warns once that the field (a literal) is not set.
  void SetLabel(const Ref<Text>& label, std::string_view field, std::string_view text);

  Ref<Animator> currencyTextAnim;
  VehicleType shownTier_ = VehicleType::Car;
  float tierSince_ = 0;  // the run's score when the shown tier began
  NewsTicker ticker_;
  std::string placeHeadline_;  // what the news tab says between milestones
  bool showingMilestone_ = false;
  int cashPops_ = 0;
  std::vector<std::string_view> missingReported_;
};

}  // namespace ravelmoor
