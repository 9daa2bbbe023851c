#pragma once
// Small changes the customer-service and scene steps make to named scene objects: a material's
// opacity, a tap button or a box collider switched on or off, a material fade. Each looks the
// object up among the active objects at the call and warns, naming it, when there is none.
#include <string_view>

#include "platform/world.hpp"

namespace game {

// Material colour := (1, 1, 1, alpha): how rows, ticks and captions are hidden before a fade.
void SetMaterialAlpha(engine::World& world, std::string_view name, float alpha);
void EnableButton(engine::World& world, std::string_view name, bool enabled);
void EnableCollider(engine::World& world, std::string_view name, bool enabled);
// Fades the object's material (and its children's) to `alpha` in 0.6 s; `next` runs on `target`.
void Fade(engine::World& world, std::string_view name, float alpha, float delay,
          std::string_view next, engine::GameObject* target);

}  // namespace game
