#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEdges.h"
#include "replay/OrbitView.h"
#include "replay/ReplayPace.h"

namespace ravelmoor {

class Button;
class Camera;
class Canvas;
class Image;
class Input;
class RectTransform;
class Text;
template <class T>
class TypeBuilder;

// The controls over a replay watched in the game: the speeds, the camera (the run scene's two
// chase cameras, or an orbit around the player) and the way back, with the time played.
// They answer the player's own input, which the replay's viewer hands over between the recorded
// frames; the recorded frames never see them (StepAside), so the run's own taps meet the run's
// own screens and camera, as when it was played.
class ReplayControls : public Component {
 public:
  enum class View { Isometric, ThirdPerson, Orbit };

  Ref<Canvas> screen;
  Ref<Camera> viewCamera;  // shows the chosen view; above every camera of the run
  Ref<RectTransform> bar;  // where the controls are: a drag begun there turns nothing
  Ref<Text> progressText;
  Ref<Image> progressFill;
  Ref<Text> cameraLabel;
  Ref<Button> speedHalfButton;
  Ref<Button> speed1Button;
  Ref<Button> speed2Button;
  Ref<Button> speed4Button;
  Ref<Button> cameraButton;
  Ref<Button> backButton;

  void Start() override;

  // Bound to the buttons: "0.5", "1", "2" or "4"; the next camera; back to the game.
  void SetSpeed(const std::string& factor);
  void NextCamera();
  void Back();

  void SetSpeed(ReplaySpeed speed);
  ReplaySpeed Speed() const { return pace_.Speed(); }
  // How many recorded frames the coming shown frame plays.
  ReplayPace& Pace() { return pace_; }
  void SetView(View view);
  View CurrentView() const { return view_; }
  const OrbitView& Orbit() const { return orbit_; }
  bool BackRequested() const { return back_; }

  // The player's input for a shown frame of `seconds`: a tap on a control presses it, a drag
  // elsewhere or the left and right arrows turn the orbit, Escape or Start goes back.
  void TakePlayerInput(const Input& input, float seconds);
  // Out of the recorded frames' way (true) and back (false): the screen leaves the interface
  // and the view camera the rendering.
  void StepAside(bool aside);
  // Places the view camera for the chosen view and shows the time played of the whole.
  void ShowFrame(double seconds, double totalSeconds);

  static void Describe(TypeBuilder<ReplayControls>& type);

 private:
  Button* ButtonAt(float x, float y) const;
  void ShowSpeed();
  void ShowView();
  void FollowChaseCamera(const Camera& chase);

  ReplayPace pace_;
  View view_ = View::Isometric;
  OrbitView orbit_;
  bool back_ = false;
  PointerEdges edges_;
  bool inputSeen_ = false;  // the input's counts so far are not this screen's
  Ref<Button> pressed_;     // a press that began on a control
  bool dragging_ = false;   // a press that began beside the controls
  float dragX_ = 0, dragY_ = 0;
  std::array<std::uint32_t, 2> cancelPresses_{};
  long shownSecond_ = -1;  // the progress label's, so it is written only when it changes
  long shownTotal_ = -1;
};

}  // namespace ravelmoor
