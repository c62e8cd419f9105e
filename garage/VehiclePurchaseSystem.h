#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
struct PlayerData;
struct Players;
class ColorChange;

// The vehicle garage: one catalogue vehicle at a time on the display stand, its name and stat
// bars, buying it for cash or gems, selecting it for the next run and restoring its paint. The
// screen is refreshed from the catalogue and the game state every 0.01 s, so a change made
// elsewhere (an advert's reward, a paint tap) shows at once.
class VehiclePurchaseSystem : public Component {
 public:
  int currentVehicle = 0;  // list position of the vehicle on show
  Ref<Button> selectButton;
  Ref<Button> purchaseButton;
  Ref<Button> purchaseWithGemButton;
  Ref<Button> previousButton;
  Ref<Button> nextButton;
  Ref<Button> infoButton;
  Ref<Button> colorRestoreButton;
  Ref<Text> bankText;
  Ref<Text> gemsText;
  Ref<Text> carPrice;
  Ref<Text> infoText;
  Ref<Text> carCountText;
  std::vector<Ref<GameObject>> cars;  // one display object per catalogue entry, in catalogue order
  PlayerData* playerData = nullptr;   // replaced at start-up by the game state's
  Ref<Text> carNameText;
  Ref<Image> speedFill;
  Ref<Image> handlingFill;
  Ref<Image> skidStrengthFill;

  void Start() override;

  void FakeUpdate();
  void Next();
  void Previous();
  void PurchaseCar();
  // The gem button's purchase: charges premiumPrice in gems instead of the cash price.
  void PurchaseCarWithGems();
  void SelectPurchasedCar();
  void CheckIfSelected();
  void OnColorRestore();
  void OnInfo() { StartRoutine("ShowInfo"); }
  Routine ShowInfo();

  bool CanPurchase() const;
  bool CanPurchaseWithGems() const;

  static void Describe(TypeBuilder<VehiclePurchaseSystem>& type);

 private:
  void GetSelectedCar();
  void UpdateCurrentvehicle();
  void UpdateNextAndPreviousButton();
  void CheckIfPurchased();
  void UpdateTexts();
  void StatsUpdate();
  void ColorRestoreButtonVisibility();
  void CurrentCarNum();

  // The shown catalogue entry, or null when the position is outside the catalogue.
  Players* Shown() const;
  GameObject* ShownDisplay() const;
  ColorChange* ShownPaint() const;
  void Buy(Players& entry);
  void SaveProgress();
  void MarkSelected();

  // The price label's colours as the scene gives them: its own for cash, the gem balance's for gems.
  Color cashPriceColor_;
  Color gemPriceColor_;
};

}  // namespace ravelmoor
