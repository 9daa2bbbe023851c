/*
 * Changes one named scene object per call, looking it up afresh so that no pointer is kept between
 * calls. The three setters go through Named, which finds the object and the part they need
 * together, while Fade does its own lookup because it hands the whole object to the tween.
 */
#include "customer/scene_parts.hpp"

#include <memory>
#include <string>

#include "interaction/tap_button.hpp"
#include "platform/collider.hpp"
#include "platform/log.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween.hpp"

namespace game {

namespace {

constexpr float kFadeTime = 0.6f;

// Returns null after one warning, worded alike whether the object or only its part is absent, so
// callers just test the pointer and add no message.
template <class Part>
Part* Named(engine::World& world, std::string_view name, std::string_view what) {
  engine::GameObject* o = world.Find(name);
  Part* part = o ? o->Get<Part>() : nullptr;
  if (!part)
    engine::Warn(std::string(what) + ": no active \"" + std::string(name) + "\" with that part");
  return part;
}

}  // namespace

void SetMaterialAlpha(engine::World& world, std::string_view name, float alpha) {
  auto* s = Named<engine::SpriteRenderer>(world, name, "material colour");
  if (!s) return;
  // This object's colour only, also when the scene shares its material (as fades do).
  if (s->material.use_count() > 1) s->material = std::make_shared<engine::Material>(*s->material);
  s->material->color = {1, 1, 1, alpha};
}

void EnableButton(engine::World& world, std::string_view name, bool enabled) {
  if (auto* b = Named<TapButton>(world, name, "tap button")) b->SetEnabled(enabled);
}

void EnableCollider(engine::World& world, std::string_view name, bool enabled) {
  if (auto* c = Named<engine::BoxCollider>(world, name, "box collider")) c->enabled = enabled;
}

// When the object is not found, no tween starts and `next` is not called, so a chain of steps
// waiting on this fade stops here.
void Fade(engine::World& world, std::string_view name, float alpha, float delay,
          std::string_view next, engine::GameObject* target) {
  engine::GameObject* o = world.Find(name);
  if (!o) {
    engine::Warn("fade: no active object named \"" + std::string(name) + "\"");
    return;
  }
  engine::tween::FadeTo(*o, {.alpha = alpha,
                             .time = kFadeTime,
                             .delay = delay,
                             .onComplete = std::string(next),
                             .onCompleteTarget = target});
}

}  // namespace game
