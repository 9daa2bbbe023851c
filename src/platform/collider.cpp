#include "platform/collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/object.hpp"

namespace engine {

bool BoxCollider::Contains(Vec2 worldPoint) const {
  Vec2 local = gameObject().WorldMatrix().Inverse().Apply(worldPoint) - offset;
  return std::abs(local.x) <= size.x / 2 && std::abs(local.y) <= size.y / 2;
}

void BoxCollider::WorldBounds(Vec2& min, Vec2& max) const {
  Affine m = gameObject().WorldMatrix();
  min = {1e30f, 1e30f};
  max = {-1e30f, -1e30f};
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      Vec2 p = m.Apply(offset + Vec2{sx * size.x, sy * size.y});
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

}  // namespace engine
