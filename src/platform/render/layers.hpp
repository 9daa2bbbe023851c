#pragma once
// Where an object is drawn on a screen: the world through the main camera, or the screen-space UI
// from its root's anchor (ui/ui_element.hpp); with the clip rectangles of its ancestors.
#include <optional>

#include "platform/camera.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"

namespace engine {

class World;

struct ScreenRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, origin top left
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  ScreenRect Intersect(const ScreenRect& o) const;
  Vec2 Centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct Placement {
  Affine toScreen;  // the object's local units to screen pixels
  Affine layer;     // world (or UI design) units to screen pixels
  bool ui = false;
  std::optional<ScreenRect> clip;
  bool held = false;  // inside a pressed button
};

class Layers {
 public:
  Layers(const World& world, Viewport viewport);
  Placement Place(const GameObject& object) const;
  // World units to screen pixels through the main camera.
  const Affine& camera() const { return camera_; }

 private:
  Viewport viewport_;
  Affine camera_;
  float designPpu_ = 1;  // screen pixels per design unit of the UI
};

}  // namespace engine
