#pragma once
// The hint arrow "Arrow" that every playable scene has: shown bobbing over the next target, or
// hidden by its sprite colour.
#include "platform/world.hpp"

namespace game {

inline constexpr std::string_view kArrow = "Arrow";

// Moves the arrow to the world point (pX, pY, 0) at once and restarts its downward bob there.
// Every playable scene controller's downArrow is this.
void downArrow(engine::World& world, float pX, float pY);

// Sprite colour (1, 1, 1, 0).
void HideArrow(engine::World& world);

}  // namespace game
