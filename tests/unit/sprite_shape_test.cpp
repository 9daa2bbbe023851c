// What a frame may leave out: the opaque, see-through and empty parts of a sprite's pixels, and
// cutting hidden rectangles out of the pixels a picture covers.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/render/pixel_rects.hpp"
#include "platform/render/sprite_shape.hpp"

using engine::CutOut;
using engine::PixelRect;
using engine::ShapeOf;
using engine::SpriteShape;

namespace {

// An RGBA32 surface whose pixel (x, y) has alpha(x, y), its colour grey.
SDL_Surface* Surface(int w, int h, const std::function<Uint8(int, int)>& alpha,
                     Uint32 format = SDL_PIXELFORMAT_RGBA32) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<Uint32*>(s->pixels)[static_cast<size_t>(y) * s->pitch / 4 + x] =
          SDL_MapRGBA(s->format, 128, 128, 128, alpha(x, y));
  return s;
}

Uint8 AlphaAt(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b, a;
  SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[static_cast<size_t>(y) * s->pitch / 4 + x], s->format,
              &r, &g, &b, &a);
  return a;
}

long long Covered(const std::vector<SDL_Rect>& rects, const std::function<bool(int, int)>& which) {
  long long n = 0;
  for (const SDL_Rect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += which(x, y);
  return n;
}

bool In(int v, int lo, int hi) {
  return v >= lo && v < hi;
}

}  // namespace

TEST(SpriteShape, OpaqueAndClearRectanglesHoldOnlySuchPixelsAndFollowTheirEdgesToThePixel) {
  // A wall 13..187 x 5..117 in a 200 x 120 square (see-through margins), with a window cut
  // into it at 61..139 x 29..91, and a soft glass pane at half alpha in the window's bottom rows.
  auto wall = [](int x, int y) -> Uint8 {
    if (!In(x, 13, 187) || !In(y, 5, 117)) return 0;
    if (In(x, 61, 139) && In(y, 80, 91)) return 128;
    if (In(x, 61, 139) && In(y, 29, 91)) return 0;
    return 255;
  };
  struct Case {
    const char* what;
    int w, h;
    std::function<Uint8(int, int)> alpha;
    SDL_Rect content;
    long long leastOpaque, leastClear;  // pixels the rectangles must cover at least
    SDL_Rect firstOpaque;               // w == 0: no opaque rectangle
  } cases[] = {
      {"all opaque",
       100,
       60,
       [](int, int) { return Uint8{255}; },
       {0, 0, 100, 60},
       6000,
       0,
       {0, 0, 100, 60}},
      {"all see-through", 50, 40, [](int, int) { return Uint8{0}; }, {0, 0, 0, 0}, 0, 0, {}},
      {"one faint pixel",
       50,
       40,
       [](int x, int y) { return Uint8{x == 33 && y == 7}; },
       {33, 7, 1, 1},
       0,
       0,
       {}},
      {"a wall with a window",
       200,
       120,
       wall,
       {13, 5, 174, 112},
       // all but the window's band beside the glass may be missed at the cells' corners
       174 * 112 - 78 * 62 - 500,
       78 * 51 - 200,
       {13, 5, 48, 112}},
      {"too small to count", 20, 20, [](int, int) { return Uint8{255}; }, {0, 0, 20, 20}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* s = Surface(c.w, c.h, c.alpha);
    const SpriteShape shape = ShapeOf(*s);
    EXPECT_EQ(shape.content.x, c.content.x);
    EXPECT_EQ(shape.content.y, c.content.y);
    EXPECT_EQ(shape.content.w, c.content.w);
    EXPECT_EQ(shape.content.h, c.content.h);
    // Never a pixel that is not so: drawing by them must give the same picture.
    EXPECT_EQ(Covered(shape.opaque, [&](int x, int y) { return AlphaAt(s, x, y) != 255; }), 0);
    EXPECT_EQ(Covered(shape.clear, [&](int x, int y) { return AlphaAt(s, x, y) != 0; }), 0);
    for (const auto* rects : {&shape.opaque, &shape.clear})
      for (const SDL_Rect& r : *rects) {
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= c.w && r.y + r.h <= c.h);
        EXPECT_GE(r.w * r.h, 32 * 32);
      }
    EXPECT_GE(Covered(shape.opaque, [](int, int) { return true; }), c.leastOpaque);
    EXPECT_GE(Covered(shape.clear, [](int, int) { return true; }), c.leastClear);
    ASSERT_EQ(shape.opaque.empty(), c.firstOpaque.w == 0);
    if (!shape.opaque.empty()) {
      const SDL_Rect& r = shape.opaque[0];
      // The biggest first (the wall left of the window), grown past the cells to the wall's
      // edges: none of 13, 5, 61 and 117 is on a cell's.
      EXPECT_EQ(r.x, c.firstOpaque.x);
      EXPECT_EQ(r.y, c.firstOpaque.y);
      EXPECT_EQ(r.w, c.firstOpaque.w);
      EXPECT_EQ(r.h, c.firstOpaque.h);
    }
    SDL_FreeSurface(s);
  }
}

TEST(SpriteShape, PixelsOfAnotherFormatAreAllTakenAsShowingAndHidingNothing) {
  SDL_Surface* s = Surface(
      64, 64, [](int, int) { return Uint8{255}; }, SDL_PIXELFORMAT_ARGB8888);
  const SpriteShape shape = ShapeOf(*s);
  EXPECT_EQ(shape.content.w, 64);
  EXPECT_EQ(shape.content.h, 64);
  EXPECT_TRUE(shape.opaque.empty());
  EXPECT_TRUE(shape.clear.empty());
  SDL_FreeSurface(s);
}

TEST(PixelRects, CuttingOutLeavesExactlyThePixelsNotHiddenInPiecesThatDoNotOverlap) {
  constexpr int kSide = 24;
  struct Case {
    const char* what;
    PixelRect from;
    std::vector<PixelRect> hide;
  } cases[] = {
      {"inside", {2, 2, 20, 20}, {{5, 6, 9, 12}}},
      {"all of it", {2, 2, 20, 20}, {{0, 0, 24, 24}}},
      {"beside it", {2, 2, 10, 10}, {{10, 2, 20, 10}}},
      {"over a corner", {2, 2, 10, 10}, {{8, 8, 16, 16}}},
      {"across the middle", {2, 2, 20, 20}, {{0, 9, 24, 12}}},
      {"several, overlapping", {0, 0, 24, 24}, {{3, 3, 12, 12}, {8, 8, 20, 20}, {0, 15, 5, 24}}},
      {"an empty one", {2, 2, 20, 20}, {{5, 5, 5, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PixelRect> pieces{c.from};
    for (const PixelRect& h : c.hide) CutOut(pieces, h);
    int count[kSide][kSide] = {};
    for (const PixelRect& p : pieces) {
      EXPECT_FALSE(p.Empty());
      for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x) ++count[y][x];
    }
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        bool hidden = false;
        for (const PixelRect& h : c.hide) hidden |= In(x, h.x0, h.x1) && In(y, h.y0, h.y1);
        const bool left = In(x, c.from.x0, c.from.x1) && In(y, c.from.y0, c.from.y1) && !hidden;
        ASSERT_EQ(count[y][x], left ? 1 : 0) << "at " << x << ", " << y;
      }
  }
}
