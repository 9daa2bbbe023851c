#include "interaction/button_effect.hpp"

#include "platform/object.hpp"
#include "platform/tween/tween.hpp"

namespace game {

void ButtonEffect::Begin() {
  gameObject().localEuler.z += 5;
  engine::tween::RotateTo(
      gameObject(),
      engine::tween::Table{
          {"z", -5}, {"loopType", "pingPong"}, {"speed", 45}, {"easeType", "linear"}});
}

}  // namespace game
