#include "interaction/arrow1_effect.hpp"

#include "platform/tween/tween.hpp"

namespace game {

namespace tw = engine::tween;

void Arrow1Effect::Begin() {
  tw::ScaleTo(
      gameObject(),
      tw::Args{.x = 0.9f, .speed = 0.5f, .ease = tw::Ease::linear, .loop = tw::LoopType::pingPong});
}

}  // namespace game
