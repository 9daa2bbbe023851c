/*
 * Starts a single looping tween in Begin and keeps no handle to it, so this class itself never
 * stops or restarts it.
 */
#include "interaction/scale_btn_effect.hpp"

#include "platform/tween/tween.hpp"

namespace game {

namespace tw = engine::tween;

void ScaleBtnEffect::Begin() {
  tw::ScaleTo(gameObject(), tw::Args{.x = 1.1f,
                                     .y = 1.1f,
                                     .time = 0.5f,
                                     .ease = tw::Ease::easeOutElastic,
                                     .loop = tw::LoopType::pingPong});
}

}  // namespace game
