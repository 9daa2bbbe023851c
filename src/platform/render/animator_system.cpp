#include "platform/render/animator_system.hpp"

#include "platform/render/animator.hpp"

namespace engine {

void AnimatorSystem::Advance(World& world, float dt) {
  // A copy: a clip's end runs game code, which may add or remove components.
  animators_ = world.Each<SpriteAnimator>();
  for (SpriteAnimator* a : animators_) {
    GameObject* o = &a->gameObject();
    if (!o->ActiveInHierarchy()) continue;
    // A clip started on awake shows its first frame for a whole frame before it moves on; one
    // that game code started first is left alone.
    if (awake_.insert(o->id()).second && a->playOnAwake && !a->isPlaying() && a->Play()) continue;
    a->Advance(dt);
  }
}

}  // namespace engine
