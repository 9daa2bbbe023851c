#pragma once
// The drinks stand's drag. Cups and lids are tested where they stand in the scene (local
// position): each cup goes under its dispenser, each lid onto its cup. Later the filled cups go
// into the bag one by one, and the bag, the card and the receipt go to the customer (world
// position). Let go elsewhere, an item jumps home and wobbles again; the hint arrow stays.
#include <span>

#include "interaction/drag_item.hpp"

namespace game {

class DragDrink : public DragItem<DragDrink> {
 public:
  static constexpr std::string_view kTypeName = "DragDrink";
  static constexpr DragStyle kStyle{
      .controller = "Drink", .carriedZ = 0, .test = Space::World, .hideArrowOnRelease = false};
  static std::span<const DragRow> Rows();
};

}  // namespace game
