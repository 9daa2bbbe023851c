/*
 * Loops a coroutine that waits before each colour change, so the sprite keeps the colour it had at
 * Begin for the first 0.2 seconds.
 */
#include "interaction/ready_effect.hpp"

#include "platform/object.hpp"
#include "platform/sprite.hpp"

namespace game {

engine::Routine ReadyEffect::readyEff() {
  for (;;) {
    co_await engine::Wait(0.2);
    if (auto* s = gameObject().Get<engine::SpriteRenderer>()) s->color = {1, 1, 1, 1};
    co_await engine::Wait(0.2);
    if (auto* s = gameObject().Get<engine::SpriteRenderer>()) s->color = {1, 1, 1, 0};
  }
}

}  // namespace game
