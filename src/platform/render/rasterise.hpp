#pragma once
// One sprite file as pixels for a screen: SVGs through SDL_image's rasteriser at the requested
// scale, PNGs stretched to it. The surface is RGBA32 with straight alpha.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/sprite_cache.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/render/sprite_shape.hpp"

namespace engine {

// `scale` is screen pixels per SVG pixel. nullptr with `error` set on failure.
SDL_Surface* RasteriseSprite(const SpriteInfo& sprite, float scale, std::string& error);

// A sprite's pixels as its texture should hold them.
struct SpritePixels {
  SDL_Surface* surface = nullptr;  // nullptr: `error` says why, unless `packed` holds them
  std::shared_ptr<const PackedPicture> packed;
  bool opaque = false;  // fully opaque inside its outermost pixel ring: nothing behind shows
  bool solid = false;   // and on that ring too: no pixel needs blending
  std::shared_ptr<const SpriteShape> shape;  // of the pixels, when there are some
  std::string error;
};

// Pixels on a sprite texture's longer side, whatever the renderer allows: a whole 8K screen.
inline constexpr int kMaxRasterSide = 8192;

// At most `maxSide` pixels (and kMaxRasterSide) on the longer side (a bigger sprite is drawn from
// fewer pixels), and a sprite of one colour all over (a dimming cover, a white sheet) as a small
// square of it, which stretches to the same picture for a fraction of the memory. With a cache,
// pixels made before at this size are read from it, and new ones are kept there. CacheKeyOf is
// the key they are kept under. With `packed`, pixels found in the cache come back as it keeps
// them, to be decoded a band at a time as they are uploaded.
SpritePixels RasteriseForTexture(const SpriteInfo& sprite, float scale, int maxSide,
                                 const SpriteCache* cache = nullptr, bool packed = false);

std::string CacheKeyOf(const SpriteInfo& sprite, float scale, int maxSide);

}  // namespace engine
