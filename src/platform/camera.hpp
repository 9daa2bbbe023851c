#pragma once
// Orthographic 2D camera and the visible area.
//
// At zoom 1 the camera always shows the whole 9.6 x 5.4 design area centred on its object. A
// window of another shape shows more world beside or above and below it, but only up to the
// bounds: 12.96 x 5.4 (2.4:1) at the widest and 9.6 x 7.2 (4:3) at the tallest. A window past
// a bound shows the game's picture at the bound's shape, centred, with bars in the camera's bar
// colour on the two sides (pillarbox) or above and below (letterbox). A portrait window is
// letterboxed at 4:3: the widest picture that fits its width. At zoom z the camera shows 1/z of
// the same world; the picture keeps its size.
//
// The visible area (the picture's pixels and the world rectangle they show) is one value that
// the renderer, the pointer input, the UI layer and the debug overlay all read, so that what is
// drawn, what can be touched and what the input scripts may press always agree.
#include <optional>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace engine {

constexpr float kDesignWidth = 9.6f;
constexpr float kDesignHeight = 5.4f;
// The widest and the tallest world the camera shows at zoom 1.
constexpr float kWidestAspect = 2.4f, kTallestAspect = 4.0f / 3.0f;
constexpr float kMaxVisibleWidth = kDesignHeight * kWidestAspect;   // 12.96
constexpr float kMaxVisibleHeight = kDesignWidth / kTallestAspect;  // 7.2

struct Viewport {
  int width = 1280, height = 720;  // pixels
};

struct VisibleArea {
  Viewport window;
  ScreenRect picture;  // pixels of the window the game's picture covers; the rest are bars
  Vec2 centre;         // the world point at the window's centre
  float pixelsPerUnit = 1;
  Vec2 worldMin, worldMax;    // the world rectangle the picture shows
  Vec2 designMin, designMax;  // the design area in it, shown whole on every window

  // Taller than wide: the picture is letterboxed with a hint to turn the device.
  bool Portrait() const { return window.height > window.width; }
  bool HasBars() const;
  // On the picture, not on a bar.
  bool Contains(Vec2 screen) const { return picture.Contains(screen); }
  bool ContainsWorld(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 WorldSize() const { return worldMax - worldMin; }
};

// The visible area of a window through a camera at `centre` with `zoom`.
VisibleArea VisibleAreaFor(Viewport window, Vec2 centre, float zoom);

class Camera : public Component {
 public:
  float zoom = 1;
  Color background{0.55f, 0.8f, 0.95f, 1};
  std::optional<Color> bars;  // colour of the letterbox and pillarbox bars

  VisibleArea Visible(Viewport vp) const;
  // The bars' colour: `bars`, else a darker shade of the background.
  Color BarColor() const;
  Vec2 ScreenToWorld(Vec2 screenPixels, Viewport vp) const;
  Vec2 WorldToScreen(Vec2 world, Viewport vp) const;
  float PixelsPerUnit(Viewport vp) const;
};

}  // namespace engine
