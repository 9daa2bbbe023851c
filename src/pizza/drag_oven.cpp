#include "pizza/drag_oven.hpp"

namespace game {

std::span<const DragRow> DragOven::Rows() {
  // The pan and its two child sprites (the pizza, the rim drawn over it) keep their stacking in
  // every phase: carried above everything, behind the door inside the oven, and back on the
  // counter.
  static const DragRow kRows[] = {{
      .item = "Pan",
      .arrow = {1.466352f, 0.911913f},
      .carriedChildren = {{0, 51}, {1, 52}},
      .area = {.x1 = -0.16f, .y1 = -0.7f, .x2 = 2.97f, .y2 = 1.97f},
      .order = 4,
      .droppedChildren = {{0, 5}, {1, 6}},
      .snap = {1.525373f, 0.3883283f, 0},
      .step = "OvenClose",
      .returnArrow = engine::Vec2{-2.810701f, 0.8556364f},
      .returnedChildren = {{0, 11}, {1, 12}},
  }};
  return kRows;
}

}  // namespace game
