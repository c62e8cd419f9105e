#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SingletonSlot.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;

// The run screen's two pop-up labels: the cash of each bonus and a quote after police crashes.
class BonusDisplay : public Component {
 public:
  inline static SingletonSlot<BonusDisplay> Instance;

  Ref<GameObject> motivationText;  // the quote's label
  Ref<GameObject> bonusPrice;      // the bonus amount's label
  std::vector<std::string> motivationTexts;

  void Awake() override { Instance.RegisterIfVacant(*this); }
  void Start() override;

  // "+750" for 750; halves go to the even neighbour.
  void ShowBonus(float bonusValue);
  void ShowMotivation();

  // What the labels would read, until the interface layer gives them text.
  const std::string& BonusText() const { return bonusText_; }
  const std::string& MotivationText() const { return motivationQuote_; }
  static std::string BonusTextFor(float bonusValue);

  static void Describe(TypeBuilder<BonusDisplay>& type);

 private:
  std::string bonusText_;
  std::string motivationQuote_;
};

}  // namespace ravelmoor
