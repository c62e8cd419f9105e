#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/maths/Color.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ravelmoor {

template <class T>
class TypeBuilder;
class Sprite;
struct EnviornmentData;
struct Environments;

// The environment screen: one place of the catalogue at a time, with its display object and
// background picture, its name and price; steps through them, buys one with cash and starts a
// game in an owned one, which is how a place becomes the selected one.
class EnviornmentPurchaseSystem : public Component {
 public:
  int currentEnv = 0;                         // list position on show
  std::vector<Ref<GameObject>> enviornments;  // display objects, in catalogue order
  // Background pictures in catalogue order. An entry left empty takes the picture the game
  // rendered of the entry's run scene (the picture library's SCENE.png).
  std::vector<Sprite*> bgSprites;
  Ref<Text> bankText;
  Ref<Text> envNameText;
  Ref<Text> envPriceText;
  Ref<Button> nextEnvButton;
  Ref<Button> previousEnvButton;
  Ref<Button> purchaseButton;
  Ref<Button> selectButton;
  Ref<SpriteRenderer> bg;
  EnviornmentData* envData = nullptr;
  // The background's fill where a place has no picture: a plain panel.
  Color missingPictureColor{0.078f, 0.129f, 0.239f, 1};

  void Start() override;

  void GetSelectedEnviornment();
  void UpdateCurrentEnv();
  void FakeUpdate();
  void CheckIfPurchased();
  void UpdateTexts();
  void UpdateNextAndPreviousButton();
  bool CanPurchase() const;
  void Next();
  void Previous();
  void PurchaseEnv();
  void StartGame();

  static void Describe(TypeBuilder<EnviornmentPurchaseSystem>& type);

 private:
  // The catalogue entry on show, or null (no catalogue, or a position outside it) with one warning.
  Environments* Shown();
  void TakeMissingPictures();
  void Save();
  Routine StartGameActual(std::string sceneName);

  Color pictureColor_{1, 1, 1, 1};  // the background's designed tint, for places with a picture
};

}  // namespace ravelmoor
