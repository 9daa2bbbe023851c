/*
 * Reads the world position once at Begin and gives a ping-pong tween a target 0.2 to the right:
 * from x 1 the arrow swings between 1 and 1.2, half a second each way.
 */
#include "interaction/left_arrow_effect.hpp"

#include "platform/object.hpp"
#include "platform/tween/tween.hpp"

namespace game {

namespace tw = engine::tween;

void LeftArrowEffect::Begin() {
  engine::Vec3 p = gameObject().Position();
  tw::MoveTo(gameObject(), tw::Args{.x = p.x + 0.2f,
                                    .y = p.y,
                                    .z = 0.0f,
                                    .time = 0.5f,
                                    .ease = tw::Ease::easeOutSine,
                                    .loop = tw::LoopType::pingPong});
}

}  // namespace game
