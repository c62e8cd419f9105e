/*
 * Turns the player's own taps, drags and keys into a replay speed, a camera view and a request to
 * go back, and shows the view and the progress. TakePlayerInput reads the input and clicks
 * buttons, whose bound methods change the pace, the view or the back flag. ShowFrame then places
 * the view camera from that state and updates the time. StepAside switches the canvas and the view
 * camera off for the recorded frames and on again afterwards.
 */
#include "replay/ReplayControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cameras/GamePlayCameraSwitch.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "vehicles/PlayerSpawner.h"

namespace ravelmoor {
namespace {

// cancelPresses_ holds one count for each key listed here, so the two must grow together.
constexpr const char* kCancelKeys[] = {"Escape", "ControllerStart"};

long WholeSeconds(double seconds) { return static_cast<long>(std::floor(std::max(0.0, seconds))); }

}  // namespace

void ReplayControls::Start() {
  ShowSpeed();
  ShowView();
}

void ReplayControls::SetSpeed(const std::string& factor) {
  ReplaySpeed speed = ReplaySpeed::Normal;
  // An unknown factor is logged and the present speed stays; the local default is not applied.
  if (!ReplayPace::Parse(factor.c_str(), speed)) {
    GetLog().Error("ReplayControls on " + Object().Path() + ": no replay speed \"" + factor +
                   "\"; the speeds are 0.5, 1, 2 and 4");
    return;
  }
  SetSpeed(speed);
}

void ReplayControls::SetSpeed(ReplaySpeed speed) {
  pace_.SetSpeed(speed);
  ShowSpeed();
}

void ReplayControls::NextCamera() {
  switch (view_) {
    case View::Isometric:
      SetView(View::ThirdPerson);
      return;
    case View::ThirdPerson:
      SetView(View::Orbit);
      return;
    case View::Orbit:
      SetView(View::Isometric);
      return;
  }
}

void ReplayControls::Back() { back_ = true; }

void ReplayControls::SetView(View view) {
  view_ = view;
  ShowView();
}

void ReplayControls::ShowSpeed() {
  const std::pair<Ref<Button>*, ReplaySpeed> buttons[] = {{&speedHalfButton, ReplaySpeed::Half},
                                                          {&speed1Button, ReplaySpeed::Normal},
                                                          {&speed2Button, ReplaySpeed::Double},
                                                          {&speed4Button, ReplaySpeed::Quadruple}};
  for (const auto& [button, speed] : buttons) {
    // The button of the speed in force is made non-interactable, which also makes ButtonAt pass
    // over it.
    if (Button* control = button->Get()) control->interactable = speed != pace_.Speed();
  }
}

void ReplayControls::ShowView() {
  Text* label = cameraLabel.Get();
  if (!label) return;
  switch (view_) {
    case View::Isometric:
      label->text = "VIEW: TOP";
      return;
    case View::ThirdPerson:
      label->text = "VIEW: CHASE";
      return;
    case View::Orbit:
      label->text = "VIEW: ORBIT";
      return;
  }
}

// Returns the first control in list order that is present, interactable, active and under the
// point, or null. A missing button simply can't be hit.
Button* ReplayControls::ButtonAt(float x, float y) const {
  for (const Ref<Button>* control :
       {&speedHalfButton, &speed1Button, &speed2Button, &speed4Button, &cameraButton, &backButton}) {
    Button* button = control->Get();
    if (!button || !button->interactable || !button->Object().IsActiveInHierarchy()) continue;
    const RectTransform* rect = button->GetComponent<RectTransform>();
    if (rect && rect->ScreenRect().Contains(x, y)) return button;
  }
  return nullptr;
}

void ReplayControls::TakePlayerInput(const Input& input, float seconds) {
  // The layout must fit the present screen size before ButtonAt and the bar test read any
  // rectangle.
  GetEngine().GetUi().Layout(input.ScreenWidth(), input.ScreenHeight());
  const PointerEdges::Edges edges = edges_.Take(input);
  bool cancelled = false;
  for (std::size_t i = 0; i < std::size(kCancelKeys); ++i) {
    const std::uint32_t presses = input.KeyPressCount(kCancelKeys[i]);
    // A press shows as a changed count: 3 stored and 4 now means cancel. The first call just
    // stores the count, as it may include presses from before these controls.
    cancelled |= inputSeen_ && presses != cancelPresses_[i];
    cancelPresses_[i] = presses;
  }
  if (!inputSeen_) {  // the tap that opened the replay is not one of ours
    inputSeen_ = true;
    return;
  }
  // At least 1, because drag distances are divided by these.
  const float width = static_cast<float>(std::max(1, input.ScreenWidth()));
  const float height = static_cast<float>(std::max(1, input.ScreenHeight()));
  edges.Visit(
      [&](Vector3 at) {
        // A press on a control is remembered for the release; one elsewhere on the bar starts
        // neither a click nor a drag.
        pressed_.Reset(ButtonAt(at.x, at.y));
        const RectTransform* controls = bar.Get();
        dragging_ = !pressed_ && !(controls && controls->ScreenRect().Contains(at.x, at.y));
        dragX_ = at.x;
        dragY_ = at.y;
      },
      [&](Vector3 at) {
        // A click needs press and release on the same button, so sliding off it cancels. The
        // pointer is read before the reference is cleared, and the reference is cleared before
        // Click runs.
        Button* pressed = pressed_.Get();
        pressed_.Reset();
        dragging_ = false;
        if (pressed && ButtonAt(at.x, at.y) == pressed) pressed->Click();
      });
  if (dragging_ && input.IsPointerHeld()) {
    const Vector3 at = input.PointerPosition();
    // Movement is passed as a fraction of the screen, so the same sweep counts alike at any
    // resolution: 100 pixels on an 800 wide screen give 0.125.
    if (at.x != dragX_ || at.y != dragY_) orbit_.Drag((at.x - dragX_) / width, (at.y - dragY_) / height);
    dragX_ = at.x;
    dragY_ = at.y;
  }
  const float turn = (input.IsKeyHeld("Right") ? 1.0f : 0.0f) - (input.IsKeyHeld("Left") ? 1.0f : 0.0f);
  orbit_.Turn(turn, seconds);
  orbit_.Advance(seconds);
  if (cancelled) Back();
}

void ReplayControls::StepAside(bool aside) {
  if (Canvas* canvas = screen.Get()) canvas->SetEnabled(!aside);
  if (Camera* camera = viewCamera.Get()) camera->SetEnabled(!aside);
}

void ReplayControls::FollowChaseCamera(const Camera& chase) {
  // ShowFrame has already made sure that the view camera exists; any other caller must do so too.
  Camera* camera = viewCamera.Get();
  camera->orthographic = chase.orthographic;
  camera->orthographicSize = chase.orthographicSize;
  camera->fieldOfView = chase.fieldOfView;
  camera->nearClipPlane = chase.nearClipPlane;
  camera->farClipPlane = chase.farClipPlane;
  camera->backgroundColor = chase.backgroundColor;
  camera->keepInSight = chase.keepInSight;
  const Transform& from = chase.GetTransform();
  camera->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
}

void ReplayControls::ShowFrame(double seconds, double totalSeconds) {
  const long second = WholeSeconds(seconds), total = WholeSeconds(totalSeconds);
  Text* label = progressText.Get();
  // Both shown values start at -1, so the first frame writes the label; after that it is rewritten
  // when a whole second changes. 75.4 of 190 seconds reads 01:15 / 03:10.
  if (label && (second != shownSecond_ || total != shownTotal_)) {
    shownSecond_ = second;
    shownTotal_ = total;
    char text[96];
    std::snprintf(text, sizeof text, "%02ld:%02ld / %02ld:%02ld", second / 60, second % 60, total / 60, total % 60);
    label->text = text;
  }
  if (Image* fill = progressFill.Get()) {
    // A total of zero gives an empty bar rather than a division by zero, and running past the end
    // stays at full.
    fill->fillAmount = totalSeconds > 0 ? static_cast<float>(std::min(1.0, seconds / totalSeconds)) : 0;
  }
  Camera* camera = viewCamera.Get();
  if (!camera) return;
  const GamePlayCameraSwitch* cameras = GamePlayCameraSwitch::Instance.Get();
  const Camera* chase = nullptr;
  if (cameras && view_ == View::Isometric) chase = cameras->isometricCamera.Get();
  if (cameras && view_ == View::ThirdPerson) chase = cameras->thirdPersonCamera.Get();
  // If the scene lacks the chosen chase camera, chase is null and the view falls through to the
  // orbit.
  if (chase) {
    FollowChaseCamera(*chase);
    return;
  }
  const PlayerSpawner* spawner = PlayerSpawner::instance.Get();
  GameObject* player = spawner ? spawner->player.Get() : nullptr;
  camera->orthographic = false;
  camera->fieldOfView = 55;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 600;
  // Without a player this clears the reference left by an earlier frame.
  camera->keepInSight.Reset(player);
  if (!player) return;  // the view stays where it was
  const Vector3 target = player->GetTransform().Position();
  camera->GetTransform().SetPositionAndRotation(orbit_.Position(target), orbit_.Rotation(target));
}

void ReplayControls::Describe(TypeBuilder<ReplayControls>& type) {
  type.Field("screen", &ReplayControls::screen)
      .Field("viewCamera", &ReplayControls::viewCamera)
      .Field("bar", &ReplayControls::bar)
      .Field("progressText", &ReplayControls::progressText)
      .Field("progressFill", &ReplayControls::progressFill)
      .Field("cameraLabel", &ReplayControls::cameraLabel)
      .Field("speedHalfButton", &ReplayControls::speedHalfButton)
      .Field("speed1Button", &ReplayControls::speed1Button)
      .Field("speed2Button", &ReplayControls::speed2Button)
      .Field("speed4Button", &ReplayControls::speed4Button)
      .Field("cameraButton", &ReplayControls::cameraButton)
      .Field("backButton", &ReplayControls::backButton);
  // SetSpeed is overloaded, so the cast picks the one that parses text.
  type.Method("SetSpeed", static_cast<void (ReplayControls::*)(const std::string&)>(&ReplayControls::SetSpeed))
      .Method("NextCamera", &ReplayControls::NextCamera)
      .Method("Back", &ReplayControls::Back);
}

}  // namespace ravelmoor
