#include "platform/render/animator.hpp"

#include <cmath>

#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace engine {

const SpriteAnimator::Clip* SpriteAnimator::FindClip(const std::string& name) const {
  for (const Clip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

bool SpriteAnimator::Play(const std::string& clip) {
  const Clip* c = FindClip(clip);
  if (!c || c->frames.empty()) return false;
  current_ = clip;
  time_ = 0;
  frame_ = 0;
  playing_ = true;
  Show();
  return true;
}

void SpriteAnimator::Show() {
  const Clip* c = FindClip(current_);
  auto* sprite = gameObject().Get<SpriteRenderer>();
  if (!c || !sprite) return;
  sprite->collection = collection;
  sprite->sprite = c->frames[static_cast<size_t>(frame_)];
}

void SpriteAnimator::Advance(float dt) {
  const Clip* c = FindClip(current_);
  if (!playing_ || !c) return;
  time_ += dt;
  int count = static_cast<int>(c->frames.size());
  // A little slack, so that n frames at n fps end on the frame at one second, not one later.
  int frame = static_cast<int>(std::floor(time_ * c->fps + 1e-4f));
  bool completed = false;
  if (c->loop) {
    frame %= count;
  } else if (frame >= count) {
    frame = count - 1;
    completed = true;
  }
  if (frame != frame_) {
    frame_ = frame;
    Show();
  }
  if (!completed) return;
  playing_ = false;
  std::string clip = current_;
  if (onClipCompleted) onClipCompleted(*this, clip);
  if (completedMethod.empty()) return;
  World& w = world();
  GameObject* target = completedTarget.empty() ? &gameObject() : w.Find(completedTarget);
  w.SendMessage(target, completedMethod);
}

}  // namespace engine
