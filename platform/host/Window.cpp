#include "platform/host/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>

#include "platform/input/Input.h"
#include "platform/input/SdlInputTranslator.h"

namespace ravelmoor {

struct Window::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  WindowMode mode = WindowMode::Desktop;
  bool sdlStarted = false;
  Uint64 lastFrameCounter = 0;
  SdlInputTranslator inputTranslator;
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
  RequestContext(flavour);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (mode == WindowMode::Desktop) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen && mode == WindowMode::Desktop) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  state_->window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!state_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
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
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        events.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.focusLost = true;
        break;
      default:
        state_->inputTranslator.Translate(event, input);
        break;
    }
  }
  return events;
}

void Window::Present() { SDL_GL_SwapWindow(state_->window); }

double Window::PaceFrame(int framesPerSecond) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double target = 1.0 / (framesPerSecond > 0 ? framesPerSecond : 60);
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - state_->lastFrameCounter) / frequency;
  if (elapsed < target) {
    SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
    // Spin the last fraction of a millisecond that SDL_Delay cannot hit.
    while ((elapsed = static_cast<double>(SDL_GetPerformanceCounter() - state_->lastFrameCounter) / frequency) <
           target) {
    }
  }
  state_->lastFrameCounter = SDL_GetPerformanceCounter();
  return elapsed;
}

}  // namespace ravelmoor
