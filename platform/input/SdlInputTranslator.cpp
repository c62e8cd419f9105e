/*
 * Sorts SDL events by type and turns them into calls on Input. Mouse and touch positions pass
 * through the window-to-frame mapping and go straight on. Controller events first update a slot in
 * controllers_; then the slots are merged and the result is sent, so several controllers act as
 * one. The window size must be set before positions in window units arrive, and controllers must
 * be started before SDL reports them.
 */
#include "platform/input/SdlInputTranslator.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/FrameFit.h"

namespace ravelmoor {

namespace {

// An entry's position in the table below is its bit number in buttonsHeld: ControllerStart is
// entry 1, so its mask is 2. The 32-bit field limits the table to 32 entries.
struct ControllerButton {
  SDL_GameControllerButton button;
  const char* key;
};

// Start pauses, the d-pad moves the focus as the arrows do; the south button brakes and presses.
constexpr ControllerButton kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "ControllerA"},
    {SDL_CONTROLLER_BUTTON_START, "ControllerStart"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "ControllerUp"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "ControllerDown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "ControllerLeft"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "ControllerRight"},
};

}  // namespace

// Handles are closed while SDL's controller subsystem is still running. A slot that is free or was
// added without a device has no handle.
SdlInputTranslator::~SdlInputTranslator() {
  for (Controller& controller : controllers_) {
    if (controller.handle) SDL_GameControllerClose(controller.handle);
  }
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInputTranslator::StartControllers(std::string& error) {
  // SDL counts subsystem starts, so a second start would need a second quit, and the destructor
  // makes one.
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
    case SDLK_RETURN:
      return "Return";
    case SDLK_KP_ENTER:
      return "Keypad Enter";
    default:
      return SDL_GetKeyName(key);
  }
}

void SdlInputTranslator::SetWindowSize(int width, int height) {
  windowWidth_ = width;
  windowHeight_ = height;
}

void SdlInputTranslator::ToFrame(float x, float yFromTop, const Input& input, float& frameX, float& frameY) const {
  // The − 1 mirrors row numbers: in a window 600 high, the top row 0 becomes 599 and row 599
  // becomes 0.
  const float yFromBottom =
      (windowHeight_ > 0 ? static_cast<float>(windowHeight_) : static_cast<float>(input.ScreenHeight())) - 1 - yFromTop;
  if (windowWidth_ <= 0 || windowHeight_ <= 0) {
    frameX = x;
    frameY = yFromBottom;
    return;
  }
  const FrameFit fit = FrameFit::Of({input.ScreenWidth(), input.ScreenHeight()}, {windowWidth_, windowHeight_});
  fit.ToFrame(x, yFromBottom, frameX, frameY);
}

