/*
 * Starts a single tween without a loop setting: from 5 degrees the way to -15000 is 15005, and
 * 15005 / 20 gives 750.25 seconds.
 */
#include "interaction/rotation.hpp"

#include "platform/object.hpp"
#include "platform/tween/tween.hpp"

namespace game {

namespace tw = engine::tween;

void Rotation::Begin() {
  gameObject().localEuler.z += 5;
  tw::RotateTo(gameObject(), tw::Args{.z = -15000.0f, .speed = 20.0f, .ease = tw::Ease::linear});
}

}  // namespace game
