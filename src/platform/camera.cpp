#include "platform/camera.hpp"

#include <algorithm>

#include "platform/object.hpp"

namespace engine {

float Camera::PixelsPerUnit(Viewport vp) const {
  float fit = std::min(vp.width / kDesignWidth, vp.height / kDesignHeight);
  return fit * (zoom > 0 ? zoom : 1);
}

Vec2 Camera::VisibleSize(Viewport vp) const {
  float ppu = PixelsPerUnit(vp);
  return {vp.width / ppu, vp.height / ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 s, Viewport vp) const {
  float ppu = PixelsPerUnit(vp);
  Vec3 c = gameObject().Position();
  return {c.x + (s.x - vp.width / 2.0f) / ppu, c.y - (s.y - vp.height / 2.0f) / ppu};
}

Vec2 Camera::WorldToScreen(Vec2 w, Viewport vp) const {
  float ppu = PixelsPerUnit(vp);
  Vec3 c = gameObject().Position();
  return {vp.width / 2.0f + (w.x - c.x) * ppu, vp.height / 2.0f - (w.y - c.y) * ppu};
}

}  // namespace engine
