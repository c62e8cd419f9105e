#include "platform/host/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/host/WindowPlacement.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputTranslator.h"

namespace ravelmoor {

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  WindowMode mode = WindowMode::Desktop;
  bool sdlStarted = false;
  Uint64 lastFrameCounter = 0;
  Uint64 nextFrameCounter = 0;  // when the coming frame is due
  bool hidden = false;
  bool minimised = false;
  bool inBackground = false;
  SdlInputTranslator inputTranslator;

  void HandleWindowEvent(const SDL_WindowEvent& window, Window::Events& events);
};

namespace {

int PinLibrary(dl_phdr_info* info, size_t, void*) {
  if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

// Mesa's driver loses a few bytes each time it is unloaded, and unloading it buys nothing, as a
// later window loads it again: every library the context brought in stays until the process ends.
void KeepGraphicsDriverLoaded() { dl_iterate_phdr(PinLibrary, nullptr); }

void RequestContext(GlFlavour flavour) {
  const bool es = flavour == GlFlavour::Es;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// The window manager's title bar and frame are known only once the window is open.
void KeepInsideWithBorders(SDL_Window* window, int width, int height, const SDL_Rect& area) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0) return;
  const WindowPlacement inside =
      WindowPlacement::Fit(width, height, area.x + left, area.y + top, area.w - left - right, area.h - top - bottom);
  SDL_SetWindowSize(window, inside.width, inside.height);
  SDL_SetWindowPosition(window, inside.x, inside.y);
}

}  // namespace

Window::Window() : state_(std::make_unique<State>()) {}

Window::~Window() {
  if (state_->context) SDL_GL_DeleteContext(state_->context);
  if (state_->window) SDL_DestroyWindow(state_->window);
  if (state_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

bool Window::ShowError(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

bool Window::Open(const std::string& title, int width, int height, bool fullScreen, WindowMode mode, std::string& error,
                  GlFlavour flavour) {
  state_->mode = mode;
  // The driver is chosen when the video system starts; a desktop window lets SDL pick.
  if (mode == WindowMode::Offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  state_->sdlStarted = true;
  // A phone keeps the game sideways; a window made tall on a desktop still lays out readably.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  RequestContext(flavour);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (mode == WindowMode::Desktop) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen && mode == WindowMode::Desktop) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Rect area{0, 0, 0, 0};
  if (mode == WindowMode::Desktop && !fullScreen) SDL_GetDisplayUsableBounds(0, &area);
  const WindowPlacement place = WindowPlacement::Fit(width, height, area.x, area.y, area.w, area.h);
  const bool placed = area.w > 0 && area.h > 0;
  state_->window = SDL_CreateWindow(title.c_str(), placed ? place.x : SDL_WINDOWPOS_CENTERED,
                                    placed ? place.y : SDL_WINDOWPOS_CENTERED, place.width, place.height, flags);
  if (!state_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  if (placed) KeepInsideWithBorders(state_->window, width, height, area);
  state_->context = SDL_GL_CreateContext(state_->window);
  if (!state_->context) {
    error = std::string(flavour == GlFlavour::Es ? "cannot make an OpenGL ES 3.0 context: "
                                                 : "cannot make an OpenGL 3.3 core context: ") +
            SDL_GetError();
    return false;
  }
  KeepGraphicsDriverLoaded();
  SDL_GL_MakeCurrent(state_->window, state_->context);
  // Offscreen frames are not paced by a display; on the desktop the swap waits for it.
  SDL_GL_SetSwapInterval(mode == WindowMode::Desktop ? 1 : 0);
  state_->lastFrameCounter = SDL_GetPerformanceCounter();
  state_->nextFrameCounter = state_->lastFrameCounter;
  std::string noControllers;  // the game is played without a controller then
  state_->inputTranslator.StartControllers(noControllers);
  return true;
}

WindowMode Window::Mode() const { return state_->mode; }

Viewport Window::DrawableSize() const {
  Viewport size;
  if (state_->window) SDL_GL_GetDrawableSize(state_->window, &size.width, &size.height);
  return size;
}

void Window::SetResolution(int width, int height, bool fullScreen) {
  if (!state_->window) return;
  if (state_->mode == WindowMode::Desktop && fullScreen) {
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, width, height, 0, nullptr};
    SDL_DisplayMode closest;
    const int display = SDL_GetWindowDisplayIndex(state_->window);
    if (SDL_GetClosestDisplayMode(display, &wanted, &closest)) SDL_SetWindowDisplayMode(state_->window, &closest);
    SDL_SetWindowFullscreen(state_->window, SDL_WINDOW_FULLSCREEN);
    return;
  }
  // Offscreen there is no screen to switch: the size is all that counts.
  SDL_SetWindowFullscreen(state_->window, 0);
  SDL_SetWindowSize(state_->window, width, height);
}

Window::Events Window::PollEvents(Input& input) {
  Events events;
  int width = 0, height = 0;
  SDL_GetWindowSize(state_->window, &width, &height);
  // Input's screen is the game's frame, which the app sizes; the window only shows it.
  state_->inputTranslator.SetWindowSize(width, height);
  input.SetTouchScreen(SDL_GetNumTouchDevices() > 0);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        events.quitRequested = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        state_->inBackground = true;
        events.Add(LifecycleEvent::Background);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        state_->inBackground = false;
        events.redrawNeeded = true;
        events.Add(LifecycleEvent::Foreground);
        break;
      case SDL_APP_LOWMEMORY:
        events.Add(LifecycleEvent::LowMemory);
        break;
      case SDL_WINDOWEVENT:
        state_->HandleWindowEvent(event.window, events);
        break;
      default:
        state_->inputTranslator.Translate(event, input);
        break;
    }
  }
  return events;
}

void Window::State::HandleWindowEvent(const SDL_WindowEvent& window, Window::Events& events) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      events.Add(LifecycleEvent::FocusLost);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      events.Add(LifecycleEvent::FocusGained);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      hidden = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      hidden = false;
      events.redrawNeeded = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised = false;
      events.redrawNeeded = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      events.redrawNeeded = true;
      break;
    default:
      break;
  }
}

bool Window::IsShown() const { return !state_->hidden && !state_->minimised && !state_->inBackground; }

void Window::Present() { SDL_GL_SwapWindow(state_->window); }

double Window::PaceFrame(int framesPerSecond) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 frame = frequency / static_cast<Uint64>(framesPerSecond > 0 ? framesPerSecond : 60);
  Uint64 now = SDL_GetPerformanceCounter();
  // The deadline moves on by whole frames, so the rate holds on average although a sleep may
  // wake a little late; a frame far behind starts the count afresh rather than hurrying.
  state_->nextFrameCounter += frame;
  if (now >= state_->nextFrameCounter + frame) state_->nextFrameCounter = now;
  if (now < state_->nextFrameCounter) {
    std::this_thread::sleep_for(
        std::chrono::nanoseconds((state_->nextFrameCounter - now) * 1'000'000'000ull / frequency));
    now = SDL_GetPerformanceCounter();
  }
  const double elapsed = static_cast<double>(now - state_->lastFrameCounter) / static_cast<double>(frequency);
  state_->lastFrameCounter = now;
  return elapsed;
}

}  // namespace ravelmoor
