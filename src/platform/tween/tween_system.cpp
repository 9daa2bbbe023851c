/*
 * Owns a world's running tweens and moves them on once per Advance. Starting appends to the list,
 * stopping only marks entries dead, and Run takes a tween through delay, takeover, start, progress
 * and completion. Dead entries are erased when the pass is over, so indices stay valid while
 * completions add or stop tweens.
 */
#include "platform/tween/tween_system.hpp"

#include <memory>

namespace engine::tween {

TweenSystem& TweenSystem::Of(World& world) {
  if (auto* s = world.System<TweenSystem>()) return *s;
  auto system = std::make_unique<TweenSystem>();
  // Taken before the move, which leaves `system` empty.
  TweenSystem& raw = *system;
  world.AddSystem(FrameSystem::Tweens, std::move(system));
  return raw;
}

void TweenSystem::Start(Kind kind, GameObject& object, const Args& args) {
  tweens_.emplace_back(kind, args, object);
  if (advancing_) tweens_.back().carry = carry_;
}

void TweenSystem::Stop(const GameObject& object) {
  for (auto& t : tweens_)
    if (t.object() == object.id()) t.dead = true;
}

int TweenSystem::Count(const GameObject& object) const {
  int n = 0;
  for (auto& t : tweens_) n += t.object() == object.id() && !t.dead;
  return n;
}

// Called as a delayed tween is about to start. A started tween of the same object and kind is
// replaced, unless its arguments are equal: then the newcomer is dropped, so repeating a call does
// not restart the motion.
bool TweenSystem::TakeOver(std::size_t index) {
  const RunningTween& t = tweens_[index];
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    RunningTween& other = tweens_[i];
    if (i == index || other.dead || !other.started() || other.object() != t.object() ||
        other.kind() != t.kind())
      continue;
    if (other.args() == t.args()) return false;
    other.dead = true;
  }
  return true;
}

void TweenSystem::Run(World& world, std::size_t index, double dt) {
  RunningTween& t = tweens_[index];
  if (t.dead) return;
  GameObject* object = world.Get(t.object());
  if (!object || (t.target() && !world.Get(t.target()))) {
    t.dead = true;
    return;
  }
  // An inactive object pauses its tweens, delay included.
  if (!object->ActiveInHierarchy()) return;
  if (!t.started()) {
    dt = t.ConsumeDelay(dt);
    if (dt < 0) return;
    if (!TakeOver(index)) {
      t.dead = true;
      return;
    }
    t.Start(world, *object);
  }
  double unused = t.Advance(world, *object, dt);
  if (unused < 0) return;
  // Marked before the message goes out, so the completion no longer counts this tween.
  t.dead = true;
  if (t.args().onComplete.empty()) return;
  GameObject* receiver = t.target() ? world.Get(t.target()) : object;
  std::string method = t.args().onComplete;  // the completion may grow tweens_
  // Saved and restored so that a nested change of carry_ does not outlast this message.
  double outer = carry_;
  carry_ = unused;
  world.SendMessage(receiver, method);
  carry_ = outer;
}

void TweenSystem::Advance(World& world, float dt) {
  advancing_ = true;
  // Fixed up front so that newcomers get their carry, not the full dt.
  std::size_t existing = tweens_.size();
  for (std::size_t i = 0; i < existing; ++i) Run(world, i, dt);
  // Tweens started by completions during this pass run on with the time their predecessor left.
  for (std::size_t i = existing; i < tweens_.size(); ++i) Run(world, i, tweens_[i].carry);
  advancing_ = false;
  std::erase_if(tweens_, [](const RunningTween& t) { return t.dead; });
}

}  // namespace engine::tween
