#pragma once
// Screen-space UI.
//
// An object with a "ui" element is the root of a screen-space subtree: it and everything under it
// is drawn above the world, in design units (the 9.6 x 5.4 design area fitted to the window, as
// at camera zoom 1, whatever the camera does), positioned from an anchor of the game's picture
// (the window less its letterbox or pillarbox bars, camera.hpp). The root's position is its offset
// from the anchor (x right, y up); children are placed relative to their parents as anywhere else.
// So a "top-right" close button stays in the picture's corner on a wide window, and a "center"
// dialog stays in the middle.
//
// Inside a UI subtree any drawable works: sprites, panels (flat rounded rectangles), text labels,
// particles. Buttons (ui_button.hpp) take presses before the world's colliders do; a root marked
// `blocksInput` also swallows presses on its `size` (the whole picture when the size is zero),
// so that a modal dialog keeps the scene below from being touched. A root marked `late` is left
// out of a window's frame while a sprite in it has no pixels yet, and drawn whole in the next,
// which makes them at once: a dialog that is there from a scene's start does not hold up its first
// frame (presses are blocked all the same).
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace engine {

enum class Anchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

class UiElement : public Component {
 public:
  Anchor anchor = Anchor::Center;
  Vec2 size;  // design units around the object's origin; what `blocksInput` covers
  bool blocksInput = false;
  bool late = false;
};

// The anchor's point on a picture of w x h pixels.
inline Vec2 AnchorPoint(Anchor a, float w, float h) {
  switch (a) {
    case Anchor::Center:
      return {w / 2, h / 2};
    case Anchor::Top:
      return {w / 2, 0};
    case Anchor::Bottom:
      return {w / 2, h};
    case Anchor::Left:
      return {0, h / 2};
    case Anchor::Right:
      return {w, h / 2};
    case Anchor::TopLeft:
      return {0, 0};
    case Anchor::TopRight:
      return {w, 0};
    case Anchor::BottomLeft:
      return {0, h};
    case Anchor::BottomRight:
      return {w, h};
  }
  return {w / 2, h / 2};
}

}  // namespace engine
