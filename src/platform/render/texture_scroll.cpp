/*
 * Moves the texture offset of sprites on active objects by speed times dt.
 */
#include "platform/render/texture_scroll.hpp"

#include <cmath>

#include "platform/sprite.hpp"

namespace engine {

void TextureScrollSystem::Advance(World& world, float dt) {
  for (TextureScroll* scroll : world.Each<TextureScroll>()) {
    GameObject* o = &scroll->gameObject();
    auto* sprite = o->Get<SpriteRenderer>();
    if (!sprite || !o->ActiveInHierarchy()) continue;
    Vec2& offset = sprite->material->textureOffset;
    offset = offset + scroll->speed * dt;
    // Keeps the fraction in either direction: 1.25 becomes 0.25, and -0.25 becomes 0.75.
    offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
  }
}

}  // namespace engine
