#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/input/LifecycleEvent.h"
#include "platform/render/OverlayPass.h"

namespace ravelmoor {

class Input;

// Where the game's frames go: a window on the desktop, or SDL's offscreen video driver, which
// needs no display and still renders for real (screenshots, tests, benchmarks).
enum class WindowMode { Desktop, Offscreen };

// Which OpenGL the window's context speaks: the desktop's 3.3 core, or OpenGL ES 3.0, the
// phone's, through SDL's ES profile (Mesa gives both).
enum class GlFlavour { Desktop, Es };

// The game's window on SDL with its OpenGL context and its event pump.
class Window {
 public:
  struct Events {
    static constexpr int kMaxLifecycle = 8;  // more in one frame are the same few again
    bool quitRequested = false;
    // A part of the window was uncovered or resized: the shown frame must be drawn again.
    bool redrawNeeded = false;
    std::array<LifecycleEvent, kMaxLifecycle> lifecycle{};
    int lifecycleCount = 0;
    void Add(LifecycleEvent event) {
      if (lifecycleCount < kMaxLifecycle) lifecycle[lifecycleCount++] = event;
    }
  };

  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its GL context current. Returns false, with what went wrong in
  // `error`, when no window or context can be had.
  bool Open(const std::string& title, int width, int height, bool fullScreen, WindowMode mode, std::string& error,
            GlFlavour flavour = GlFlavour::Desktop);
  // Feeds pointer, key and controller events to `input`, positions mapped into the frame of
  // Input's screen size as it is shown scaled to fit the window, and reports quit and the
  // application's lifecycle (background, focus, low memory) in the order they came.
  Events PollEvents(Input& input);
  // Whether anything of the window can be seen: not hidden, not minimised, not in the background.
  bool IsShown() const;
  // Shows the drawn frame.
  void Present();
  // Sleeps, without spinning, until 1 / framesPerSecond has passed since the last frame began,
  // and returns the real seconds since the last call. A frame that vsync or work already made
  // long enough sleeps not at all.
  double PaceFrame(int framesPerSecond);

  // Resizes the window, or switches the screen to width × height in full screen. The desktop game
  // never calls it for the settings' resolution, which sizes the frame instead.
  void SetResolution(int width, int height, bool fullScreen);
  // The size the game draws at, in pixels.
  Viewport DrawableSize() const;
  WindowMode Mode() const;

  // Whether a desktop session is there to open a window on.
  static bool HasDisplay();
  // A small message window that waits for its OK, for a player who started the game without a
  // terminal; returns false if it could not be shown.
  static bool ShowError(const std::string& title, const std::string& message);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ravelmoor
