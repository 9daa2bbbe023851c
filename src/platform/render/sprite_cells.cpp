#include "platform/render/sprite_cells.hpp"

#include <cmath>

namespace engine {

namespace {

float Wrap01(float t) {
  return t - std::floor(t);
}

// Cuts [0, length) where the texture coordinate (x / period + phase) wraps; each span carries
// its coordinates within one period.
struct Span {
  float from, to, t0, t1;
};
std::vector<Span> Spans(float length, float period, float phase) {
  std::vector<Span> out;
  if (length <= 0 || period <= 0) return out;
  float x = 0;
  float t = Wrap01(phase);
  // Bounded by the tile count; guards against a period too small to walk.
  for (int guard = 0; x < length && guard < 100000; ++guard) {
    float rest = (1 - t) * period;
    float to = std::min(length, x + rest);
    float t1 = to == x + rest ? 1.0f : t + (to - x) / period;
    if (to > x) out.push_back({x, to, t, t1});
    x = to;
    t = 0;
  }
  return out;
}

Vec2 RegionSize(SpriteRenderer::DrawMode mode, Vec2 natural, Vec2 size) {
  switch (mode) {
    case SpriteRenderer::DrawMode::Sized:
      return size;
    case SpriteRenderer::DrawMode::Tiled:
      return size * 0.01f;
    case SpriteRenderer::DrawMode::Simple:
      break;
  }
  return natural;
}

}  // namespace

void SpriteBounds(SpriteRenderer::DrawMode mode, Vec2 natural, Vec2 pivot, Vec2 size, Vec2& min,
                  Vec2& max) {
  Vec2 r = RegionSize(mode, natural, size);
  min = {-pivot.x * r.x, -(1 - pivot.y) * r.y};
  max = {(1 - pivot.x) * r.x, pivot.y * r.y};
}

std::vector<SpriteCell> SpriteCells(SpriteRenderer::DrawMode mode, Vec2 natural, Vec2 pivot,
                                    Vec2 size, Vec2 offset) {
  Vec2 region = RegionSize(mode, natural, size);
  Vec2 period = mode == SpriteRenderer::DrawMode::Tiled ? natural : region;
  std::vector<SpriteCell> cells;
  if (region.x <= 0 || region.y <= 0 || period.x <= 0 || period.y <= 0) return cells;
  // Measured from the region's top-left corner, x right and v down: a tile's pivot sits on the
  // region's pivot.
  float phaseX = -pivot.x * (region.x - period.x) / period.x + offset.x;
  float phaseY = -pivot.y * (region.y - period.y) / period.y - offset.y;
  Vec2 min, max;
  SpriteBounds(mode, natural, pivot, size, min, max);
  for (const Span& row : Spans(region.y, period.y, phaseY))
    for (const Span& col : Spans(region.x, period.x, phaseX))
      cells.push_back({{min.x + col.from, max.y - row.to},
                       {min.x + col.to, max.y - row.from},
                       {col.t0, row.t0},
                       {col.t1, row.t1}});
  return cells;
}

}  // namespace engine
