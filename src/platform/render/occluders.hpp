#pragma once
// The rectangles of screen pixels that the opaque parts of upright sprites hide
// (render/sprite_shape.hpp), the nearest first, and what of a rectangle those in front of it
// leave uncovered. The software GL driver of a small machine spends a frame filling pixels: what
// lies wholly under them is not drawn, nor are its pixels waited for, and of what lies partly
// under them only the uncovered pieces are drawn.
#include <cstddef>
#include <vector>

#include "platform/render/draw_list.hpp"
#include "platform/render/pixel_rects.hpp"
#include "platform/render/sprite_library.hpp"

namespace engine {

class Occluders {
 public:
  void Clear() { rects_.clear(); }
  size_t size() const { return rects_.size(); }
  // Adds what a sprite item hides, if it is opaque and upright, within `clip` (the pixels its clip
  // rectangle lets through).
  void AddOpaque(const DrawItem& item, const SpriteLibrary::Image& image, const PixelRect& clip);
  // What of `r` the first `inFront` leave uncovered: pieces that do not overlap, at most a few
  // dozen (past that, more than is uncovered).
  std::vector<PixelRect> Uncovered(const PixelRect& r, size_t inFront) const;

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace engine
