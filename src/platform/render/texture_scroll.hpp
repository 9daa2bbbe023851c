#pragma once
// Scrolls the texture of the object's sprite by itself: its material's offset moves `speed`
// texture widths per second and wraps. For moving skies and belts that need no game code; the
// material may be shared, and then everything that uses it scrolls together.
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/world.hpp"

namespace engine {

class TextureScroll : public Component {
 public:
  Vec2 speed;
};

class TextureScrollSystem : public FrameSystem {
 public:
  void Advance(World& world, float dt) override;
};

}  // namespace engine
