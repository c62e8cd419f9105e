/*
 * Decides once, on waking, whether the hint is needed, then moves it on from Update through
 * waiting, fading and gone. fadeLeft_ carries the state: negative while waiting, zero or more once
 * steering has begun. The alphas recorded on waking are the base for every later opacity, so they
 * have to be collected before the first change. A pause holds both the waiting and the fade, while
 * a death ends either at once.
 */
#include "screens/FirstRunHint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/time/GameClock.h"
#include "vehicles/MyInputManager.h"

namespace ravelmoor {

void FirstRunHint::Awake() {
  const GameManager* game = GameManager::instance.Get();
  if (!game || game->tutorialComplete) {
    Object().SetActive(false);
    return;
  }
  if (!touchWords || !keyWords) {
    GetLog().WarningOnce("FirstRunHint.words", "FirstRunHint on " + Object().Path() +
                                                   ": touchWords or keyWords is not set; point both at the "
                                                   "hint's labels");
  }
  CollectGraphics(Object());
  const Input& input = GetEngine().GetInput();
  touchInUse_ = input.HasTouchScreen();
  FollowInputInUse(input);
  ShowWords();
}

void FirstRunHint::Update() {
  const GameManager* game = GameManager::instance.Get();
  // A death during the fade counts as having steered, so the flag is set through Finish; a death
  // before it leaves the flag alone.
  if (game && game->dead) {
    // It goes with the run; wrecked before any steer, it is due again in the next.
    if (IsFading()) {
      Finish();
    } else {
      Object().SetActive(false);
    }
    return;
  }
  // Out of the way of the pause screen, whose panel is narrower; back as it was on resume.
  const bool paused = game && game->paused;
  // Alphas are written only when the pause begins or ends. The fade does not count down while
  // paused, so Opacity() on resume gives the value it stopped at.
  if (paused != hiddenForPause_) {
    hiddenForPause_ = paused;
    SetOpacity(paused ? 0 : Opacity());
  }
  if (paused) return;
  if (!IsFading()) {
    const bool touchBefore = touchInUse_;
    FollowInputInUse(GetEngine().GetInput());
    if (touchInUse_ != touchBefore) ShowWords();
    const MyInputManager* steering = MyInputManager::Instance.Get();
    // The countdown starts with the next update. A fadeSeconds of 0 finishes there too, because a
    // fadeLeft_ of 0 already counts as fading.
    if (steering && steering->steerInput != 0) fadeLeft_ = fadeSeconds;
    return;
  }
  fadeLeft_ -= GetEngine().GetClock().DeltaTime();
  if (fadeLeft_ <= 0) {
    Finish();
    return;
  }
  SetOpacity(Opacity());
}

float FirstRunHint::Opacity() const {
  if (!IsFading()) return 1;
  // With fadeSeconds 0.6 and 0.15 left this gives 0.25; the test keeps a zero length from
  // dividing.
  return fadeSeconds > 0 ? std::max(fadeLeft_, 0.0f) / fadeSeconds : 0;
}

void FirstRunHint::FollowInputInUse(const Input& input) {
  if (input.TouchCount() > 0 || input.PointerIsFinger()) {
    touchInUse_ = true;
    return;
  }
  // With no finger, key or stick in use the last choice stands, so the words do not flip back when
  // the player lets go.
  bool keyHeld = false;
  input.ForEachHeldKey([&keyHeld](std::string_view) { keyHeld = true; });
  if (keyHeld || std::abs(input.StickX()) > Input::kStickDeadZone) touchInUse_ = false;
}

void FirstRunHint::ShowWords() {
  if (Text* words = touchWords.Get()) words->Object().SetActive(touchInUse_);
  if (Text* words = keyWords.Get()) words->Object().SetActive(!touchInUse_);
}

void FirstRunHint::CollectGraphics(GameObject& object) {
  for (const std::unique_ptr<Component>& component : object.Components()) {
    if (auto* graphic = dynamic_cast<Graphic*>(component.get())) graphics_.push_back({graphic, graphic->color.a});
  }
  for (GameObject* child : object.Children()) CollectGraphics(*child);
}

void FirstRunHint::SetOpacity(float opacity) {
  for (const FadedGraphic& faded : graphics_) {
    // Scaled from the recorded alpha and not the current one, or the fade would compound: 0.8 at
    // opacity 0.25 is 0.2, however many frames came before.
    if (Graphic* graphic = faded.graphic.Get()) graphic->color.a = faded.alpha * opacity;
  }
}

void FirstRunHint::Finish() {
  if (GameManager* game = GameManager::instance.Get()) game->tutorialComplete = true;
  Object().SetActive(false);
}

void FirstRunHint::Describe(TypeBuilder<FirstRunHint>& type) {
  type.Field("touchWords", &FirstRunHint::touchWords)
      .Field("keyWords", &FirstRunHint::keyWords)
      .Field("fadeSeconds", &FirstRunHint::fadeSeconds);
}

}  // namespace ravelmoor
