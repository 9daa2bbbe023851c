#include "interaction/arrow1_effect.hpp"

#include "platform/tween/tween.hpp"

namespace game {

void Arrow1Effect::Begin() {
  engine::tween::ScaleTo(
      gameObject(),
      engine::tween::Table{
          {"x", 0.9}, {"loopType", "pingPong"}, {"speed", 0.5}, {"easeType", "linear"}});
}

}  // namespace game
