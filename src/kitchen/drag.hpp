#pragma once
// The kitchen's drag: every food item is carried over everything and dropped the moment its
// position is inside its area: the serving side for whatever goes into the burgers or the box,
// its own grill spot for each raw item. Each accepted drop counts in GameManager::BurgerCount
// and writes the new count to the debug log.
#include <span>

#include "interaction/drag_item.hpp"

namespace game {

class Drag : public DragItem<Drag> {
 public:
  static constexpr std::string_view kTypeName = "Drag";
  static void CountDrop();
  static constexpr DragStyle kStyle{.controller = "MakingFood", .onDrop = &Drag::CountDrop};
  static std::span<const DragRow> Rows();
};

}  // namespace game
