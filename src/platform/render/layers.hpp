#pragma once
// Where an object is drawn on a screen: the world through the main camera, or the screen-space UI
// from its root's anchor on the game's picture (ui/ui_element.hpp); with the clip rectangles of
// its ancestors.
#include <optional>

#include "platform/camera.hpp"
#include "platform/math.hpp"
#include "platform/object.hpp"

namespace engine {

class World;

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
  // The pixels of the game's picture, inside the bars (camera.hpp).
  const ScreenRect& picture() const { return picture_; }

 private:
  ScreenRect picture_;
  Affine camera_;
  float designPpu_ = 1;  // screen pixels per design unit of the UI
};

}  // namespace engine
