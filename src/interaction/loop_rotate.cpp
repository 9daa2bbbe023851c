#include "interaction/loop_rotate.hpp"

#include "platform/tween/tween.hpp"

namespace game {

void LoopRotate::Begin() {
  engine::tween::RotateTo(
      gameObject(), engine::tween::Table{
                        {"z", -1080}, {"loopType", "loop"}, {"speed", 45}, {"easeType", "linear"}});
}

}  // namespace game
