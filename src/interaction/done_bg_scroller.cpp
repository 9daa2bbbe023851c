/*
 * Computes the strip's position afresh from world time at each tick, so no rounding error builds
 * up.
 */
#include "interaction/done_bg_scroller.hpp"

#include <cmath>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace game {

void Done_BGScroller::Begin() {
  startPosition = gameObject().Position();
}

void Done_BGScroller::Tick() {
  double n = 0;
  if (tileSizeZ > 0) {
    double t = world().time() * scrollSpeed;
    // Time 7 at speed 1 with tile size 5 gives 7 - 1 * 5 = 2, so the strip stands 2 units left of
    // its start.
    n = t - std::floor(t / tileSizeZ) * tileSizeZ;
  }
  gameObject().SetPosition(startPosition + engine::Vec3{-static_cast<float>(n), 0, 0});
}

}  // namespace game
