/*
 * Opens an SDL window, feeds its events to the game's input and paces the frames. PollEvents and
 * Present use the handle that Open creates, so Open has to succeed first. Quit and focus loss go
 * back to the caller, while events outside those two types pass to the input translator. Open
 * takes the first time stamp, and PaceFrame measures from it and then replaces it on each call.
 */
#include "platform/Window.h"

#include <SDL.h>

#include "platform/Input.h"
#include "platform/input/SdlInputTranslator.h"

namespace ravelmoor {

struct Window::State {
  SDL_Window* window = nullptr;
  bool sdlStarted = false;
  Uint64 lastFrameCounter = 0;
  SdlInputTranslator inputTranslator;
};

Window::Window() : state_(std::make_unique<State>()) {}

Window::~Window() {
  if (state_->window) SDL_DestroyWindow(state_->window);
  if (state_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::Open(const std::string& title, int width, int height, bool fullScreen, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  // Set before the window is created, so the destructor shuts the subsystems down even when that
  // step fails.
  state_->sdlStarted = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  state_->window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!state_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  state_->lastFrameCounter = SDL_GetPerformanceCounter();
  std::string noControllers;  // the game is played without a controller then
  state_->inputTranslator.StartControllers(noControllers);
  return true;
}

Window::Events Window::PollEvents(Input& input) {
  Events events;
  int width = 0, height = 0;
  // Asked for on every call, not taken from resize events, so `input` has the current size before
  // any event is translated.
  SDL_GetWindowSize(state_->window, &width, &height);
  input.SetScreenSize(width, height);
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

void Window::Present() {
  SDL_Surface* surface = SDL_GetWindowSurface(state_->window);
  if (!surface) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 38, 46, 58));
  SDL_UpdateWindowSurface(state_->window);
}

double Window::PaceFrame(int framesPerSecond) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double target = 1.0 / (framesPerSecond > 0 ? framesPerSecond : 60);
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - state_->lastFrameCounter) / frequency;
  // A frame already past its target is not delayed, and its whole elapsed time is returned.
  if (elapsed < target) {
    // The cast drops the fraction: at 60 frames a second with 5.2 ms used, 11.47 ms are left, so
    // this sleeps 11 and the loop waits out the rest.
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
