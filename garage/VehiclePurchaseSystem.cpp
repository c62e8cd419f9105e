/*
 * Runs the vehicle garage around one number, currentVehicle, which indexes both the catalogue and
 * the display objects in cars. Start takes the catalogue from the GameManager, finds the selected
 * entry and begins a repeating refresh that rewrites buttons, labels and bars from the current
 * state. Stepping, buying and selecting change the data and leave the controls to the next
 * refresh; buying and selecting also save. Shown, ShownDisplay and ShownPaint check the position
 * and return null when there is nothing there, which their callers test.
 */
#include "garage/VehiclePurchaseSystem.h"

#include <cstdio>
#include <string>

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "garage/AchievementData.h"
#include "garage/CarStats.h"
#include "garage/ColorChange.h"
#include "garage/PlayerData.h"
#include "persistence/SaveLoad.h"
#include "platform/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/maths/SaturatingAdd.h"
#include "screens/WholeNumberText.h"

namespace ravelmoor {
namespace {

constexpr double kRefreshSeconds = 0.01;
constexpr double kInfoSeconds = 3;

// Like the helpers below, skips a control that the scene leaves unset, so a garage without a gem
// button, for instance, still runs.
void Show(const Ref<Button>& button, bool shown) {
  if (Button* control = button.Get()) control->Object().SetActive(shown);
}

// Unlike Show, leaves the button visible and sets only whether it can be pressed.
void Enable(const Ref<Button>& button, bool enabled) {
  if (Button* control = button.Get()) control->interactable = enabled;
}

// Writes only a change, so a steady screen's refresh allocates nothing.
void Write(const Ref<Text>& label, std::string_view text) {
  if (Text* shown = label.Get(); shown && shown->text != text) shown->text = text;
}

void Fill(const Ref<Image>& bar, float fraction) {
  if (Image* image = bar.Get()) image->fillAmount = fraction;
}

}  // namespace

void VehiclePurchaseSystem::Start() {
  currentVehicle = 0;
  GameManager* game = GameManager::instance.Get();
  playerData = game ? game->playerData : nullptr;
  if (!playerData) {
    GetLog().Error("VehiclePurchaseSystem on " + Object().Path() +
                   ": no vehicle catalogue on the GameManager; the garage shows nothing to buy");
  }
  // Both colours must be read before the first refresh, because UpdateTexts overwrites the price
  // label's colour. Without a gem label, gem prices take the cash colour.
  if (const Text* price = carPrice.Get()) cashPriceColor_ = price->color;
  gemPriceColor_ = gemsText ? gemsText->color : cashPriceColor_;
  InvokeRepeating("FakeUpdate", kRefreshSeconds, kRefreshSeconds);
  // The position has to be settled first, since UpdateCurrentvehicle activates whichever display
  // it points to.
  GetSelectedCar();
  UpdateCurrentvehicle();
}

// Goes through the whole list, so the last selected entry wins; with none selected, the 0 set by
// Start stays. The entry's carId is used as its list position, so the two must be equal.
void VehiclePurchaseSystem::GetSelectedCar() {
  if (!playerData) return;
  for (const Players& entry : playerData->players) {
    if (entry.selected) currentVehicle = entry.carId;
  }
  // The limit here is cars, not the catalogue: with vehicle 7 selected and five display objects,
  // the garage opens on position 0.
  if (currentVehicle < 0 || static_cast<std::size_t>(currentVehicle) >= cars.size()) {
    GetLog().Warning("VehiclePurchaseSystem on " + Object().Path() + ": the selected vehicle " +
                     std::to_string(currentVehicle) + " has no display object (" + std::to_string(cars.size()) +
                     " in cars); showing the first; give cars one object per catalogue entry");
    currentVehicle = 0;
  }
}

// Hides every display before showing one, so it need not know which was active before.
void VehiclePurchaseSystem::UpdateCurrentvehicle() {
  for (const Ref<GameObject>& car : cars) {
    if (GameObject* display = car.Get()) display->SetActive(false);
  }
  if (GameObject* display = ShownDisplay()) display->SetActive(true);
}

// Rereads everything instead of tracking changes, so a handler needs no refresh call of its own. A
// new control that follows the game state belongs in one of these steps.
void VehiclePurchaseSystem::FakeUpdate() {
  UpdateNextAndPreviousButton();
  CheckIfPurchased();
  MarkSelected();
  UpdateTexts();
  StatsUpdate();
  ColorRestoreButtonVisibility();
  CurrentCarNum();
}

// Blocks stepping past either end of cars: with five objects, next is off at position 4 and
// previous at position 0.
void VehiclePurchaseSystem::UpdateNextAndPreviousButton() {
  Enable(nextButton, static_cast<std::size_t>(currentVehicle) + 1 != cars.size());
  Enable(previousButton, currentVehicle != 0);
}

// Leaves one of the three buttons showing: select for a purchased vehicle, otherwise the buy
// button of its currency. An unpurchased Gems entry at 50 gems shows only the gem button, which
// can be pressed once gemCount reaches 50.
void VehiclePurchaseSystem::CheckIfPurchased() {
  const Players* entry = Shown();
  if (!entry) return;
  if (entry->purchaseType == PurchaseType::Price) {
    Show(purchaseButton, !entry->purchased);
    Show(selectButton, entry->purchased);
    if (!entry->purchased) Enable(purchaseButton, CanPurchase());
    Show(purchaseWithGemButton, false);
  } else {
    Show(selectButton, entry->purchased);
    Show(purchaseButton, false);
    Show(purchaseWithGemButton, !entry->purchased);
    if (!entry->purchased) Enable(purchaseWithGemButton, CanPurchaseWithGems());
  }
}

void VehiclePurchaseSystem::UpdateTexts() {
  const GameManager* game = GameManager::instance.Get();
  // The balances need only the GameManager, so they are written even when no catalogue entry is on
  // show.
  if (game) {
    Write(bankText, WholeNumberText(game->totalCurrency));
    Write(gemsText, WholeNumberText(game->gemCount));
  }
  const Players* entry = Shown();
  if (!entry) return;
  if (Text* price = carPrice.Get()) {
    price->Object().SetActive(true);
    // A gem vehicle's price is its gems, in the gem balance's colour: its cash price buys nothing.
    const bool inGems = !entry->purchased && entry->purchaseType == PurchaseType::Gems;
    if (entry->purchased) {
      Write(carPrice, "Purchased");
    } else if (inGems) {
      // The longest 32-bit value, with its sign, takes 11 characters; " GEMS" and the terminator
      // bring that to 17, within the 32 here.
      char gems[32];
      std::snprintf(gems, sizeof gems, "%d GEMS", entry->premiumPrice);
      Write(carPrice, gems);
    } else {
      char cash[32];
      std::snprintf(cash, sizeof cash, "%d", entry->price);
      Write(carPrice, cash);
    }
    // Set on every refresh, so stepping from a gem vehicle to a cash or purchased one brings the
    // cash colour back.
    price->color = inGems ? gemPriceColor_ : cashPriceColor_;
  }
}

// The name and bars come from the CarStats on the display object, not from the catalogue entry.
// The stats go to the bars unscaled as fill amounts; a display without CarStats leaves the labels
// and bars untouched.
void VehiclePurchaseSystem::StatsUpdate() {
  const GameObject* display = ShownDisplay();
  const CarStats* stats = display ? display->GetComponent<CarStats>() : nullptr;
  if (!stats) return;
  Write(carNameText, stats->carName);
  Fill(speedFill, stats->speed);
  Fill(handlingFill, stats->handling);
  Fill(skidStrengthFill, stats->skidStrength);
}

// The button stays visible; only its being pressable changes. It is off while the paint is the
// default, and also when the display has no ColorChange.
void VehiclePurchaseSystem::ColorRestoreButtonVisibility() {
  const ColorChange* paint = ShownPaint();
  Enable(colorRestoreButton, paint && !paint->IsDefaultColor());
}

// Counts from one for the player, so position 0 of 12 entries reads "1/12". The total is the
// catalogue's size, whereas the arrow buttons go by the size of cars.
void VehiclePurchaseSystem::CurrentCarNum() {
  const GameManager* game = GameManager::instance.Get();
  const PlayerData* catalogue = game ? game->playerData : nullptr;
  if (!catalogue) return;
  char count[32];
  std::snprintf(count, sizeof count, "%d/%zu", currentVehicle + 1, catalogue->players.size());
  Write(carCountText, count);
}

// Having exactly the price is enough: 500 cash buys a vehicle priced 500. A double holds every
// 32-bit price exactly, so the comparison loses nothing. Without a GameManager or an entry the
// answer is false.
bool VehiclePurchaseSystem::CanPurchase() const {
  const GameManager* game = GameManager::instance.Get();
  const Players* entry = Shown();
  return game && entry && game->totalCurrency >= static_cast<double>(entry->price);
}

bool VehiclePurchaseSystem::CanPurchaseWithGems() const {
  const GameManager* game = GameManager::instance.Get();
  const Players* entry = Shown();
  return game && entry && game->gemCount >= entry->premiumPrice;
}

// Moves the position before switching displays, because UpdateCurrentvehicle reads it. Name, price
// and buttons follow at the next refresh.
void VehiclePurchaseSystem::Next() {
  currentVehicle += 1;
  UpdateCurrentvehicle();
}

void VehiclePurchaseSystem::Previous() {
  currentVehicle -= 1;
  UpdateCurrentvehicle();
}

// Takes the charge before calling Buy, because Buy ends with the save and the new balance must be
// in place by then. PurchaseCarWithGems keeps the same order.
void VehiclePurchaseSystem::PurchaseCar() {
  GameManager* game = GameManager::instance.Get();
  Players* entry = Shown();
  if (!game || !entry) return;
  game->totalCurrency -= entry->price;
  Buy(*entry);
}

void VehiclePurchaseSystem::PurchaseCarWithGems() {
  GameManager* game = GameManager::instance.Get();
  Players* entry = Shown();
  if (!game || !entry) return;
  game->gemCount -= entry->premiumPrice;
  Buy(*entry);
}

// What both purchases share besides the charge.
void VehiclePurchaseSystem::Buy(Players& entry) {
  if (MusicController* music = MusicController::Instance.Get()) {
    if (AudioSource* sound = music->purchaseSound.Get()) sound->Play();
  }
  GameManager* game = GameManager::instance.Get();
  // Only the count depends on the statistics; without them the vehicle is still marked as
  // purchased and saved. At its maximum the counter stays there instead of wrapping round.
  if (AchievementData* statistics = game ? game->achievementData : nullptr) {
    statistics->numberOfCarsUnlocked = SaturatingAdd(statistics->numberOfCarsUnlocked, 1);
  }
  // Must be set before the save, which carries this flag to the next launch.
  entry.purchased = true;
  SaveProgress();
}

// Clears every entry's flag before setting one, so that exactly one vehicle ends up selected; the
// searches for the selected entry rely on the flag. An entry not yet purchased changes nothing,
// but the save runs in either case.
void VehiclePurchaseSystem::SelectPurchasedCar() {
  Players* entry = Shown();
  if (entry && entry->purchased && playerData) {
    for (Players& other : playerData->players) other.selected = false;
    entry->selected = true;
    if (GameManager* game = GameManager::instance.Get()) game->selectedCar = currentVehicle;
  }
  SaveProgress();
}

// Leaves the button alone for a vehicle not yet purchased, as CheckIfPurchased hides it then.
void VehiclePurchaseSystem::CheckIfSelected() {
  const Players* entry = Shown();
  if (entry && entry->purchased) Enable(selectButton, !entry->selected);
}

// The vehicle in use offers no SELECT: its button shows, framed, that it is the selected one.
void VehiclePurchaseSystem::MarkSelected() {
  const Players* entry = Shown();
  Button* select = selectButton.Get();
  if (!entry || !entry->purchased || !select) return;
  CheckIfSelected();
  // A button without a child named "Label" keeps its caption, but CheckIfSelected has by now
  // already set whether it can be pressed.
  if (GameObject* label = select->Object().FindChild("Label")) {
    if (Text* caption = label->GetComponent<Text>()) {
      const char* wanted = entry->selected ? "SELECTED" : "SELECT";
      if (caption->text != wanted) caption->text = wanted;
    }
  }
}

void VehiclePurchaseSystem::OnColorRestore() {
  if (ColorChange* paint = ShownPaint()) {
    paint->DefaultColor();
  } else {
    GetLog().WarningOnce("VehiclePurchaseSystem.paint", "VehiclePurchaseSystem on " + Object().Path() +
                                                            ": the vehicle on show has no ColorChange to restore");
  }
}

Routine VehiclePurchaseSystem::ShowInfo() {
  if (Text* info = infoText.Get()) info->Object().SetActive(true);
  co_await WaitSeconds{kInfoSeconds};
  // Looks the label up again instead of keeping the pointer across the three-second wait, during
  // which the label may have gone.
  if (Text* info = infoText.Get()) info->Object().SetActive(false);
}

// Points into the catalogue itself, so what Buy and SelectPurchasedCar write through it changes
// the live entry. The negative test comes before the cast, which would turn -1 into a huge index.
Players* VehiclePurchaseSystem::Shown() const {
  if (!playerData || currentVehicle < 0 || static_cast<std::size_t>(currentVehicle) >= playerData->players.size()) {
    return nullptr;
  }
  return &playerData->players[static_cast<std::size_t>(currentVehicle)];
}

// Checks the same position against cars instead of the catalogue, so an entry can exist while its
// display is null. An unset slot in cars is null as well.
GameObject* VehiclePurchaseSystem::ShownDisplay() const {
  if (currentVehicle < 0 || static_cast<std::size_t>(currentVehicle) >= cars.size()) return nullptr;
  return cars[static_cast<std::size_t>(currentVehicle)].Get();
}

ColorChange* VehiclePurchaseSystem::ShownPaint() const {
  GameObject* display = ShownDisplay();
  return display ? display->GetComponent<ColorChange>() : nullptr;
}

// A missing SaveLoad leaves the purchase or selection in memory and is logged once, not at each
// press.
void VehiclePurchaseSystem::SaveProgress() {
  if (SaveLoad* save = SaveLoad::instance.Get()) {
    save->Save();
  } else {
    GetLog().WarningOnce("VehiclePurchaseSystem.save", "VehiclePurchaseSystem: no SaveLoad; the garage cannot save");
  }
}

// Start and OnInfo refer to "FakeUpdate" and "ShowInfo" by string, so those names must stay the
// same here and there.
void VehiclePurchaseSystem::Describe(TypeBuilder<VehiclePurchaseSystem>& type) {
  type.Field("currentVehicle", &VehiclePurchaseSystem::currentVehicle)
      .Field("selectButton", &VehiclePurchaseSystem::selectButton)
      .Field("purchaseButton", &VehiclePurchaseSystem::purchaseButton)
      .Field("purchaseWithGemButton", &VehiclePurchaseSystem::purchaseWithGemButton)
      .Field("previousButton", &VehiclePurchaseSystem::previousButton)
      .Field("nextButton", &VehiclePurchaseSystem::nextButton)
      .Field("infoButton", &VehiclePurchaseSystem::infoButton)
      .Field("colorRestoreButton", &VehiclePurchaseSystem::colorRestoreButton)
      .Field("bankText", &VehiclePurchaseSystem::bankText)
      .Field("gemsText", &VehiclePurchaseSystem::gemsText)
      .Field("carPrice", &VehiclePurchaseSystem::carPrice)
      .Field("infoText", &VehiclePurchaseSystem::infoText)
      .Field("carCountText", &VehiclePurchaseSystem::carCountText)
      .Field("cars", &VehiclePurchaseSystem::cars)
      .Field("playerData", &VehiclePurchaseSystem::playerData)
      .Field("carNameText", &VehiclePurchaseSystem::carNameText)
      .Field("speedFill", &VehiclePurchaseSystem::speedFill)
      .Field("handlingFill", &VehiclePurchaseSystem::handlingFill)
      .Field("skidStrengthFill", &VehiclePurchaseSystem::skidStrengthFill)
      .Method("FakeUpdate", &VehiclePurchaseSystem::FakeUpdate)
      .Method("Next", &VehiclePurchaseSystem::Next)
      .Method("Previous", &VehiclePurchaseSystem::Previous)
      .Method("PurchaseCar", &VehiclePurchaseSystem::PurchaseCar)
      .Method("PurchaseCarWithGems", &VehiclePurchaseSystem::PurchaseCarWithGems)
      .Method("SelectPurchasedCar", &VehiclePurchaseSystem::SelectPurchasedCar)
      .Method("CheckIfSelected", &VehiclePurchaseSystem::CheckIfSelected)
      .Method("OnColorRestore", &VehiclePurchaseSystem::OnColorRestore)
      .Method("OnInfo", &VehiclePurchaseSystem::OnInfo)
      .Routine("ShowInfo", &VehiclePurchaseSystem::ShowInfo);
}

}  // namespace ravelmoor
