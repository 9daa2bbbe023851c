/*
 * Moves the object on each tick by a step scaled to the frame time.
 */
#include "interaction/scroll_script.hpp"

#include <cmath>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace game {

void ScrollScript::Tick() {
  engine::Vec2 step{speed.x * direction.x * world().deltaTime(),
                    speed.y * direction.y * world().deltaTime()};
  // Turns the step by the object's z angle: at 90 degrees, (-3, 0) becomes (0, -3).
  float a = gameObject().AngleZ() * engine::kDegToRad;
  engine::Vec3 p = gameObject().Position();
  gameObject().SetPosition({p.x + step.x * std::cos(a) - step.y * std::sin(a),
                            p.y + step.x * std::sin(a) + step.y * std::cos(a), p.z});
}

}  // namespace game
