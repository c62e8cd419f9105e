#include "autopilot/JourneyEnvironmentVisit.h"

#include "game/GameManager.h"
#include "garage/EnviornmentData.h"
#include "platform/Engine.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Text.h"

namespace ravelmoor {
namespace {

constexpr std::string_view kScreenScene = "Environments";

// What a label of the active scene reads, or empty.
std::string_view LabelText(Engine& engine, std::string_view name) {
  const GameObject* object = engine.GetWorld().FindActiveByName(name);
  const Text* label = object ? object->GetComponent<Text>() : nullptr;
  return label ? std::string_view(label->text) : std::string_view();
}

}  // namespace

bool JourneyEnvironmentVisit::Step(Engine& engine, const Press& press) {
  const std::string& scene = engine.GetWorld().ActiveSceneName();
  const bool inMenu = scene == "MainMenu";
  switch (stage_) {
    case Stage::Profile:
      if (!inMenu) return false;
      // A button not yet usable is the menu's first layout on its way; none at all, a menu without a profile.
      if (press("ProfileButton")) {
        stage_ = Stage::ProfileBack;
      } else if (!engine.GetWorld().FindActiveByName("ProfileButton")) {
        stage_ = Stage::Places;
      }
      return true;
    case Stage::ProfileBack:
      if (press("BackButton")) stage_ = Stage::Places;
      return true;
    case Stage::Places:
      if (scene == kScreenScene) return OnTheScreen(engine, press);
      if (!inMenu) return false;
      if (target_.empty()) target_ = AffordablePlace(engine);
      if (target_.empty()) {
        stage_ = Stage::Done;
        return false;
      }
      press("EnvironmentButton");
      return true;
    case Stage::Starting:
      // START loads the place a second later; until then the screen is left as it is.
      if (scene == kScreenScene) return true;
      stage_ = Stage::Done;
      return false;
    case Stage::Done:
      return false;
  }
  return false;
}

bool JourneyEnvironmentVisit::OnTheScreen(Engine& engine, const Press& press) {
  const double now = engine.GetClock().UnscaledTime();
  if (arrivedAt_ < 0) arrivedAt_ = now;
  if (now - arrivedAt_ > kGiveUpAfter) {  // a screen that never shows the place: back to the menu
    target_.clear();
    arrivedAt_ = -1;
    stage_ = Stage::Done;
    return false;
  }
  const GameManager* game = GameManager::instance.Get();
  const EnviornmentData* catalogue = game ? game->envData : nullptr;
  if (!catalogue) return false;
  int shown = -1, wanted = -1;
  const std::string_view shownName = LabelText(engine, "EnvNameText");
  for (std::size_t i = 0; i < catalogue->enviornments.size(); ++i) {
    if (catalogue->enviornments[i].enviornmentName == shownName) shown = static_cast<int>(i);
    if (catalogue->enviornments[i].enviornmentName == target_) wanted = static_cast<int>(i);
  }
  if (wanted < 0 || shown < 0) return true;  // the screen's first refresh is on its way
  if (shown < wanted) {
    press("NextButton");
  } else if (shown > wanted) {
    press("PreviousButton");
  } else if (LabelText(engine, "EnvPriceText") != "Purchased") {
    if (press("PurchaseButton")) ++placesBought_;
  } else if (press("SelectButton")) {
    target_.clear();
    arrivedAt_ = -1;
    stage_ = Stage::Starting;
  }
  return true;
}

std::string JourneyEnvironmentVisit::AffordablePlace(Engine& engine) {
  const GameManager* game = GameManager::instance.Get();
  if (!game || !game->envData) return {};
  for (const Environments& place : game->envData->enviornments) {
    if (!place.purchased && game->totalCurrency >= place.price && engine.GetContent().HasScene(place.sceneToLoad)) {
      return place.enviornmentName;
    }
  }
  return {};
}

}  // namespace ravelmoor
