#pragma once
// The data a scene gives the drag skeleton: one row per item (what a pick-up, a drop and a
// release do for it) and the few ways in which a scene's drag behaviour differs from the others.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace game {

// A drop area. Every bound is strict: a point on an edge is outside.
struct Area {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Contains(engine::Vec2 p) const { return x1 < p.x && y1 < p.y && p.x < x2 && p.y < y2; }
};

enum class Space { World, Local };

// The sorting order of one of the item's child sprites, by child index.
struct ChildOrder {
  int child = 0;
  int order = 0;
};

struct DragRow {
  // Which item: its object name, or a name built from the game state ("Obj" + objs).
  std::string_view item{};
  std::string (*itemName)() = nullptr;
  // A game-state condition; the row applies only while it holds.
  bool (*when)() = nullptr;

  // Pick-up: the item's local angle while carried, where the hint arrow points, and child
  // sorting orders (the item itself goes to 50).
  float angle = 0;
  engine::Vec2 arrow{};
  std::vector<ChildOrder> carriedChildren{};

  // Drop: accepted while the tested position is inside `area`.
  Area area{};
  std::optional<Space> test{};  // the position tested; the behaviour's default when unset
  bool praise = true;
  bool keepCollider = false;  // items that are tapped after their drop keep it
  // The resting pose, set at once before the step runs.
  std::optional<int> order{};
  std::vector<ChildOrder> droppedChildren{};
  std::optional<engine::Color> material{};
  std::optional<engine::Vec3> scale{};
  std::optional<float> rotation{};
  engine::Vec3 snap{};        // local position
  std::string_view step{};    // the controller's step, called last; "" for none
  void (*after)() = nullptr;  // game-state changes after the step

  // Release without a drop: the item goes home; optionally the arrow points somewhere.
  std::optional<engine::Vec2> returnArrow{};
  std::vector<ChildOrder> returnedChildren{};
};

struct DragStyle {
  std::string_view controller{};  // the object carrying the scene's controller
  float carriedZ = 0;             // world z of the item while carried
  Space test = Space::World;
  // Pick-up ends the wobble: removes ButtonEffect, stops the item's tweens, sets the row's angle.
  bool resetOnPickUp = true;
  bool wobbleOnRelease = true;  // release attaches a new ButtonEffect
  bool hideArrowOnRelease = true;
  void (*onDrop)() = nullptr;  // first action of every drop
};

}  // namespace game
