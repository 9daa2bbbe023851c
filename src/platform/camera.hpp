#pragma once
// Orthographic 2D camera. At zoom 1 it shows at least the 9.6 x 5.4 design area centred on its
// object (more at the sides of a wider window, above and below on a taller one); at zoom z, 1/z.
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace engine {

constexpr float kDesignWidth = 9.6f;
constexpr float kDesignHeight = 5.4f;

struct Viewport {
  int width = 1280, height = 720;  // pixels
};

class Camera : public Component {
 public:
  float zoom = 1;
  Color background{0.55f, 0.8f, 0.95f, 1};

  // Size of the visible world area for a viewport.
  Vec2 VisibleSize(Viewport vp) const;
  Vec2 ScreenToWorld(Vec2 screenPixels, Viewport vp) const;
  Vec2 WorldToScreen(Vec2 world, Viewport vp) const;
  float PixelsPerUnit(Viewport vp) const;
};

}  // namespace engine
