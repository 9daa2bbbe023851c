#pragma once
// Draws the object's subtree only inside a rectangle: a scrolling list inside a window. The box is
// centred at `offset` in the object's space and scales with the object; it never turns. Nested
// clips intersect. UI buttons outside the visible part take no presses.
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace engine {

class ClipRect : public Component {
 public:
  Vec2 size{1, 1};  // world units (design units in a UI subtree)
  Vec2 offset;
};

}  // namespace engine
