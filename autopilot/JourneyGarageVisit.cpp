/*
 * Decides, one frame at a time, what the bot does on a garage trip and hands the decision back as
 * an Action, pressing nothing itself. DueAfterRun arms a trip; Step then carries it through
 * choosing, stepping the screen to the target, buying, painting and selecting, and Finish disarms
 * it. Buying and selecting advance on the catalogue's purchased and selected flags, not on the
 * press, so a press without effect is asked for again. An armed trip comes before the return from
 * the run on foot, which has no phase of its own.
 */
#include "autopilot/JourneyGarageVisit.h"

#include <cstdio>
#include <string>

#include "game/GameManager.h"
#include "garage/ColorChange.h"
#include "garage/EnviornmentData.h"
#include "garage/PlayerData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/SceneTapRouter.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/CarController.h"

namespace ravelmoor {
namespace {

using Action = JourneyGarageVisit::Action;

Action Wait() { return {}; }
Action Press(std::string_view button) { return {Action::Kind::Press, button, {}}; }

PlayerData* Catalogue() {
  GameManager* game = GameManager::instance.Get();
  return game ? game->playerData : nullptr;
}

// Once it has bought a vehicle, the bot saves for the next place it can play: a vehicle is paid
// only from the cash beyond that place's price. Gems are never saved.
double SpendableCash(Engine& engine, const GameManager& game, const PlayerData& catalogue) {
  // Saving starts with the second owned entry; before that, or without a place list, the whole
  // bank may be spent. With 12000 in the bank and unowned playable places at 5000 and 8000 the
  // result is 7000; with 3000 it is -2000, which meets no price of zero or more.
  int owned = 0;
  for (const Players& entry : catalogue.players) owned += entry.purchased ? 1 : 0;
  if (owned < 2 || !game.envData) return game.totalCurrency;
  double savings = 0;
  for (const Environments& place : game.envData->enviornments) {
    if (place.purchased || !engine.GetContent().HasScene(place.sceneToLoad)) continue;
    if (savings == 0 || place.price < savings) savings = place.price;
  }
  return game.totalCurrency - savings;
}

bool Affordable(const Players& entry, const GameManager& game, double cash) {
  return entry.purchaseType == PurchaseType::Gems ? game.gemCount >= entry.premiumPrice
                                                  : cash >= static_cast<double>(entry.price);
}

// A vehicle to drive, not the driver on foot, who is an entry of the catalogue too.
bool IsVehicle(const Players& entry) {
  // An entry without a template counts as no vehicle; testing that first keeps the prototype from
  // being reached through an empty reference.
  return entry.vehicleTemplate && entry.vehicleTemplate.prototype->GetComponent<CarController>() != nullptr;
}

// The position on show as the screen's "3/8" reads, from 0; -1 while it reads nothing.
int ShownPosition(Engine& engine) {
  const GameObject* label = engine.GetWorld().FindActiveByName("CarCountText");
  const Text* text = label ? label->GetComponent<Text>() : nullptr;
  int position = 0;
  // "3/8" is read as 3 and returned as 2, to be compared with catalogue indexes. Text with no
  // leading number gives -1, which callers answer by waiting.
  if (!text || std::sscanf(text->text.c_str(), "%d/", &position) != 1) return -1;
  return position - 1;
}

bool Usable(Engine& engine, std::string_view name) {
  const GameObject* object = engine.GetWorld().FindActiveByName(name);
  const Button* button = object ? object->GetComponent<Button>() : nullptr;
  return button && button->interactable;
}

}  // namespace

// May be asked repeatedly at one game-over: lastRunAsked_ lets run 3 arm the trip once, so asking
// again after Finish does not restart it. latestRun_ is stored first because WalkedAndBack reads
// it in the return.
bool JourneyGarageVisit::DueAfterRun(int runsSeen) {
  latestRun_ = runsSeen;
  if (runsSeen % kRunsBetweenVisits == 0 && runsSeen != lastRunAsked_) {
    lastRunAsked_ = runsSeen;
    due_ = true;
    phase_ = Phase::Choose;
    // Cleared here so that Step stamps the time at its first frame of the trip, not at the
    // game-over screen.
    arrivedAt_ = -1;
  }
  return due_ || WalkedAndBack();
}

// With the walker chosen after run 3, this stays false until run 4 is reported, which gives him
// his run. It turns false again by itself once a vehicle is the selected entry.
bool JourneyGarageVisit::WalkedAndBack() const {
  const PlayerData* catalogue = Catalogue();
  if (walkBoughtAtRun_ == 0 || latestRun_ <= walkBoughtAtRun_ || !catalogue) return false;
  for (const Players& entry : catalogue->players) {
    if (entry.selected && !IsVehicle(entry)) return true;
  }
  return false;
}

Action JourneyGarageVisit::Step(Engine& engine) {
  if (!due_ && WalkedAndBack()) return BackToAVehicle(engine);
  if (!due_) return {Action::Kind::Done, {}, {}};
  if (arrivedAt_ < 0) arrivedAt_ = engine.GetClock().Time();
  PlayerData* catalogue = Catalogue();
  if (!catalogue) return Finish(engine, "no catalogue to shop from");
  // The entry is looked up again from its index at each step, so no pointer into the catalogue is
  // kept between frames. It is null while nothing is chosen.
  const Players* entry = target_ >= 0 && static_cast<std::size_t>(target_) < catalogue->players.size()
                             ? &catalogue->players[static_cast<std::size_t>(target_)]
                             : nullptr;
  switch (phase_) {
    case Phase::Choose:
      return ChooseTarget(engine);
    case Phase::Walk:
      return WalkToTarget(engine);
    case Phase::Buy:
      return entry ? Buy(engine, *entry) : Finish(engine, "lost the vehicle it chose");
    case Phase::Paint:
      return Paint(engine);
    case Phase::Select:
      if (!entry || entry->selected) return Finish(engine, "selected it");
      return Usable(engine, "SelectButton") ? Press("SelectButton") : Wait();
    case Phase::Done:
      break;
  }
  return Finish(engine, "done");
}

// After the walk: the dearest vehicle it owns, selected again.
Action JourneyGarageVisit::BackToAVehicle(Engine& engine) {
  const PlayerData* catalogue = Catalogue();
  int best = -1;
  for (std::size_t i = 0; catalogue && i < catalogue->players.size(); ++i) {
    const Players& entry = catalogue->players[i];
    if (!entry.purchased || !IsVehicle(entry)) continue;
    // The strict comparison keeps the earlier of two equally priced vehicles, so the goal stays
    // the same from frame to frame while the screen is being stepped.
    if (best < 0 || entry.price > catalogue->players[static_cast<std::size_t>(best)].price) best = static_cast<int>(i);
  }
  if (best < 0) return {Action::Kind::Done, {}, {}};
  const int shown = ShownPosition(engine);
  if (shown < 0) return Wait();
  if (shown < best) return Usable(engine, "NextButton") ? Press("NextButton") : Wait();
  if (shown > best) return Usable(engine, "PreviousButton") ? Press("PreviousButton") : Wait();
  if (!Usable(engine, "SelectButton")) return Wait();
  engine.GetLog().Info("autopilot: after the run on foot, back in \"" +
                       catalogue->players[static_cast<std::size_t>(best)].carName + "\"");
  return Press("SelectButton");
}

Action JourneyGarageVisit::ChooseTarget(Engine& engine) {
  const GameManager* game = GameManager::instance.Get();
  const PlayerData* catalogue = Catalogue();
  target_ = -1;
  const double cash = game && catalogue ? SpendableCash(engine, *game, *catalogue) : 0;
  // An upgrade only: a vehicle dearer than the one it drives.
  int driven = 0;
  if (catalogue) {
    // Stays 0 when no entry is selected, so any vehicle with a positive price then counts as an
    // upgrade.
    for (const Players& entry : catalogue->players) driven = entry.selected ? entry.price : driven;
  }
  // A run on foot, once, as soon as the driver on foot is within its means.
  for (std::size_t i = 0; game && catalogue && walkBoughtAtRun_ == 0 && i < catalogue->players.size(); ++i) {
    const Players& entry = catalogue->players[i];
    if (entry.purchased || IsVehicle(entry) || !Affordable(entry, *game, cash)) continue;
    target_ = static_cast<int>(i);
    // Stored when he is chosen, before the purchase goes through; being non-zero, it closes this
    // branch for later trips.
    walkBoughtAtRun_ = latestRun_;
    phase_ = Phase::Walk;
    return WalkToTarget(engine);
  }
  for (std::size_t i = 0; game && catalogue && i < catalogue->players.size(); ++i) {
    const Players& entry = catalogue->players[i];
    if (entry.purchased || entry.price <= driven || !IsVehicle(entry) || !Affordable(entry, *game, cash)) continue;
    // Gem vehicles are ranked by price as well, though premiumPrice decides whether they can be
    // afforded. Driving a 2000 vehicle with 9000 to spend, out of 5000, 8000 and 12000 it takes
    // the 8000 one.
    if (target_ < 0 || entry.price > catalogue->players[static_cast<std::size_t>(target_)].price) {
      target_ = static_cast<int>(i);
    }
  }
  if (target_ < 0) return Finish(engine, "could afford nothing new");
  phase_ = Phase::Walk;
  return WalkToTarget(engine);
}

// Asks for one step per call and reads the position afresh each time: from "3/8" (2) to target 5
// takes three NextButton presses. On arrival it only changes phase, and buying begins with the
// next Step.
Action JourneyGarageVisit::WalkToTarget(Engine& engine) {
  const int shown = ShownPosition(engine);
  if (shown < 0) return Wait();
  if (shown < target_) return Usable(engine, "NextButton") ? Press("NextButton") : Wait();
  if (shown > target_) return Usable(engine, "PreviousButton") ? Press("PreviousButton") : Wait();
  phase_ = Phase::Buy;
  return Wait();
}

// The purchased flag ends this phase, not the press. Until it is set, the button matching the
// entry's currency is asked for whenever it is usable.
Action JourneyGarageVisit::Buy(Engine& engine, const Players& entry) {
  if (entry.purchased) {
    engine.GetLog().Info("autopilot: bought \"" + entry.carName + "\" in the garage");
    phase_ = Phase::Paint;
    return Wait();
  }
  const char* button = entry.purchaseType == PurchaseType::Gems ? "PurchaseWithGemButton" : "PurchaseButton";
  return Usable(engine, button) ? Press(button) : Wait();
}

// A tap where the stand shows the new vehicle and the interface leaves it free.
Action JourneyGarageVisit::Paint(Engine& engine) {
  const PlayerData* catalogue = Catalogue();
  if (catalogue && target_ >= 0 && !IsVehicle(catalogue->players[static_cast<std::size_t>(target_)])) {
    phase_ = Phase::Select;  // the driver on foot wears no paint
    return Wait();
  }
  const GameManager* game = GameManager::instance.Get();
  // The spot is searched on the screen as it stands, so the camera must have come to rest first; a
  // tap found during the glide could miss the vehicle.
  if (!game || !game->inGarge || engine.GetClock().Time() - arrivedAt_ < kSettleSeconds) return Wait();
  // Moved on before the search, so painting is tried once per trip and a search that finds nothing
  // still leads to selecting.
  phase_ = Phase::Select;
  const float width = static_cast<float>(engine.GetInput().ScreenWidth());
  const float height = static_cast<float>(engine.GetInput().ScreenHeight());
  // Probes the centres of square cells, 64 to a row. On a 1280x720 screen the step is 20, x runs
  // 10, 30 up to 1270, and 36 rows are scanned from y = 10 until the first hit.
  const float step = width / 64;
  for (float y = step / 2; y < height; y += step) {
    for (float x = step / 2; x < width; x += step) {
      const GameObject* hit = engine.GetSceneTaps().ObjectAt(x, y);
      const ColorChange* paint = hit ? hit->GetComponent<ColorChange>() : nullptr;
      // The carId must match the target so that another entry's paint is not tapped, and the point
      // must be clear of the interface, which may lie over the vehicle there.
      if (paint && paint->carId == target_ && !engine.GetUi().IsPointerOverUi(x, y)) {
        return {Action::Kind::Tap, {}, Vector3{x, y, 0}};
      }
    }
  }
  engine.GetLog().Info("autopilot: no spot of the screen shows the new vehicle; it keeps its paint");
  return Wait();
}

// Clearing due_ is what ends the trip: later Steps report Done, or turn to the return from the run
// on foot if that is pending. The phase rests at Done until DueAfterRun arms the next trip.
Action JourneyGarageVisit::Finish(Engine& engine, const char* outcome) {
  if (due_) engine.GetLog().Info(std::string("autopilot: garage visit over: ") + outcome);
  due_ = false;
  phase_ = Phase::Done;
  target_ = -1;
  return {Action::Kind::Done, {}, {}};
}

}  // namespace ravelmoor
