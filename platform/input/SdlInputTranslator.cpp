#include "platform/input/SdlInputTranslator.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"

namespace ravelmoor {

SdlInputTranslator::~SdlInputTranslator() {
  for (Controller& controller : controllers_) {
    if (controller.handle) SDL_GameControllerClose(controller.handle);
  }
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInputTranslator::StartControllers(std::string& error) {
  if (controllersStarted_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("cannot start game-controller support: ") + SDL_GetError();
    return false;
  }
  controllersStarted_ = true;
  return true;
}

std::string SdlInputTranslator::KeyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_SPACE:
      return "Space";
    case SDLK_ESCAPE:
      return "Escape";
    default:
      return SDL_GetKeyName(key);
  }
}

float SdlInputTranslator::ScaleToScreen(Uint32 windowId, const Input& input) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return 1;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  // On a high-density display the screen has more pixels than the window has points.
  return width > 0 ? static_cast<float>(input.ScreenWidth()) / static_cast<float>(width) : 1;
}

float SdlInputTranslator::FlippedY(float yFromTop, const Input& input) {
  return static_cast<float>(input.ScreenHeight() - 1) - yFromTop;
}

bool SdlInputTranslator::Translate(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events too; their mouse copies would press twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      if (event.type == SDL_MOUSEBUTTONUP) {
        input.PointerUp();
        return true;
      }
      const float scale = ScaleToScreen(event.button.windowID, input);
      input.PointerDown(static_cast<float>(event.button.x) * scale,
                        FlippedY(static_cast<float>(event.button.y) * scale, input));
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID || !input.IsPointerHeld() || touchHeld_) return true;
      const float scale = ScaleToScreen(event.motion.windowID, input);
      input.PointerMove(static_cast<float>(event.motion.x) * scale,
                        FlippedY(static_cast<float>(event.motion.y) * scale, input));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the screen.
      const float x = std::min(event.tfinger.x * static_cast<float>(input.ScreenWidth()),
                               static_cast<float>(input.ScreenWidth() - 1));
      const float yFromTop = std::min(event.tfinger.y * static_cast<float>(input.ScreenHeight()),
                                      static_cast<float>(input.ScreenHeight() - 1));
      if (event.type == SDL_FINGERUP) {
        input.TouchUp(event.tfinger.fingerId);
      } else {
        input.TouchAt(event.tfinger.fingerId, x, FlippedY(yFromTop, input));
      }
      // Only the first finger down is the pointer, until it lifts.
      if (event.type == SDL_FINGERDOWN && !touchHeld_) {
        touchHeld_ = true;
        primaryFinger_ = event.tfinger.fingerId;
      } else if (!touchHeld_ || event.tfinger.fingerId != primaryFinger_) {
        return true;
      }
      if (event.type == SDL_FINGERUP) {
        touchHeld_ = false;
        input.PointerUp();
        return true;
      }
      if (event.type == SDL_FINGERDOWN) {
        input.PointerDown(x, FlippedY(yFromTop, input));
      } else {
        input.PointerMove(x, FlippedY(yFromTop, input));
      }
      return true;
    }
    case SDL_KEYDOWN:
      if (!event.key.repeat) input.SetKey(KeyName(event.key.keysym.sym), true);
      return true;
    case SDL_KEYUP:
      input.SetKey(KeyName(event.key.keysym.sym), false);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      AddController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemoveController(event.cdevice.which, input);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        if (Controller* controller = FindController(event.caxis.which)) {
          // SDL reports −32768 to 32767, and counts the stick's y downward.
          const float deflection = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
          if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            controller->stickX = deflection;
          } else {
            controller->stickY = -deflection;
          }
          Publish(input);
        }
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
        if (Controller* controller = FindController(event.cbutton.which)) {
          controller->southHeld = event.type == SDL_CONTROLLERBUTTONDOWN;
          Publish(input);
        }
      }
      return true;
    default:
      return false;
  }
}

SdlInputTranslator::Controller* SdlInputTranslator::FindController(SDL_JoystickID id) {
  for (Controller& controller : controllers_) {
    if (controller.id == id && controller.id >= 0) return &controller;
  }
  return nullptr;
}

// `deviceIndex` counts devices as SDL sees them now; events after this name it by joystick id.
// A test may add a slot without a device, which reports under the id given.
void SdlInputTranslator::AddController(int deviceIndex) {
  const auto free =
      std::find_if(controllers_.begin(), controllers_.end(), [](const Controller& c) { return c.id < 0; });
  if (free == controllers_.end()) return;
  SDL_GameController* handle = controllersStarted_ ? SDL_GameControllerOpen(deviceIndex) : nullptr;
  const SDL_JoystickID id = handle ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle)) : deviceIndex;
  if (FindController(id)) {
    if (handle) SDL_GameControllerClose(handle);
    return;
  }
  *free = Controller{handle, id, 0, 0, false};
}

void SdlInputTranslator::RemoveController(SDL_JoystickID id, Input& input) {
  Controller* controller = FindController(id);
  if (!controller) return;
  if (controller->handle) SDL_GameControllerClose(controller->handle);
  *controller = Controller{};
  Publish(input);
}

void SdlInputTranslator::Publish(Input& input) const {
  float stickX = 0;
  float stickY = 0;
  bool southHeld = false;
  for (const Controller& controller : controllers_) {
    if (controller.id < 0) continue;
    if (std::abs(controller.stickX) > std::abs(stickX)) stickX = controller.stickX;
    if (std::abs(controller.stickY) > std::abs(stickY)) stickY = controller.stickY;
    southHeld = southHeld || controller.southHeld;
  }
  input.SetStickX(stickX);
  input.SetStickY(stickY);
  if (southHeld != input.IsKeyHeld("ControllerA")) input.SetKey("ControllerA", southHeld);
}

}  // namespace ravelmoor
