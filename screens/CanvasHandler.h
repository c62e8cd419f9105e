#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Animator;
class Image;
class Text;

// The in-run heads-up display: time, cash, heat, the news tab and the run's controls. Its labels
// are refreshed every 0.1 s of game time; after the death the time, cash and heat stay as they
// were while the button captions still follow the game state.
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
  // Sets the label's text, or warns once that the field (a literal) is not set.
  void SetLabel(const Ref<Text>& label, std::string_view field, std::string_view text);

  Ref<Animator> currencyTextAnim;
  int cashPops_ = 0;
  std::vector<std::string_view> missingReported_;
};

}  // namespace ravelmoor
