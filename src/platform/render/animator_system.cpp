#include "platform/render/animator_system.hpp"

#include "platform/render/animator.hpp"

namespace engine {

void AnimatorSystem::Advance(World& world, float dt) {
  for (GameObject* o : world.Objects()) {
    auto* a = o->Get<SpriteAnimator>();
    if (!a || !o->ActiveInHierarchy()) continue;
    // A clip started on awake shows its first frame for a whole frame before it moves on; one
    // that game code started first is left alone.
    if (awake_.insert(o->id()).second && a->playOnAwake && !a->isPlaying() && a->Play()) continue;
    a->Advance(dt);
  }
}

}  // namespace engine
