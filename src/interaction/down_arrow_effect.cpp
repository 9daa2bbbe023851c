#include "interaction/down_arrow_effect.hpp"

#include "platform/object.hpp"
#include "platform/tween/tween.hpp"

namespace game {

void DownArrowEffect::Begin() {
  engine::Vec3 p = gameObject().Position();
  engine::tween::MoveTo(gameObject(),
                        engine::tween::Table{{"position", engine::Vec3{p.x, p.y - 0.2f, 0}},
                                             {"easeType", "easeOutSine"},
                                             {"time", 0.5},
                                             {"loopType", "pingPong"}});
}

}  // namespace game
