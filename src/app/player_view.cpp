/*
 * Lists what shows and can be acted on now. Items and Buttons walk the objects in the world's
 * order, look for a live behaviour of the right kind and keep the object only if Reachable finds
 * it on top at its collider's centre. UI buttons are placed by the UI system instead and added
 * after the others. Screen points are for aiming the pointer, world points for reasoning about the
 * scene.
 */
#include "app/player_view.hpp"

#include <cmath>

#include "interaction/hint_arrow.hpp"
#include "interaction/tap_button.hpp"
#include "platform/behaviour.hpp"
#include "platform/collider.hpp"
#include "platform/sprite.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_system.hpp"

namespace game {

namespace {

// Whether a person can see the object: not shrunk away, not faded out, not off the picture.
bool Visible(engine::World& world, engine::GameObject& o, engine::Vec2 centre) {
  // A mirrored object has a negative scale, so the absolute size is compared. An object without a
  // sprite skips the fade test and is judged by size and place alone.
  engine::Vec3 scale = o.LossyScale();
  if (std::abs(scale.x) < 0.01f || std::abs(scale.y) < 0.01f) return false;
  if (auto* s = o.Get<engine::SpriteRenderer>(); s && s->DrawnColor().a < 0.05f) return false;
  return world.Visible().Contains(world.WorldToScreen(centre));
}

// The collider's centre, if the object shows and a press there reaches it.
std::optional<engine::Vec2> Reachable(engine::World& world, engine::GameObject& o) {
  auto* col = o.Get<engine::BoxCollider>();
  if (!col || !col->enabled) return std::nullopt;
  engine::Vec2 centre = o.WorldMatrix().Apply(col->offset);
  if (!Visible(world, o, centre) || world.Pick(centre) != &o) return std::nullopt;
  return centre;
}

}  // namespace

std::vector<ItemView> Items(engine::World& world) {
  std::vector<ItemView> out;
  for (engine::GameObject* o : world.Objects()) {
    if (!o->ActiveInHierarchy()) continue;
    for (engine::Behaviour* b : o->Behaviours()) {
      if (!b->Draggable() || !b->IsActive()) continue;
      if (auto centre = Reachable(world, *o))
        out.push_back({o, world.WorldToScreen(*centre), b->DropPoint()});
      // One entry at most per object, even if several behaviours qualify; another turn could not
      // change Reachable's answer.
      break;
    }
  }
  return out;
}

std::vector<ButtonView> Buttons(engine::World& world) {
  std::vector<ButtonView> out;
  for (engine::GameObject* o : world.Objects()) {
    if (!o->ActiveInHierarchy()) continue;
    for (engine::Behaviour* b : o->Behaviours()) {
      auto* tap = dynamic_cast<TapButton*>(b);
      if (!tap || !tap->Tappable() || !tap->IsActive()) continue;
      // The TouchUp message is preferred; TouchDown stands in when it is empty.
      if (auto centre = Reachable(world, *o))
        out.push_back({o->name(), tap->TouchUp.empty() ? tap->TouchDown : tap->TouchUp,
                       world.WorldToScreen(*centre), *centre, false});
      break;
    }
  }
  if (auto* ui = world.System<engine::UiSystem>())
    for (engine::GameObject* o : world.Objects())
      if (auto* button = o->Get<engine::UiButton>(); button && o->ActiveInHierarchy())
        // Found by name, as a tap is: of two buttons sharing a name only the first counts.
        if (world.Find(o->name()) == o)
          if (auto screen = ui->ButtonCentre(world, o->name());
              screen && world.Visible().Contains(*screen))
            out.push_back({o->name(), button->method, *screen, world.ScreenToWorld(*screen), true});
  return out;
}

std::optional<engine::Vec2> ArrowTarget(engine::World& world) {
  engine::GameObject* arrow = world.Find(kArrow);
  if (!arrow) return std::nullopt;
  auto* sprite = arrow->Get<engine::SpriteRenderer>();
  // The arrow object can exist while faded out, so its alpha decides whether there is a target.
  if (!sprite || sprite->DrawnColor().a <= 0.01f) return std::nullopt;
  return arrow->Position().xy();
}

}  // namespace game
