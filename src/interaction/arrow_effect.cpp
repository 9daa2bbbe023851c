#include "interaction/arrow_effect.hpp"

#include "platform/tween/tween.hpp"

namespace game {

void ArrowEffect::Begin() {
  engine::tween::ScaleTo(
      gameObject(),
      engine::tween::Table{
          {"x", 0.98}, {"loopType", "pingPong"}, {"speed", 0.1}, {"easeType", "linear"}});
}

}  // namespace game
