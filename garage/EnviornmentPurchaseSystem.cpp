/*
 * Runs the environment screen around one number, currentEnv, which indexes the catalogue, the
 * display objects and the background pictures alike. Start prepares the pictures, starts a
 * repeating refresh and opens on the selected place. Stepping changes currentEnv and redraws the
 * display and background at once, while texts and buttons follow at the next refresh, which reads
 * cash and ownership afresh. Buying and starting a game change the catalogue and the GameManager,
 * then save.
 */
#include "garage/EnviornmentPurchaseSystem.h"

#include <utility>

#include "audio/MusicController.h"
#include "game/GameManager.h"
#include "garage/AchievementData.h"
#include "garage/EnviornmentData.h"
#include "persistence/SaveLoad.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/maths/SaturatingAdd.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderWorld.h"
#include "screens/WholeNumberText.h"

namespace ravelmoor {
namespace {

void SetText(const Ref<Text>& label, const std::string& text) {
  // Writes only a changed text, because the repeating refresh comes through here each time.
  if (Text* shown = label.Get(); shown && shown->text != text) shown->text = text;
}

void SetShown(const Ref<Button>& button, bool shown) {
  // Compares with the object's own active flag first, so a refresh that changes nothing does not
  // call SetActive again.
  if (Button* control = button.Get(); control && control->Object().IsActiveSelf() != shown) {
    control->Object().SetActive(shown);
  }
}

void SetUsable(const Ref<Button>& button, bool usable) {
  if (Button* control = button.Get()) control->interactable = usable;
}

}  // namespace

void EnviornmentPurchaseSystem::Start() {
  // The designed tint must be read before GetSelectedEnviornment below, which may overwrite the
  // background's colour with the plain panel's.
  if (SpriteRenderer* background = bg.Get()) pictureColor_ = background->color;
  TakeMissingPictures();
  // The repeat finds its method by text, so this name has to match the one given in Describe.
  InvokeRepeating("FakeUpdate", 0.01, 0.01);
  GetSelectedEnviornment();
}

// Every place of the catalogue whose run scene the game has rendered shows that picture; the
// rest show a plain panel, with a warning naming the scene.
void EnviornmentPurchaseSystem::TakeMissingPictures() {
  if (!envData) return;
  const std::size_t count = envData->enviornments.size();
  // The list only grows: 2 pictures for 5 entries become 5 with three empty slots, and surplus
  // pictures stay.
  if (bgSprites.size() < count) bgSprites.resize(count, nullptr);
  if (enviornments.size() != count) {
    GetLog().Warning("EnviornmentPurchaseSystem on " + Object().Path() + ": " + std::to_string(enviornments.size()) +
                     " display objects for " + std::to_string(count) +
                     " catalogue entries; give enviornments one object per entry, in catalogue order");
  }
  PictureLibrary& pictures = GetEngine().GetRender().Pictures();
  for (std::size_t i = 0; i < count; ++i) {
    // A picture set by hand wins over the rendered one.
    if (bgSprites[i]) continue;
    const std::string& scene = envData->enviornments[i].sceneToLoad;
    std::string problem;
    bgSprites[i] = pictures.Find(scene, problem);
    if (!bgSprites[i]) {
      GetLog().Warning("EnviornmentPurchaseSystem: no picture of \"" + scene + "\" (" + problem +
                       "); its background is a plain panel. The build renders one for every run scene there is");
    }
  }
}

void EnviornmentPurchaseSystem::GetSelectedEnviornment() {
  if (envData) {
    for (const Environments& entry : envData->enviornments) {
      // If several entries are marked selected, the last one wins; if none is, currentEnv keeps
      // the value it had. The id can serve as an index because it equals the list position.
      if (entry.selected) currentEnv = entry.id;
    }
  } else {
    GetLog().WarningOnce("EnviornmentPurchaseSystem.envData",
                         "EnviornmentPurchaseSystem on " + Object().Path() + ": envData is not set; nothing to show");
  }
  UpdateCurrentEnv();
}

void EnviornmentPurchaseSystem::UpdateCurrentEnv() {
  for (std::size_t i = 0; i < enviornments.size(); ++i) {
    // Activates the object at currentEnv and deactivates the others, so a position outside the
    // list leaves none of them on show.
    if (GameObject* display = enviornments[i].Get()) display->SetActive(static_cast<int>(i) == currentEnv);
  }
  SpriteRenderer* background = bg.Get();
  if (!background) return;
  const bool inList = currentEnv >= 0 && currentEnv < static_cast<int>(bgSprites.size());
  Sprite* picture = inList ? bgSprites[static_cast<std::size_t>(currentEnv)] : nullptr;
  background->sprite = picture;
  // Both values are set on each change, so the tint returns when the player steps from a place
  // without a picture to one that has it.
  background->color = picture ? pictureColor_ : missingPictureColor;
}

// The pointer leads into the catalogue, so what PurchaseEnv and StartGame write through it changes
// the stored entry.
Environments* EnviornmentPurchaseSystem::Shown() {
  if (!envData) return nullptr;
  if (currentEnv < 0 || currentEnv >= static_cast<int>(envData->enviornments.size())) {
    GetLog().WarningOnce("EnviornmentPurchaseSystem.currentEnv",
                         "EnviornmentPurchaseSystem on " + Object().Path() + ": currentEnv " +
                             std::to_string(currentEnv) + " is not a catalogue position (" +
                             std::to_string(envData->enviornments.size()) + " entries)");
    return nullptr;
  }
  return &envData->enviornments[static_cast<std::size_t>(currentEnv)];
}

// Polling spares the rest of the screen from announcing changes: a purchase or a step sets its
// values, and the next call shows them.
void EnviornmentPurchaseSystem::FakeUpdate() {
  CheckIfPurchased();
  UpdateTexts();
  UpdateNextAndPreviousButton();
}

void EnviornmentPurchaseSystem::CheckIfPurchased() {
  const Environments* entry = Shown();
  if (!entry) return;
  // Exactly one of the two buttons is meant to show for an entry: buy while it is not owned,
  // select once it is.
  SetShown(purchaseButton, !entry->purchased);
  SetShown(selectButton, entry->purchased);
  if (!entry->purchased) SetUsable(purchaseButton, CanPurchase());
}

void EnviornmentPurchaseSystem::UpdateTexts() {
  if (const GameManager* game = GameManager::instance.Get()) SetText(bankText, WholeNumberText(game->totalCurrency));
  const Environments* entry = Shown();
  if (!entry) return;
  SetText(envNameText, entry->enviornmentName);
  if (Text* price = envPriceText.Get()) {
    if (!price->Object().IsActiveSelf()) price->Object().SetActive(true);
    // An unowned place priced 5000 shows "$5000"; an owned one shows the word instead.
    SetText(envPriceText, entry->purchased ? std::string("Purchased") : "$" + std::to_string(entry->price));
  }
}

void EnviornmentPurchaseSystem::UpdateNextAndPreviousButton() {
  // The last position is judged by the display objects, not the catalogue: with 3 objects,
  // position 2 disables the button, since 2 + 1 equals 3.
  SetUsable(nextEnvButton, currentEnv + 1 != static_cast<int>(enviornments.size()));
  SetUsable(previousEnvButton, currentEnv != 0);
}

// Repeats the range test of Shown, which is not const and so cannot be called from here, and
// answers false without a warning. Cash equal to the price is enough: 500 buys a place at 500.
bool EnviornmentPurchaseSystem::CanPurchase() const {
  const GameManager* game = GameManager::instance.Get();
  if (!game || !envData || currentEnv < 0 || currentEnv >= static_cast<int>(envData->enviornments.size())) {
    return false;
  }
  return game->totalCurrency >= static_cast<double>(envData->enviornments[static_cast<std::size_t>(currentEnv)].price);
}

// The buttons are disabled at the ends; a call by name past an end stays where it is.
void EnviornmentPurchaseSystem::Next() {
  if (currentEnv + 1 >= static_cast<int>(enviornments.size())) return;
  ++currentEnv;
  UpdateCurrentEnv();
}

void EnviornmentPurchaseSystem::Previous() {
  if (currentEnv <= 0) return;
  --currentEnv;
  UpdateCurrentEnv();
}

void EnviornmentPurchaseSystem::PurchaseEnv() {
  Environments* entry = Shown();
  GameManager* game = GameManager::instance.Get();
  if (!entry || !game) return;
  game->totalCurrency -= entry->price;
  entry->purchased = true;
  if (game->achievementData) {
    // Adds one but stops at the largest int instead of overflowing. The first environment is
    // already in the count.
    game->achievementData->numberOfEnvUnlocked = SaturatingAdd(game->achievementData->numberOfEnvUnlocked, 1);
  } else {
    GetLog().WarningOnce(
        "EnviornmentPurchaseSystem.statistics",
        "EnviornmentPurchaseSystem: the GameManager has no achievementData; the purchase is not counted");
  }
  if (MusicController* music = MusicController::Instance.Get(); music && music->purchaseSound) {
    music->purchaseSound->Play();
  }
  // Saved last, after the cash, the ownership and the count have changed, so one save covers them
  // together.
  Save();
}

void EnviornmentPurchaseSystem::StartGame() {
  Environments* entry = Shown();
  GameManager* game = GameManager::instance.Get();
  if (!entry || !game) return;
  StartRoutine("StartGameActual", StartGameActual(entry->sceneToLoad));
  // The flags are cleared before the chosen one is set, as entry points into this same list and
  // would be cleared with the rest. Shown returned an entry, so envData is not null here.
  for (Environments& other : envData->enviornments) other.selected = false;
  entry->selected = true;
  game->selectedEnv = currentEnv;
  // The scene loads only after the routine's one-second wait, so the new selection is handed to
  // SaveLoad before the scene changes.
  Save();
}

// The scene is fixed as the routine starts: stepping to another place during the wait changes nothing.
Routine EnviornmentPurchaseSystem::StartGameActual(std::string sceneName) {
  // The name is a by-value parameter, so the coroutine keeps its own copy through the wait and
  // does not depend on the catalogue's string.
  co_await WaitSeconds{1};
  GetWorld().LoadScene(sceneName);
}

void EnviornmentPurchaseSystem::Save() {
  if (SaveLoad* save = SaveLoad::instance.Get()) {
    save->Save();
  } else {
    GetLog().WarningOnce("EnviornmentPurchaseSystem.save",
                         "EnviornmentPurchaseSystem: no SaveLoad in the application; the change is not saved");
  }
}

void EnviornmentPurchaseSystem::Describe(TypeBuilder<EnviornmentPurchaseSystem>& type) {
  type.Field("currentEnv", &EnviornmentPurchaseSystem::currentEnv)
      .Field("enviornments", &EnviornmentPurchaseSystem::enviornments)
      .Field("bgSprites", &EnviornmentPurchaseSystem::bgSprites)
      .Field("bankText", &EnviornmentPurchaseSystem::bankText)
      .Field("envNameText", &EnviornmentPurchaseSystem::envNameText)
      .Field("envPriceText", &EnviornmentPurchaseSystem::envPriceText)
      .Field("nextEnvButton", &EnviornmentPurchaseSystem::nextEnvButton)
      .Field("previousEnvButton", &EnviornmentPurchaseSystem::previousEnvButton)
      .Field("purchaseButton", &EnviornmentPurchaseSystem::purchaseButton)
      .Field("selectButton", &EnviornmentPurchaseSystem::selectButton)
      .Field("bg", &EnviornmentPurchaseSystem::bg)
      .Field("envData", &EnviornmentPurchaseSystem::envData)
      .Field("missingPictureColor", &EnviornmentPurchaseSystem::missingPictureColor);
  // Methods registered here can be called by name, as the repeating refresh does with FakeUpdate.
  // Renaming one means changing the callers' text too, which the compiler does not check.
  type.Method("FakeUpdate", &EnviornmentPurchaseSystem::FakeUpdate)
      .Method("Next", &EnviornmentPurchaseSystem::Next)
      .Method("Previous", &EnviornmentPurchaseSystem::Previous)
      .Method("PurchaseEnv", &EnviornmentPurchaseSystem::PurchaseEnv)
      .Method("StartGame", &EnviornmentPurchaseSystem::StartGame);
}

}  // namespace ravelmoor
