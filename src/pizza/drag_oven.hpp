#pragma once
// The pan's drag: carried over everything, it drops into the oven the moment it is inside the
// oven's opening, without waiting for the release; let go anywhere else, it goes back to the
// counter and the arrow points at it again.
#include <span>

#include "interaction/drag_item.hpp"

namespace game {

class DragOven : public DragItem<DragOven> {
 public:
  static constexpr std::string_view kTypeName = "DragOven";
  static constexpr DragStyle kStyle{.controller = "Pizza",
                                    .carriedZ = 0,
                                    .test = Space::Local,
                                    .resetOnPickUp = false,
                                    .wobbleOnRelease = false,
                                    .hideArrowOnRelease = false};
  static std::span<const DragRow> Rows();
};

}  // namespace game
