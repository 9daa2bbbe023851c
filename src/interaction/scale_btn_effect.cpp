#include "interaction/scale_btn_effect.hpp"

#include "platform/tween/tween.hpp"

namespace game {

void ScaleBtnEffect::Begin() {
  engine::tween::ScaleTo(gameObject(), engine::tween::Table{{"x", 1.1},
                                                            {"y", 1.1},
                                                            {"time", 0.5},
                                                            {"easetype", "easeOutElastic"},
                                                            {"loopType", "pingPong"}});
}

}  // namespace game
