/*
 * Starts one looping tween: from zero a pass takes 1080 / 45 = 24 seconds and ends on a whole
 * turn, so the restart does not show.
 */
#include "interaction/loop_rotate.hpp"

#include "platform/tween/tween.hpp"

namespace game {

namespace tw = engine::tween;

void LoopRotate::Begin() {
  tw::RotateTo(
      gameObject(),
      tw::Args{
          .z = -1080.0f, .speed = 45.0f, .ease = tw::Ease::linear, .loop = tw::LoopType::loop});
}

}  // namespace game
