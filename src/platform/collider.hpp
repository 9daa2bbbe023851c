#pragma once
// Box collider in the object's local space: what receives the pointer, and trigger entry.
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace engine {

class BoxCollider : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;
  bool enabled = true;
  bool isTrigger = false;
  // Whether the world point lies inside the box (rotation and scale of the chain included).
  bool Contains(Vec2 worldPoint) const;
  // Axis-aligned world bounds of the box.
  void WorldBounds(Vec2& min, Vec2& max) const;
};

}  // namespace engine
