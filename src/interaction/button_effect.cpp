/*
 * Tilts the object by 5 degrees before the ping-pong tween to -5 starts, so an object that stood
 * upright swings evenly about zero.
 */
#include "interaction/button_effect.hpp"

#include "platform/object.hpp"
#include "platform/tween/tween.hpp"

namespace game {

namespace tw = engine::tween;

void ButtonEffect::Begin() {
  gameObject().localEuler.z += 5;
  tw::RotateTo(
      gameObject(),
      tw::Args{
          .z = -5.0f, .speed = 45.0f, .ease = tw::Ease::linear, .loop = tw::LoopType::pingPong});
}

}  // namespace game
