#include "interaction/rotation.hpp"

#include "platform/object.hpp"
#include "platform/tween/tween.hpp"

namespace game {

void Rotation::Begin() {
  gameObject().localEuler.z += 5;
  engine::tween::RotateTo(
      gameObject(), engine::tween::Table{{"z", -15000}, {"speed", 20}, {"easeType", "linear"}});
}

}  // namespace game
