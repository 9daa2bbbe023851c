#pragma once
// What a sprite renderer draws: a sprite of a collection, tinted by its own colour times its
// material's colour. The renderer in sdl/ draws it; the game only changes these fields.
#include <memory>
#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace engine {

struct Material {
  Color color;        // fades act on its alpha
  Vec2 textureOffset; // scrolling backgrounds (wraps, in texture widths)
};

class SpriteRenderer : public Component {
 public:
  enum class DrawMode { Simple, Sized, Tiled };

  std::string collection;
  std::string sprite;
  Color color;  // the sprite colour
  int sortingOrder = 0;
  std::shared_ptr<Material> material = std::make_shared<Material>();
  DrawMode drawMode = DrawMode::Simple;
  // Sized: drawn size in world units. Tiled: dimensions in pixel units (100 per world unit);
  // the sprite repeats to fill them from the pivot.
  Vec2 size;
  // A window's frames do not wait for its pixels: what lies under it shows until they are made
  // (a large backdrop whose colour the camera's background already has).
  bool late = false;

  Color DrawnColor() const { return color * material->color; }
};

}  // namespace engine
