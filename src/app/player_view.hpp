#pragma once
// What a player can see and act on in the current frame: the items that can be picked up, the
// buttons that take a tap, and where the hint arrow points. The automated players (autoplay,
// soak) choose from this and nothing else.
#include <optional>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/world.hpp"

namespace game {

struct ItemView {
  engine::GameObject* object = nullptr;
  engine::Vec2 grab;                 // screen point that picks the item up
  std::optional<engine::Vec2> drop;  // world point where the item would be accepted now
};

struct ButtonView {
  std::string name;     // the object's name
  std::string message;  // what a tap sends ("NextScene", "Accept")
  engine::Vec2 screen;  // where to tap
  engine::Vec2 world;   // the same point in the world
  bool ui = false;      // screen-space UI, drawn above the world
};

// Active items carrying an active drag behaviour, whose collider is the front-most one at its
// centre; in scene order.
std::vector<ItemView> Items(engine::World& world);
// Enabled tap buttons with nothing in front of their centre, then clickable UI buttons.
std::vector<ButtonView> Buttons(engine::World& world);
// The world point the hint arrow points at, while it is shown.
std::optional<engine::Vec2> ArrowTarget(engine::World& world);

}  // namespace game
