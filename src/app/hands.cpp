/*
 * Turns actions into events stamped with frame numbers, kept in one queue and played back frame by
 * frame. An action starts at End(), after those already waiting. BeforeFrame zeroes its count when
 * the queue runs dry, because End() then starts from 0 again.
 */
#include "app/hands.hpp"

#include <algorithm>
#include <cmath>

namespace game {

using engine::PointerEvent;

long long Hands::Frames(double seconds) {
  return std::max(1LL, std::llround(seconds / engine::World::kFrameTime));
}

void Hands::Drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
  long long start = End(), n = Frames(seconds);
  Add(start, {PointerEvent::Press, from});
  for (long long f = 1; f <= n; ++f)
    Add(start + f, {PointerEvent::Move, from + (to - from) * (static_cast<float>(f) / n)});
  Add(start + n + 1, {PointerEvent::Release, to});
}

void Hands::Tap(engine::Vec2 screen, double seconds) {
  long long start = End();
  Add(start, {PointerEvent::Press, screen});
  Add(start + Frames(seconds), {PointerEvent::Release, screen});
}

void Hands::Key(engine::Key key) {
  Add(End(), {PointerEvent::KeyDown, {}, 0, key});
}

void Hands::Idle(double seconds) {
  // The marker sits on the pause's last frame: End() 5 and 3 frames give 7, so the next action
  // starts at 8.
  plan_.push_back({End() + Frames(seconds) - 1, {}, true});
}

void Hands::BeforeFrame(engine::World& world) {
  if (plan_.empty()) {
    elapsed_ = 0;
    return;
  }
  while (!plan_.empty() && plan_.front().frame <= elapsed_) {
    if (!plan_.front().none) world.input.Queue(plan_.front().event);
    plan_.pop_front();
  }
  ++elapsed_;
  if (plan_.empty()) elapsed_ = 0;
}

}  // namespace game
