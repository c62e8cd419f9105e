#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

namespace ravelmoor {

class Input;

// Turns SDL's pointer, touch, key and game-controller events into Input's terms: positions in
// the game's frame (y counted from the bottom), keys by our names, the left stick as the
// Horizontal and Vertical axes, and the controller's buttons as keys: south "ControllerA",
// Start "ControllerStart", the d-pad "ControllerUp", "ControllerDown", "ControllerLeft",
// "ControllerRight". Controllers may come and go while the game runs. The window forwards every
// event here; tests build events by hand, no window needed.
class SdlInputTranslator {
 public:
  static constexpr int kMaxControllers = 4;

  SdlInputTranslator() = default;
  ~SdlInputTranslator();
  SdlInputTranslator(const SdlInputTranslator&) = delete;
  SdlInputTranslator& operator=(const SdlInputTranslator&) = delete;

  // Starts SDL's game-controller support, so that controllers already plugged in are reported
  // as added. Without it, controller events never arrive; pointer and keys still work.
  bool StartControllers(std::string& error);

  // Returns whether the event was an input event.
  bool Translate(const SDL_Event& event, Input& input);

  // The window's size in the units of its pointer events (points on a high-density display).
  // The frame (Input's screen size) is shown in it scaled to fit, letterboxed; pointer positions
  // are mapped through that fit. Unset (0), positions are taken as frame pixels already.
  void SetWindowSize(int width, int height);

  // Our name for an SDL key: "Left", "Right", "Up", "Down", "Space", "Escape", "Return",
  // "Keypad Enter", otherwise SDL's own ("A", "D").
  static std::string KeyName(SDL_Keycode key);

 private:
  struct Controller {
    SDL_GameController* handle = nullptr;
    SDL_JoystickID id = -1;
    float stickX = 0;
    float stickY = 0;               // forward positive
    std::uint32_t buttonsHeld = 0;  // bit per entry of the button table in the .cpp
  };

  void AddController(int deviceIndex);
  void RemoveController(SDL_JoystickID id, Input& input);
  Controller* FindController(SDL_JoystickID id);
  // The stick that is pushed furthest and which buttons any controller holds.
  void Publish(Input& input) const;
  // A window position (SDL's, y from the top) to the frame's pixels, y from the bottom.
  void ToFrame(float x, float yFromTop, const Input& input, float& frameX, float& frameY) const;

  std::array<Controller, kMaxControllers> controllers_{};
  bool controllersStarted_ = false;
  int windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace ravelmoor
