/*
 * Fixes the bob's target from the position read once at Begin, so an arrow moved later needs a new
 * behaviour to bob in its new place, as downArrow gives it.
 */
#include "interaction/down_arrow_effect.hpp"

#include "platform/object.hpp"
#include "platform/tween/tween.hpp"

namespace game {

namespace tw = engine::tween;

void DownArrowEffect::Begin() {
  engine::Vec3 p = gameObject().Position();
  tw::MoveTo(gameObject(), tw::Args{.x = p.x,
                                    .y = p.y - 0.2f,
                                    .z = 0.0f,
                                    .time = 0.5f,
                                    .ease = tw::Ease::easeOutSine,
                                    .loop = tw::LoopType::pingPong});
}

}  // namespace game
