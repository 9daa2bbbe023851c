#pragma once
// A flat rectangle with rounded corners, centred on its object: dialog backgrounds, dimming
// covers, bar troughs. Colour times material colour, like a sprite; sorting order like a sprite.
#include <memory>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/sprite.hpp"

namespace engine {

class Panel : public Component {
 public:
  Vec2 size{1, 1};   // world units (design units in a UI subtree)
  float radius = 0;  // corner radius, same units
  Color color;
  std::shared_ptr<Material> material = std::make_shared<Material>();
  int sortingOrder = 0;

  Color DrawnColor() const { return color * material->color; }
};

}  // namespace engine
