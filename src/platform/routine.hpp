#pragma once
// Timed routines as C++20 coroutines:
//   engine::Routine Fill() { while (h < 112) { ...; co_await engine::NextFrame(); } }
//   co_await engine::Wait(0.5);
// A wait of N seconds resumes in the first frame at which N seconds of frame time have passed
// since the wait began, never in the frame in which it began. A routine belongs to the behaviour
// that started it and ends with it (and with its scene) without running further.
#include <coroutine>
#include <exception>

namespace engine {

class Routine {
 public:
  struct promise_type {
    double waitStart = 0;     // world time when the current wait began
    double waitSeconds = -1;  // < 0: not waiting on time
    long long frameStarted = -1;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Suspends for `seconds` of frame time.
struct Wait {
  // A constructor, not an aggregate: `Wait(0.5)` must build with clang before 16 as well.
  constexpr explicit Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Suspends until the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
