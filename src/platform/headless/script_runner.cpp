#include "platform/headless/script_runner.hpp"

#include <cmath>
#include <coroutine>
#include <cstdio>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/collider.hpp"
#include "platform/log.hpp"
#include "platform/parse_number.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"

namespace engine {

// The script body is a coroutine that suspends whenever it wants one frame to run.
struct ScriptRunner::Task {
  struct promise_type {
    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  std::coroutine_handle<promise_type> handle;
};

namespace {
struct OneFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};

}  // namespace

struct ScriptRunner::State {
  int command = 0;  // index of the command being run
  // Frames the driver ran for the script. Waits count these, not world time, which stands still
  // while a full-screen ad pauses the world: every timeout fires.
  long long frames = 0;
  std::vector<std::pair<int, std::string>> steps;  // (command index when seen, Class.Name)
  size_t consumed = 0;  // steps before this one were used up by a wait-step
  int listener = 0;
};

ScriptRunner::ScriptRunner(InputScript script, World& world, Hooks hooks)
    : state_(std::make_unique<State>()), script_(std::move(script)), world_(world),
      hooks_(std::move(hooks)) {
  state_->listener = GlobalTrace().AddListener([this](std::string_view kind, std::string_view text) {
    if (kind == "step") state_->steps.emplace_back(state_->command, std::string(text));
  });
  task_ = new Task(Run());
}

ScriptRunner::~ScriptRunner() {
  GlobalTrace().RemoveListener(state_->listener);
  if (task_) {
    task_->handle.destroy();
    delete task_;
  }
}

bool ScriptRunner::Step() {
  if (finished_) return false;
  if (started_) ++state_->frames;  // every call after the first follows a frame
  started_ = true;
  task_->handle.resume();
  if (task_->handle.done()) finished_ = true;
  return !finished_;
}

ScriptRunner::Task ScriptRunner::Run() {
  const double dt = World::kFrameTime;
  // The frames a time takes (the parser bounds it, so this fits).
  auto framesFor = [dt](double seconds) {
    return static_cast<long long>(std::ceil(seconds / dt - 1e-6));
  };
  for (size_t i = 0; i < script_.commands.size(); ++i) {
    const ScriptCommand& c = script_.commands[i];
    state_->command = static_cast<int>(i);
    // Commands see a scene only once it has run a frame, its Begin with it (a paused world runs
    // none: an ad over a new scene is closed by the commands themselves).
    while (world_.sceneFrames() < 1 && !world_.paused && !world_.quitRequested())
      co_await OneFrame{};
    std::string where = script_.file + ":" + std::to_string(c.line) + ": ";
    auto fail = [&](int code, const std::string& what) {
      exitCode_ = code;
      message_ = where + EscapedBytes(what);
    };
    auto framesFromNow = [&](long long n) { return state_->frames + n; };
    auto screenOf = [&](double x, double y) {
      return world_.WorldToScreen({static_cast<float>(x), static_cast<float>(y)});
    };
    auto queue = [&](PointerEvent::Kind k, Vec2 s) { world_.input.Queue({k, s}); };
    // Screen point at the centre of NAME's collider or UI button; nullopt when there is none.
    auto centreOf = [&](const std::string& name) -> std::optional<Vec2> {
      if (GameObject* o = world_.Find(name))
        if (auto* col = o->Get<BoxCollider>()) {
          Vec2 w = o->WorldMatrix().Apply(col->offset);
          return world_.WorldToScreen(w);
        }
      if (hooks_.uiButton) return hooks_.uiButton(name);
      return std::nullopt;
    };
    // The player can press only what the window shows: a point on the bars or beyond fails.
    auto hidden = [&](Vec2 screen) {
      VisibleArea v = world_.Visible();
      if (v.Contains(screen)) return false;
      Vec2 p = v.ScreenToWorld(screen);
      char at[96];
      std::snprintf(at, sizeof at, "(%.2f, %.2f) is outside the visible area at %dx%d", p.x, p.y,
                    v.window.width, v.window.height);
      std::string command = c.op;
      for (auto& a : c.args) command += " " + a;
      fail(2, command + ": " + at);
      return true;
    };
    // A wait's timeout in seconds, 60 unless the line gives one.
    auto timeoutOf = [&](size_t argIndex) {
      return c.args.size() > argIndex ? c.Number(argIndex) : 60.0;
    };

    if (c.op == "wait") {
      for (long long end = framesFromNow(framesFor(c.Number(0))); state_->frames < end;)
        co_await OneFrame{};
    } else if (c.op == "wait-scene" || c.op == "wait-draggable" || c.op == "wait-enabled" ||
               c.op == "wait-step") {
      double limit = timeoutOf(1);
      long long end = framesFromNow(framesFor(limit));
      std::string what;
      auto ready = [&]() -> bool {
        if (c.op == "wait-scene") {
          what = "scene " + c.args[0] + " (current scene " + std::to_string(world_.sceneIndex()) + ")";
          return world_.sceneIndex() == static_cast<int>(c.Number(0)) && world_.sceneFrames() >= 1;
        }
        if (c.op == "wait-step") {
          what = "step " + c.args[0];
          // Steps of the previous command count too (a tap's release runs its step in the
          // tap's last frame); a step that satisfied one wait-step does not satisfy the next.
          for (size_t k = state_->consumed; k < state_->steps.size(); ++k) {
            auto& [cmd, name] = state_->steps[k];
            if (cmd + 1 < static_cast<int>(i)) continue;
            auto dot = name.find('.');
            if (name == c.args[0] || (dot != std::string::npos && name.substr(dot + 1) == c.args[0])) {
              state_->consumed = k + 1;
              return true;
            }
          }
          return false;
        }
        GameObject* o = world_.Find(c.args[0]);
        if (c.op == "wait-draggable") {
          what = c.args[0] + " to become draggable";
          if (o)
            for (Behaviour* b : o->Behaviours())
              if (b->Draggable()) return true;
          return false;
        }
        what = "the button " + c.args[0] + " to be enabled";
        if (o)
          for (Behaviour* b : o->Behaviours())
            if (b->Tappable() && b->IsActive()) return true;
        return hooks_.uiButton && hooks_.uiButton(c.args[0]).has_value();
      };
      while (!ready()) {
        if (state_->frames >= end || world_.quitRequested()) {
          fail(3, "timed out after " + FormatShort(limit) + " s waiting for " + what);
          co_return;
        }
        co_await OneFrame{};
      }
    } else if (c.op == "press" || c.op == "move" || c.op == "tap-at") {
      Vec2 s = screenOf(c.Number(0), c.Number(1));
      if (c.op != "move" && hidden(s)) co_return;
      queue(c.op == "move" ? PointerEvent::Move : PointerEvent::Press, s);
      co_await OneFrame{};
      if (c.op == "tap-at") {
        for (long long end = framesFromNow(framesFor(0.1)); state_->frames < end;)
          co_await OneFrame{};
        queue(PointerEvent::Release, s);
        co_await OneFrame{};
      }
    } else if (c.op == "release") {
      queue(PointerEvent::Release, world_.input.pointer());
      co_await OneFrame{};
    } else if (c.op == "press-on" || c.op == "tap") {
      auto s = centreOf(c.args[0]);
      if (!s) {
        fail(2, "no active object or button named \"" + c.args[0] + "\" to press");
        co_return;
      }
      if (hidden(*s)) co_return;
      queue(PointerEvent::Press, *s);
      co_await OneFrame{};
      if (c.op == "tap") {
        for (long long end = framesFromNow(framesFor(0.1)); state_->frames < end;)
          co_await OneFrame{};
        queue(PointerEvent::Release, *s);
        co_await OneFrame{};
      }
    } else if (c.op == "drag") {
      GameObject* item = world_.Find(c.args[0]);
      auto s = centreOf(c.args[0]);
      if (!item || !s) {
        fail(2, "no active object with a collider named \"" + c.args[0] + "\" to drag");
        co_return;
      }
      Vec2 pressWorld = world_.ScreenToWorld(*s);
      Vec2 target{static_cast<float>(c.Number(1)), static_cast<float>(c.Number(2))};
      // The item keeps its grab offset, so the pointer travels by what the item must travel.
      Vec2 pointerEnd = pressWorld + (target - item->Position().xy());
      if (hidden(*s) || hidden(world_.WorldToScreen(pointerEnd))) co_return;
      queue(PointerEvent::Press, *s);
      co_await OneFrame{};
      double seconds = c.args.size() > 3 ? c.Number(3) : 0.5;
      long long frames = std::max(1LL, std::llround(seconds / dt));
      for (long long f = 1; f <= frames; ++f) {
        Vec2 p = pressWorld +
                 (pointerEnd - pressWorld) * (static_cast<float>(f) / static_cast<float>(frames));
        queue(PointerEvent::Move, world_.WorldToScreen(p));
        co_await OneFrame{};
      }
      queue(PointerEvent::Release, world_.WorldToScreen(pointerEnd));
      co_await OneFrame{};
    } else if (c.op == "key") {
      world_.input.Queue({PointerEvent::KeyDown, {}, 0, c.args[0] == "back" ? Key::Back : Key::Sound});
      co_await OneFrame{};
    } else if (c.op == "expect-scene") {
      if (world_.sceneIndex() != static_cast<int>(c.Number(0))) {
        fail(1, "expected scene " + c.args[0] + ", found scene " +
                    std::to_string(world_.sceneIndex()));
        co_return;
      }
    } else if (c.op == "expect-pref") {
      Store* store = world_.store;
      bool has = store && store->HasKey(c.args[0]);
      std::string found = has ? std::to_string(store->GetInt(c.args[0])) : "absent";
      if (found != c.args[1]) {
        fail(1, "expected pref " + c.args[0] + " " + c.args[1] + ", found " + found);
        co_return;
      }
    } else if (c.op == "expect-state") {
      auto v = hooks_.state ? hooks_.state(c.args[0]) : std::nullopt;
      if (!v) {
        fail(2, "no game-state field named \"" + c.args[0] + "\"");
        co_return;
      }
      if (*v != c.args[1]) {
        fail(1, "expected " + c.args[0] + " " + c.args[1] + ", found " + *v);
        co_return;
      }
    } else if (c.op == "expect-pos") {
      GameObject* o = world_.Find(c.args[0]);
      if (!o) {
        fail(2, "no active object named \"" + c.args[0] + "\"");
        co_return;
      }
      double tol = c.args.size() > 3 ? c.Number(3) : 0.01;
      Vec3 p = o->Position();
      if (std::abs(p.x - c.Number(1)) > tol || std::abs(p.y - c.Number(2)) > tol) {
        fail(1, "expected " + c.args[0] + " at (" + c.args[1] + ", " + c.args[2] + ") within " +
                    FormatShort(tol) + ", found (" + FormatShort(p.x) + ", " + FormatShort(p.y) +
                    ")");
        co_return;
      }
    } else if (c.op == "screenshot") {
      std::string err = hooks_.screenshot ? hooks_.screenshot(c.args[0]) : "no renderer";
      if (!err.empty()) {
        fail(2, "screenshot " + c.args[0] + ": " + err);
        co_return;
      }
    } else if (c.op == "quit") {
      co_return;
    }
  }
}

}  // namespace engine
