#include "interaction/left_arrow_effect.hpp"

#include "platform/object.hpp"
#include "platform/tween/tween.hpp"

namespace game {

void LeftArrowEffect::Begin() {
  engine::Vec3 p = gameObject().Position();
  engine::tween::MoveTo(gameObject(),
                        engine::tween::Table{{"position", engine::Vec3{p.x + 0.2f, p.y, 0}},
                                             {"easeType", "easeOutSine"},
                                             {"time", 0.5},
                                             {"loopType", "pingPong"}});
}

}  // namespace game
