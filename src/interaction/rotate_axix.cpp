#include "interaction/rotate_axix.hpp"

#include <cmath>

#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace game {

namespace {
constexpr float kDegrees = 57.29578f;
}

float RotateAxix::PointerAngle() const {
  engine::Vec2 centre = world().WorldToScreen(gameObject().Position().xy());
  engine::Vec2 pointer = world().input.pointer();
  // Screen pixels grow downwards; angles are measured with y up, as in the world.
  return std::atan2(centre.y - pointer.y, pointer.x - centre.x) * kDegrees;
}

void RotateAxix::PointerDown() {
  engine::DebugLog("123");
  engine::Vec2 right = gameObject().WorldMatrix().ApplyVector({1, 0});
  baseAngle = PointerAngle() - std::atan2(right.y, right.x) * kDegrees;
}

void RotateAxix::PointerDrag() {
  gameObject().SetAngleZ(PointerAngle() - baseAngle);
}

}  // namespace game
