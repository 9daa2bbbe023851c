#include "platform/camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/object.hpp"

namespace engine {

VisibleArea VisibleAreaFor(Viewport window, Vec2 centre, float zoom) {
  VisibleArea v;
  v.window = {std::max(window.width, 1), std::max(window.height, 1)};
  v.centre = centre;
  float w = static_cast<float>(v.window.width), h = static_cast<float>(v.window.height);
  // The design area fits the window; the picture is the window cut to the bounds.
  float fit = std::min(w / kDesignWidth, h / kDesignHeight);
  float pw = std::min(w, std::round(kMaxVisibleWidth * fit));
  float ph = std::min(h, std::round(kMaxVisibleHeight * fit));
  float x0 = std::floor((w - pw) / 2), y0 = std::floor((h - ph) / 2);
  v.picture = {x0, y0, x0 + pw, y0 + ph};
  v.pixelsPerUnit = fit * (zoom > 0 ? zoom : 1);
  Vec2 a = v.ScreenToWorld({v.picture.x0, v.picture.y1});
  Vec2 b = v.ScreenToWorld({v.picture.x1, v.picture.y0});
  v.worldMin = a;
  v.worldMax = b;
  Vec2 half = Vec2{kDesignWidth, kDesignHeight} * (0.5f / (zoom > 0 ? zoom : 1));
  v.designMin = centre - half;
  v.designMax = centre + half;
  return v;
}

bool VisibleArea::HasBars() const {
  return picture.x0 > 0 || picture.y0 > 0 || picture.x1 < window.width ||
         picture.y1 < window.height;
}

bool VisibleArea::ContainsWorld(Vec2 p) const {
  return p.x >= worldMin.x && p.x <= worldMax.x && p.y >= worldMin.y && p.y <= worldMax.y;
}

Vec2 VisibleArea::ScreenToWorld(Vec2 s) const {
  return {centre.x + (s.x - window.width / 2.0f) / pixelsPerUnit,
          centre.y - (s.y - window.height / 2.0f) / pixelsPerUnit};
}

Vec2 VisibleArea::WorldToScreen(Vec2 p) const {
  return {window.width / 2.0f + (p.x - centre.x) * pixelsPerUnit,
          window.height / 2.0f - (p.y - centre.y) * pixelsPerUnit};
}

VisibleArea Camera::Visible(Viewport vp) const {
  return VisibleAreaFor(vp, gameObject().Position().xy(), zoom);
}

Color Camera::BarColor() const {
  if (bars) return *bars;
  return {background.r * 0.55f, background.g * 0.55f, background.b * 0.55f, 1};
}

float Camera::PixelsPerUnit(Viewport vp) const {
  return Visible(vp).pixelsPerUnit;
}

Vec2 Camera::ScreenToWorld(Vec2 s, Viewport vp) const {
  return Visible(vp).ScreenToWorld(s);
}

Vec2 Camera::WorldToScreen(Vec2 w, Viewport vp) const {
  return Visible(vp).WorldToScreen(w);
}

}  // namespace engine
