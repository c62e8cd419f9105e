#pragma once

#include <memory>
#include <string>

namespace ravelmoor {

class Input;

// The game's window on SDL, with its event pump. Drawing is the renderer's; until a frame is
// drawn the window shows a plain background.
class Window {
 public:
  struct Events {
    bool quitRequested = false;
    bool focusLost = false;
  };

  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Returns false, with what went wrong in `error`, when no window can be opened.
  bool Open(const std::string& title, int width, int height, bool fullScreen, std::string& error);
  // Feeds pointer, key and size events to `input` and reports quit and focus loss.
  Events PollEvents(Input& input);
  void Present();
  // Sleeps what is left of a frame of 1 / framesPerSecond since the last call, and returns the
  // real seconds since the last call.
  double PaceFrame(int framesPerSecond);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ravelmoor