// An input event that is dropped, such as a right click or a button of an unknown controller, also
// returns true.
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
      float x = 0, y = 0;
      ToFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y), input, x, y);
      input.PointerDown(x, y);
      return true;
    }
    case SDL_MOUSEMOTION: {
      // Mouse motion matters while the pointer is held. If a finger holds it, the motion is
      // dropped, or the mouse would drag the finger's pointer away.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !input.IsPointerHeld() || input.PointerIsFinger()) return true;
      float x = 0, y = 0;
      ToFrame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), input, x, y);
      input.PointerMove(x, y);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      float x = 0, y = 0;
      // A fraction needs a size to scale by. With no window size set the frame's own is used,
      // since multiplying by 0 would put every touch on one point.
      if (windowWidth_ > 0 && windowHeight_ > 0) {
        ToFrame(event.tfinger.x * static_cast<float>(windowWidth_), event.tfinger.y * static_cast<float>(windowHeight_),
                input, x, y);
      } else {
        x = event.tfinger.x * static_cast<float>(input.ScreenWidth());
        y = static_cast<float>(input.ScreenHeight() - 1) - event.tfinger.y * static_cast<float>(input.ScreenHeight());
      }
      // Fraction 1 at the far edge gives 1280 in a frame 1280 wide, one past the last pixel, so it
      // is held to 1279.
      x = std::clamp(x, 0.0f, static_cast<float>(input.ScreenWidth() - 1));
      y = std::clamp(y, 0.0f, static_cast<float>(input.ScreenHeight() - 1));
      if (event.type == SDL_FINGERUP) {
        input.FingerUp(event.tfinger.fingerId);
      } else if (event.type == SDL_FINGERDOWN) {
        input.FingerDown(event.tfinger.fingerId, x, y);
      } else {
        input.FingerMove(event.tfinger.fingerId, x, y);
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
          // A stick pushed fully forward arrives as −32768, is limited to −1 and is stored in
          // stickY as 1.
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
      for (std::size_t bit = 0; bit < std::size(kControllerButtons); ++bit) {
        if (event.cbutton.button != kControllerButtons[bit].button) continue;
        if (Controller* controller = FindController(event.cbutton.which)) {
          const std::uint32_t mask = 1u << bit;
          controller->buttonsHeld =
              event.type == SDL_CONTROLLERBUTTONDOWN ? controller->buttonsHeld | mask : controller->buttonsHeld & ~mask;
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
    // Free slots carry id −1, so without the second test a search for −1 would return a free slot.
    if (controller.id == id && controller.id >= 0) return &controller;
  }
  return nullptr;
}

// `deviceIndex` counts devices as SDL sees them now; events after this name it by joystick id.
// A test may add a slot without a device, which reports under the id given.
void SdlInputTranslator::AddController(int deviceIndex) {
  const auto free =
      std::find_if(controllers_.begin(), controllers_.end(), [](const Controller& c) { return c.id < 0; });
  // With all slots taken the newcomer is ignored, and its later events find no slot.
  if (free == controllers_.end()) return;
  SDL_GameController* handle = controllersStarted_ ? SDL_GameControllerOpen(deviceIndex) : nullptr;
  const SDL_JoystickID id = handle ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle)) : deviceIndex;
  // A controller that already has a slot keeps it. SDL counts opens of the same device, so this
  // close gives back the extra one and the slot's handle stays open.
  if (FindController(id)) {
    if (handle) SDL_GameControllerClose(handle);
    return;
  }
  *free = Controller{handle, id, 0, 0, 0};
}

void SdlInputTranslator::RemoveController(SDL_JoystickID id, Input& input) {
  Controller* controller = FindController(id);
  if (!controller) return;
  if (controller->handle) SDL_GameControllerClose(controller->handle);
  *controller = Controller{};
  // The slot is already cleared, so buttons held and a stick pushed at the moment of unplugging
  // are released here.
  Publish(input);
}

void SdlInputTranslator::Publish(Input& input) const {
  float stickX = 0;
  float stickY = 0;
  std::uint32_t buttonsHeld = 0;
  for (const Controller& controller : controllers_) {
    if (controller.id < 0) continue;
    // The axes are chosen separately by size, sign aside: −0.8 beats 0.5. On a tie the earlier
    // slot wins.
    if (std::abs(controller.stickX) > std::abs(stickX)) stickX = controller.stickX;
    if (std::abs(controller.stickY) > std::abs(stickY)) stickY = controller.stickY;
    buttonsHeld |= controller.buttonsHeld;
  }
  input.SetStickX(stickX);
  input.SetStickY(stickY);
  for (std::size_t bit = 0; bit < std::size(kControllerButtons); ++bit) {
    const bool held = (buttonsHeld >> bit) & 1u;
    // Sending just the changes keeps a stick movement from pressing a held button again. If two
    // controllers hold A and one lets go, the merged bit stays set and no release is sent.
    if (held != input.IsKeyHeld(kControllerButtons[bit].key)) input.SetKey(kControllerButtons[bit].key, held);
  }
}

}  // namespace ravelmoor
