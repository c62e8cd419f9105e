#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SingletonSlot.h"
#include "platform/maths/Color.h"
#include "platform/maths/Vector3.h"
#include "platform/time/Routine.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Text;

// The run screen's two pop-up labels: the cash of each bonus and a quote after police crashes.
// Each pop-up drifts up toward y 500 and fades by twice the frame time every 0.05 s, so about
// 1.5 s at 60 frames a second.
class BonusDisplay : public Component {
 public:
  inline static SingletonSlot<BonusDisplay> Instance;

  // Labels: objects with a RectTransform and a Text.
  Ref<GameObject> motivationText;
  Ref<GameObject> bonusPrice;
  std::vector<std::string> motivationTexts;

  void Awake() override { Instance.RegisterIfVacant(*this); }
  void Start() override;

  // "+750" for 750; halves go to the even neighbour. A bonus while one still fades adds a
  // second fade of the same label.
  void ShowBonus(float bonusValue);
  // Refused while a quote is on screen.
  void ShowMotivation();

  Routine ShowBonusCR();
  Routine ShowMotivationCR();

  // The last text each label was given, also when a label has no Text to show it.
  const std::string& BonusText() const { return bonusText_; }
  const std::string& MotivationText() const { return motivationQuote_; }
  static std::string BonusTextFor(float bonusValue);

  static void Describe(TypeBuilder<BonusDisplay>& type);

 private:
  // Puts the label at its starting place (canvas units from its anchor).
  void Place(GameObject& label, Vector3 anchored);
  // One step of a fade: another rise, the alpha down by twice the frame time. False once the
  // label has faded out and been switched off.
  bool Fade(GameObject& label, Color designed, float& alpha);
  // The label's Text, or null; warns once per label that lacks its Text or RectTransform.
  Text* LabelParts(GameObject& label) const;

  Color colorOfBonusText;
  Color colorOfMotivationText;
  std::string bonusText_;
  std::string motivationQuote_;
};

}  // namespace ravelmoor
