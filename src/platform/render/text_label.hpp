#pragma once
// A text label drawn with DejaVu Sans. Like a sprite it has a colour and a material (fades act on
// the material's alpha) and a sorting order. Rendered at the pixel size it has on screen, so it is
// crisp at any resolution and scale.
#include <memory>
#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/sprite.hpp"

namespace engine {

class TextLabel : public Component {
 public:
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };

  std::string text;
  float size = 28;  // font size in pixel units (100 per world unit)
  bool bold = false;
  Color color;
  std::shared_ptr<Material> material = std::make_shared<Material>();
  // Where the object's origin sits on the text block: its left edge, centre or right edge, and
  // its top line, middle or bottom. Wrapped lines align the same way.
  Align align = Align::Center;
  VAlign valign = VAlign::Middle;
  float wrap = 0;     // wrap width in pixel units; 0 keeps each line whole
  float outline = 0;  // outline width in pixel units, drawn in outlineColor behind the letters
  Color outlineColor{0.231f, 0.141f, 0.09f, 1};
  int sortingOrder = 0;

  Color DrawnColor() const { return color * material->color; }
};

}  // namespace engine
