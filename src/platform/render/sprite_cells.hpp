#pragma once
// The pieces a sprite renderer draws, in its object's local space: one rectangle for a plain
// sprite, a grid of whole and cut tiles for a tiled one, and the seams of a scrolled texture.
//
//   Simple  the sprite at its natural size, its pivot on the object's origin.
//   Sized   stretched to `size` (world units), the pivot kept: with pivot left the sprite grows
//           to the right as the width grows.
//   Tiled   a region of `size` pixel units (100 per world unit) anchored at the pivot, filled with
//           the sprite at natural size, a tile's pivot on the region's pivot: with pivot bottom
//           the region grows upwards from its bottom edge and the tiles stay put.
// The material's texture offset (in texture widths; x > 0 moves the picture left, y > 0 down)
// shifts what each piece shows and wraps around.
#include <vector>

#include "platform/math.hpp"
#include "platform/sprite.hpp"

namespace engine {

struct SpriteCell {
  Vec2 min, max;      // local units, y up
  Vec2 uvMin, uvMax;  // fractions of the sprite from its top-left corner (v down)
};

std::vector<SpriteCell> SpriteCells(SpriteRenderer::DrawMode mode, Vec2 naturalUnits, Vec2 pivot,
                                    Vec2 size, Vec2 textureOffset);

// The local rectangle the sprite covers (without cutting it into cells).
void SpriteBounds(SpriteRenderer::DrawMode mode, Vec2 naturalUnits, Vec2 pivot, Vec2 size,
                  Vec2& min, Vec2& max);

}  // namespace engine
