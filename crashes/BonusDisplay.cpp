#include "crashes/BonusDisplay.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenRunner.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {

namespace {
constexpr double kStepSeconds = 0.05;
constexpr float kRiseTo = 500;  // canvas units above the canvas's bottom edge, just under the HUD's top panel
constexpr float kRiseSeconds = 1;
constexpr float kFadePerSecond = 2;  // of alpha, per second of frame time
constexpr Vector3 kBonusStart{0, -75, 0};
constexpr float kMotivationStartY = -200;
constexpr float kMotivationSpreadX = 300;
// The rise's end as the label's anchored height: kRiseTo above the bottom of the area it is laid
// out in, wherever its designer put its anchor.
float RiseEnd(Engine& engine, const GameObject& label, const RectTransform& rect) {
  const GameObject* parent = label.Parent();
  if (!parent) return kRiseTo;
  float areaHeight = 0;
  if (const Canvas* canvas = parent->GetComponent<Canvas>()) {
    const Input& input = engine.GetInput();
    const float scale = canvas->ScaleFactor(input.ScreenWidth(), input.ScreenHeight());
    if (scale > 0) areaHeight = static_cast<float>(input.ScreenHeight()) / scale;
  } else if (const RectTransform* area = parent->GetComponent<RectTransform>(); area && area->PixelScale() > 0) {
    areaHeight = area->ScreenRect().height / area->PixelScale();
  }
  return kRiseTo - rect.anchorMin.y * areaHeight;
}

}  // namespace

void BonusDisplay::Start() {
  if (GameObject* label = bonusPrice.Get()) {
    if (const Text* text = label->GetComponent<Text>()) colorOfBonusText = text->color;
    label->SetActive(false);
  }
  if (GameObject* label = motivationText.Get()) {
    if (const Text* text = label->GetComponent<Text>()) colorOfMotivationText = text->color;
    label->SetActive(false);
  }
}

std::string BonusDisplay::BonusTextFor(float bonusValue) {
  // nearbyint rounds in the current mode, which is to nearest with halves to even.
  return "+" + std::to_string(static_cast<long long>(std::nearbyint(bonusValue)));
}

void BonusDisplay::ShowBonus(float bonusValue) {
  bonusText_ = BonusTextFor(bonusValue);
  GameObject* label = bonusPrice.Get();
  if (!label) {
    GetLog().WarningOnce("BonusDisplay.bonusPrice",
                         "BonusDisplay on " + Object().Path() + ": bonusPrice is not set; no bonus pop-up shows");
    return;
  }
  if (Text* text = LabelParts(*label)) text->text = bonusText_;
  label->SetActive(true);
  StartRoutine("ShowBonusCR");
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
  if (!label) {
    GetLog().WarningOnce("BonusDisplay.motivationText",
                         "BonusDisplay on " + Object().Path() + ": motivationText is not set; no quote pop-up shows");
    return;
  }
  if (Text* text = LabelParts(*label)) text->text = motivationQuote_;
  label->SetActive(true);
  StartRoutine("ShowMotivationCR");
}

// Several of these may fade the bonus label at once, each with its own alpha; the colour on
// screen is the one the latest step set, and whichever reaches 0 first switches the label off.
Routine BonusDisplay::ShowBonusCR() {
  float alpha = 1;
  if (GameObject* label = bonusPrice.Get()) Place(*label, kBonusStart);
  while (true) {
    co_await WaitSeconds{kStepSeconds};
    GameObject* label = bonusPrice.Get();
    if (!label || !Fade(*label, colorOfBonusText, alpha)) co_return;
  }
}

Routine BonusDisplay::ShowMotivationCR() {
  float alpha = 1;
  const float x = GetRandom().Range(-kMotivationSpreadX, kMotivationSpreadX);
  if (GameObject* label = motivationText.Get()) Place(*label, {x, kMotivationStartY, 0});
  while (true) {
    co_await WaitSeconds{kStepSeconds};
    GameObject* label = motivationText.Get();
    if (!label || !Fade(*label, colorOfMotivationText, alpha)) co_return;
  }
}

void BonusDisplay::Place(GameObject& label, Vector3 anchored) {
  if (RectTransform* rect = label.GetComponent<RectTransform>()) rect->anchoredPosition = anchored;
}

bool BonusDisplay::Fade(GameObject& label, Color designed, float& alpha) {
  // Each step starts a new rise from where the label is now. The tween runner keeps one tween per
  // rectangle and lets the newer replace the older; with several side by side the newest would
  // be written last every frame and be the one seen, so the label moves just the same.
  if (RectTransform* rect = label.GetComponent<RectTransform>()) {
    GetEngine().GetUi().Tweens().MoveAnchorY(*rect, RiseEnd(GetEngine(), label, *rect), kRiseSeconds);
  }
  // The frame time, not the wait: the fade runs faster at lower frame rates, as designed.
  alpha -= kFadePerSecond * GetClock().DeltaTime();
  if (Text* text = label.GetComponent<Text>()) text->color = {designed.r, designed.g, designed.b, alpha};
  if (alpha > 0) return true;
  label.SetActive(false);
  return false;
}

Text* BonusDisplay::LabelParts(GameObject& label) const {
  Text* text = label.GetComponent<Text>();
  if (!text || !label.GetComponent<RectTransform>()) {
    GetLog().WarningOnce("BonusDisplay.label." + label.Path(),
                         "BonusDisplay: label " + label.Path() +
                             " needs a RectTransform and a Text; the pop-up goes on without what is missing");
  }
  return text;
}

void BonusDisplay::Describe(TypeBuilder<BonusDisplay>& type) {
  type.Field("motivationText", &BonusDisplay::motivationText)
      .Field("bonusPrice", &BonusDisplay::bonusPrice)
      .Field("motivationTexts", &BonusDisplay::motivationTexts);
  type.Method("ShowMotivation", &BonusDisplay::ShowMotivation);
  type.Routine("ShowBonusCR", &BonusDisplay::ShowBonusCR).Routine("ShowMotivationCR", &BonusDisplay::ShowMotivationCR);
}

}  // namespace ravelmoor
