#pragma once
// Plays an input script against a world, one frame at a time. The driver calls Step() before
// every frame; the script queues pointer input, checks expectations and waits.
// Waits and timeouts count the frames run, paused ones too. Every command waits until the current
// scene has run its first frame.
// Exit codes: 0 all held, 1 an expectation failed, 2 unknown object or bad use, 3 a wait timed out.
// A press (press, press-on, tap, tap-at, and a drag's start and end) lands only on what the
// window shows: a point outside the visible area (camera.hpp) fails with 2.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/input_script.hpp"
#include "platform/math.hpp"

namespace engine {

class World;

class ScriptRunner {
 public:
  struct Hooks {
    // A GameManager field as text ("1", "true"); nullopt when there is no such field.
    std::function<std::optional<std::string>(const std::string&)> state;
    // Writes a PNG of the current frame; returns an error message, empty on success.
    std::function<std::string(const std::string&)> screenshot;
    // Screen centre of the enabled, visible UI button NAME, if there is one.
    std::function<std::optional<Vec2>(const std::string&)> uiButton;
  };

  ScriptRunner(InputScript script, World& world, Hooks hooks);
  ~ScriptRunner();

  // Runs the script up to the point where it needs a frame. False once it has ended.
  bool Step();
  int exitCode() const { return exitCode_; }
  const std::string& message() const { return message_; }

 private:
  struct Task;
  Task Run();
  Task* task_ = nullptr;
  struct State;
  std::unique_ptr<State> state_;
  InputScript script_;
  World& world_;
  Hooks hooks_;
  int exitCode_ = 0;
  std::string message_;
  bool finished_ = false;
  bool started_ = false;
};

}  // namespace engine
