#pragma once
// The pointer and keys of an automated player: an action (a drag, a tap, a key) becomes input
// events spread over the frames that follow, as a person's hand would make them.
#include <deque>

#include "platform/input.hpp"
#include "platform/math.hpp"
#include "platform/world.hpp"

namespace game {

class Hands {
 public:
  // Press at `from` (screen), travel in a straight line to `to` (screen) over `seconds`, release.
  void Drag(engine::Vec2 from, engine::Vec2 to, double seconds);
  // Press, hold for `seconds`, release at the same point.
  void Tap(engine::Vec2 screen, double seconds = 0.1);
  void Key(engine::Key key);
  // Nothing for `seconds`.
  void Idle(double seconds);

  // Queues this frame's events; call before every frame.
  void BeforeFrame(engine::World& world);
  bool busy() const { return !plan_.empty(); }

 private:
  struct Planned {
    long long frame;  // frames from the start of the action
    engine::PointerEvent event;
    bool none = false;  // a pause only
  };
  void Add(long long frame, engine::PointerEvent e) { plan_.push_back({frame, e}); }
  long long End() const { return plan_.empty() ? 0 : plan_.back().frame + 1; }
  static long long Frames(double seconds);

  std::deque<Planned> plan_;
  long long elapsed_ = 0;
};

}  // namespace game
