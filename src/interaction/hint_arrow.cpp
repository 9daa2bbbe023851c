/*
 * Finds the arrow by name on each call and shows or hides it through its sprite colour, keeping
 * nothing between calls. Without an active arrow a call logs a warning and changes nothing.
 */
#include "interaction/hint_arrow.hpp"

#include <string>

#include "interaction/down_arrow_effect.hpp"
#include "interaction/left_arrow_effect.hpp"
#include "platform/log.hpp"
#include "platform/sprite.hpp"
#include "platform/tween/tween.hpp"

namespace game {

namespace {

engine::GameObject* Arrow(engine::World& world, const char* operation) {
  engine::GameObject* arrow = world.Find(kArrow);
  if (!arrow) engine::Warn(std::string(operation) + ": the scene has no active \"Arrow\"");
  return arrow;
}

void Colour(engine::GameObject& arrow, float alpha) {
  if (auto* s = arrow.Get<engine::SpriteRenderer>()) s->color = {1, 1, 1, alpha};
}

template <class Effect>
void RemoveAll(engine::GameObject& o) {
  for (engine::Behaviour* b : o.Behaviours())
    if (auto* e = dynamic_cast<Effect*>(b)) o.Remove(e);
}

}  // namespace

void downArrow(engine::World& world, float pX, float pY) {
  engine::GameObject* arrow = Arrow(world, "downArrow");
  if (!arrow) return;
  Colour(*arrow, 0);
  // The old tween and effects go before the move, or the tween would pull the arrow back to its
  // former place.
  engine::tween::Stop(*arrow);
  RemoveAll<DownArrowEffect>(*arrow);
  RemoveAll<LeftArrowEffect>(*arrow);
  arrow->SetPosition({pX, pY, 0});
  // Added after the move, because the effect takes its target from the position it finds at Begin.
  arrow->Add<DownArrowEffect>();
  Colour(*arrow, 1);
}

void HideArrow(engine::World& world) {
  // Changes the colour alone, so a bob goes on unseen until downArrow restarts it.
  if (engine::GameObject* arrow = Arrow(world, "hiding the hint arrow")) Colour(*arrow, 0);
}

}  // namespace game
