#pragma once

#include <SDL.h>

#include <array>
#include <string>

namespace ravelmoor {

class Input;

// Turns SDL's pointer, touch, key and game-controller events into Input's terms: y counted from
// the bottom, keys by our names, the left stick as the Horizontal and Vertical axes and the
// south button as the key "ControllerA". Controllers may come and go while the game runs. The
// window forwards every event here; tests build events by hand, no window needed.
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

  // Our name for an SDL key: "Left", "Right", "Up", "Down", "Space", "Escape", otherwise SDL's
  // own ("A", "D", "Return").
  static std::string KeyName(SDL_Keycode key);

 private:
  struct Controller {
    SDL_GameController* handle = nullptr;
    SDL_JoystickID id = -1;
    float stickX = 0;
    float stickY = 0;  // forward positive
    bool southHeld = false;
  };

  void AddController(int deviceIndex);
  void RemoveController(SDL_JoystickID id, Input& input);
  Controller* FindController(SDL_JoystickID id);
  // The stick that is pushed furthest and whether any south button is down, across controllers.
  void Publish(Input& input) const;
  // SDL's pixel row from the top to ours from the bottom, in the game's screen pixels.
  static float FlippedY(float yFromTop, const Input& input);
  static float ScaleToScreen(Uint32 windowId, const Input& input);

  std::array<Controller, kMaxControllers> controllers_{};
  bool controllersStarted_ = false;
  bool touchHeld_ = false;
  SDL_FingerID primaryFinger_ = 0;
};

}  // namespace ravelmoor
