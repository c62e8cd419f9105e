#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Input;

// The first run's word on how to steer and brake, over the HUD until the player first steers.
// It speaks of the screen's halves while a touch screen is in use and of the keys otherwise,
// fades on the first steer and then sets `GameManager.tutorialComplete`, which the next save
// keeps; a run that starts with the flag set hides it at once, and a run that ends before the
// first steer takes it away unset. It reads input and writes nothing that the run's simulation
// reads.
class FirstRunHint : public Component {
 public:
  Ref<Text> touchWords;
  Ref<Text> keyWords;
  float fadeSeconds = 0.6f;  // game time from the first steer until the hint is gone

  // Decides at once, so a run after the hint was seen never draws it, not even for a frame.
  void Awake() override;
  void Update() override;

  bool IsFading() const { return fadeLeft_ >= 0; }
  bool ShowsTouchWords() const { return touchInUse_; }

  static void Describe(TypeBuilder<FirstRunHint>& type);

 private:
  // A finger on the screen makes the words the touch ones, a key or a stick the key ones.
  void FollowInputInUse(const Input& input);
  void ShowWords();
  // Every graphic of the hint, its own included, with the alpha it was made with.
  void CollectGraphics(GameObject& object);
  // 1 until the first steer, then falling to 0 over `fadeSeconds`.
  float Opacity() const;
  void SetOpacity(float opacity);
  void Finish();

  struct FadedGraphic {
    Ref<Graphic> graphic;
    float alpha = 1;
  };
  std::vector<FadedGraphic> graphics_;
  bool touchInUse_ = false;
  bool hiddenForPause_ = false;
  float fadeLeft_ = -1;  // seconds; negative until the first steer
};

}  // namespace ravelmoor
