#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace ravelmoor {

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds };
  Kind kind = Kind::NextFrame;
  double seconds = 0;  // scaled game seconds
};

// A timed routine: a coroutine that a component starts by name and that waits with
// `co_await WaitSeconds{s}` or `co_await NextFrame{}`. It runs on the main thread, after the
// frame's updates and delayed calls, and stands still while the game time scale is 0.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to whoever runs it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Resumes the routine in the first frame at least `seconds` of scaled game time later (and
// never in the frame that is running).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = {RoutineWait::Kind::Seconds, seconds};
  }
  void await_resume() const noexcept {}
};

// Resumes the routine in the next frame in which scaled time runs.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = {RoutineWait::Kind::NextFrame, 0};
  }
  void await_resume() const noexcept {}
};

}  // namespace ravelmoor
