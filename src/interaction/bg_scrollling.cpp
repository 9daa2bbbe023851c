#include "interaction/bg_scrollling.hpp"

#include <cmath>

#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/parse_number.hpp"
#include "platform/particles.hpp"
#include "platform/sprite.hpp"
#include "platform/world.hpp"

namespace game {

namespace {

engine::Material* SharedMaterial(const engine::GameObject& o) {
  auto* s = o.Get<engine::SpriteRenderer>();
  return s && s->material ? s->material.get() : nullptr;
}

}  // namespace

void bgScrollling::Begin() {
  if (engine::Material* m = SharedMaterial(gameObject())) savedOffset = m->textureOffset;
  for (const char* name : {"collision", "partical1"})
    if (engine::GameObject* o = world().Find(name))
      if (auto* p = o->Get<engine::ParticleEmitter>()) {
        p->settings.sortingOrder = 50;
        p->Play();
      }
}

void bgScrollling::Tick() {
  double t = world().time() * speed;
  float x = static_cast<float>(t - std::floor(t));
  engine::DebugLog("X1 :" + engine::FormatShort(x));
  if (engine::Material* m = SharedMaterial(gameObject())) m->textureOffset = {x, 0};
}

void bgScrollling::Disabled() {
  if (!begun()) return;
  if (engine::Material* m = SharedMaterial(gameObject())) m->textureOffset = savedOffset;
}

}  // namespace game
