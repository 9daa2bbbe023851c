#pragma once
// The delivery scene's drag: carried in front of everything (z -1), an item drops the moment its
// world position is inside its area. The due loose object, the burgers and the pizza go into the
// bag and the box; the box, the bag, the card and the receipt go to the customer.
#include <span>

#include "interaction/drag_item.hpp"

namespace game {

class DragDlevry : public DragItem<DragDlevry> {
 public:
  static constexpr std::string_view kTypeName = "DragDlevry";
  static constexpr DragStyle kStyle{.controller = "DeliveryFood", .carriedZ = -1};
  static std::span<const DragRow> Rows();
};

}  // namespace game
