#include "autopilot/JourneyAdvertWatch.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "standins/AdvertPanel.h"

namespace ravelmoor {

const AdvertPanel* JourneyAdvertWatch::ShownPanel(Engine& engine) {
  const GameObject* canvas = engine.GetWorld().FindActiveByName("AdvertCanvas");
  const AdvertPanel* panel = canvas ? canvas->GetComponent<AdvertPanel>() : nullptr;
  return panel && panel->IsShowing() ? panel : nullptr;
}

// A rewarded advert closed early earns nothing, so the bot watches it to the end.
bool JourneyAdvertWatch::WaitingForReward(const AdvertPanel& panel) {
  return panel.IsRewarded() && !panel.WatchedToEnd();
}

}  // namespace ravelmoor
