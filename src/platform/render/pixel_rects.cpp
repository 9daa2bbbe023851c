/*
 * Rounds, intersects and cuts rectangles of whole pixels. Rectangles that miss each other
 * intersect to an inverted one, which Empty() reports, so CutOut needs no separate overlap test.
 */
#include "platform/render/pixel_rects.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::Around(const ScreenRect& r) {
  return {static_cast<int>(std::floor(r.x0)), static_cast<int>(std::floor(r.y0)),
          static_cast<int>(std::ceil(r.x1)), static_cast<int>(std::ceil(r.y1))};
}

// Rounds inwards: 1.2 to 4.7 gives [2, 4), where Around gives [1, 5). A rectangle thinner than a
// pixel may come out empty.
PixelRect PixelRect::Inside(const ScreenRect& r) {
  return {static_cast<int>(std::ceil(r.x0)), static_cast<int>(std::ceil(r.y0)),
          static_cast<int>(std::floor(r.x1)), static_cast<int>(std::floor(r.y1))};
}

void CutOut(std::vector<PixelRect>& pieces, const PixelRect& hide) {
  if (hide.Empty()) return;
  // Pieces appended below already lie outside `hide`, so only the original ones are visited.
  const size_t count = pieces.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, since push_back in `keep` may move the vector's storage.
    const PixelRect p = pieces[i];
    const PixelRect h = p.Intersect(hide);
    if (h.Empty()) continue;
    // What is left of p: the rows above and below h, then beside it.
    pieces[i] = {};
    auto keep = [&](const PixelRect& r) {
      if (!r.Empty()) pieces.push_back(r);
    };
    // Cutting [4, 6) x [4, 6) out of [0, 10) x [0, 10) leaves 10x4 above, 10x4 below and 4x2 on
    // each side: 96 pixels, 100 less 4.
    keep({p.x0, p.y0, p.x1, h.y0});
    keep({p.x0, h.y1, p.x1, p.y1});
    keep({p.x0, h.y0, h.x0, h.y1});
    keep({h.x1, h.y0, p.x1, h.y1});
  }
  pieces.erase(
      std::remove_if(pieces.begin(), pieces.end(), [](const PixelRect& r) { return r.Empty(); }),
      pieces.end());
}

}  // namespace engine
