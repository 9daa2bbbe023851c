#pragma once
// Where a sprite's pixels are opaque, and where it has any at all: what lets a frame leave out
// what an opaque picture hides, draw the opaque parts of a picture without blending, and skip
// its see-through margins and holes (render/frame_renderer.hpp).
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

struct SpriteShape {
  // Every pixel that is not wholly transparent lies in here (empty: none is).
  SDL_Rect content{};
  // Rectangles of wholly opaque pixels that do not overlap, biggest first: a few big ones, not
  // all of them.
  std::vector<SDL_Rect> opaque;
  // The same of wholly transparent pixels inside `content` (a window cut into a wall).
  std::vector<SDL_Rect> clear;
};

// Finds the shape of a w x h RGBA32 picture (straight alpha) from its rows, given from the top
// a band at a time (as a packed picture is decoded); it keeps two bits a pixel meanwhile.
class ShapeFinder {
 public:
  ShapeFinder(int w, int h);
  // `count` rows from row `y`, `pitch` bytes apart.
  void Rows(const void* pixels, int pitch, int y, int count);
  SpriteShape Finish() const;

 private:
  int Class(int x, int y) const;  // 0 transparent, 3 opaque, 1 between
  int w_, h_, stride_;
  std::vector<std::uint8_t> classes_;  // four pixels a byte
};

// Of an RGBA32 surface; of another format, nothing is known: all of it may show, and none of it
// hides anything.
SpriteShape ShapeOf(SDL_Surface& surface);

}  // namespace engine
