#pragma once
// Rectangles of whole screen pixels, [x0, x1) x [y0, y1), and cutting some out of others: what
// an opaque picture hides of those drawn before it.
#include <SDL.h>

#include <vector>

#include "platform/math.hpp"

namespace engine {

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  PixelRect Intersect(const PixelRect& o) const;
  // The pixels a rectangle touches at all, and those it covers wholly.
  static PixelRect Around(const ScreenRect& r);
  static PixelRect Inside(const ScreenRect& r);
  // An SDL rectangle's pixels, moved by (dx, dy).
  static PixelRect Of(const SDL_Rect& r, int dx = 0, int dy = 0) {
    return {r.x + dx, r.y + dy, r.x + r.w + dx, r.y + r.h + dy};
  }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Takes `hide` out of `pieces` (rectangles that do not overlap; nor do they after).
void CutOut(std::vector<PixelRect>& pieces, const PixelRect& hide);

}  // namespace engine
