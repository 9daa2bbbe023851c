/*
 * Runs an endless coroutine that swaps the sprite's alpha between 0 and 1; the sprite is looked up
 * again after every wait, so one removed meanwhile is skipped.
 */
#include "interaction/blink_effect.hpp"

#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

engine::Routine BlinkEffect::blinkEffect() {
  for (;;) {
    if (auto* s = gameObject().Get<engine::SpriteRenderer>()) s->color = {1, 1, 1, 0};
    time = world().random.Value();
    co_await engine::Wait(time);
    if (auto* s = gameObject().Get<engine::SpriteRenderer>()) s->color = {1, 1, 1, 1};
    time = world().random.Value();
    co_await engine::Wait(time);
  }
}

}  // namespace game
