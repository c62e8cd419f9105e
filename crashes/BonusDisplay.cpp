#include "crashes/BonusDisplay.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/TypeBuilder.h"

namespace ravelmoor {

void BonusDisplay::Start() {
  if (GameObject* label = bonusPrice.Get()) label->SetActive(false);
  if (GameObject* label = motivationText.Get()) label->SetActive(false);
}

std::string BonusDisplay::BonusTextFor(float bonusValue) {
  // nearbyint rounds in the current mode, which is to nearest with halves to even.
  return "+" + std::to_string(static_cast<long long>(std::nearbyint(bonusValue)));
}

void BonusDisplay::ShowBonus(float bonusValue) {
  bonusText_ = BonusTextFor(bonusValue);
  if (GameObject* label = bonusPrice.Get()) label->SetActive(true);
}

void BonusDisplay::ShowMotivation() {
  GameObject* label = motivationText.Get();
  if (label && label->IsActiveSelf()) return;
  if (motivationTexts.empty()) {
    GetLog().WarningOnce("BonusDisplay.quotes",
                         "BonusDisplay on " + Object().Path() + ": motivationTexts is empty; add the quotes to show");
    return;
  }
  motivationQuote_ = motivationTexts[GetRandom().Range(0, static_cast<int>(motivationTexts.size()))];
  if (label) label->SetActive(true);
}

void BonusDisplay::Describe(TypeBuilder<BonusDisplay>& type) {
  type.Field("motivationText", &BonusDisplay::motivationText)
      .Field("bonusPrice", &BonusDisplay::bonusPrice)
      .Field("motivationTexts", &BonusDisplay::motivationTexts);
  type.Method("ShowMotivation", &BonusDisplay::ShowMotivation);
}

}  // namespace ravelmoor
