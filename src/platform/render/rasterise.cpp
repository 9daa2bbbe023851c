#include "platform/render/rasterise.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

SDL_Surface* ToRgba(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

constexpr int kFlatSide = 32;

// The pixels inside the outermost ring: a sprite's edge rarely falls on a whole pixel, so a
// full-bleed picture still has a faint ring there.
template <class F>
bool AllInside(const SDL_Surface& s, F&& pixel) {
  for (int y = 1; y < s.h - 1; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                                      static_cast<size_t>(y) * s.pitch);
    for (int x = 1; x < s.w - 1; ++x)
      if (!pixel(row[x])) return false;
  }
  return true;
}

Uint32 At(const SDL_Surface& s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                         static_cast<size_t>(y) * s.pitch)[x];
}

// The outermost ring of pixels all opaque: with an opaque inside, nothing needs blending.
bool RingOpaque(SDL_Surface* s) {
  SDL_LockSurface(s);
  const Uint32 alpha = s->format->Amask;
  bool solid = true;
  for (int x = 0; x < s->w && solid; ++x)
    solid = (At(*s, x, 0) & alpha) == alpha && (At(*s, x, s->h - 1) & alpha) == alpha;
  for (int y = 0; y < s->h && solid; ++y)
    solid = (At(*s, 0, y) & alpha) == alpha && (At(*s, s->w - 1, y) & alpha) == alpha;
  SDL_UnlockSurface(s);
  return solid;
}

float TextureScale(const SpriteInfo& sprite, float scale, int maxSide) {
  const float side = static_cast<float>(std::min(maxSide, kMaxRasterSide));
  float longest = std::max(sprite.sizePx.x, sprite.sizePx.y) * scale;
  return longest > side ? scale * side / longest : scale;
}

}  // namespace

std::string CacheKeyOf(const SpriteInfo& sprite, float scale, int maxSide) {
  scale = TextureScale(sprite, scale, maxSide);
  return SpriteCache::KeyOf(sprite.file, static_cast<int>(std::lround(sprite.sizePx.x * scale)),
                            static_cast<int>(std::lround(sprite.sizePx.y * scale)));
}

SpritePixels RasteriseForTexture(const SpriteInfo& sprite, float scale, int maxSide,
                                 const SpriteCache* cache, bool packed) {
  SpritePixels out;
  std::string key;
  if (cache) {
    key = CacheKeyOf(sprite, scale, maxSide);
    if (packed) {
      std::optional<ShapeFinder> shape;
      auto look = [&shape](const PackedPicture& p, int band, const char* rows) {
        if (band == 0) shape.emplace(p.w(), p.h());
        shape->Rows(rows, p.w() * 4, band * PackedPicture::kRows, p.RowsOf(band));
      };
      if (std::optional<PackedPicture> hit = cache->LoadPacked(key, look)) {
        out.opaque = hit->opaque();
        out.solid = out.opaque && hit->ringOpaque();
        if (shape) out.shape = std::make_shared<const SpriteShape>(shape->Finish());
        out.packed = std::make_shared<const PackedPicture>(std::move(*hit));
        return out;
      }
    } else if (std::optional<SpriteCache::Pixels> hit = cache->Load(key)) {
      out.surface = hit->surface;
      out.opaque = hit->opaque;
      out.solid = out.opaque && RingOpaque(out.surface);
      out.shape = std::make_shared<const SpriteShape>(ShapeOf(*out.surface));
      return out;
    }
  }
  out.surface = RasteriseSprite(sprite, TextureScale(sprite, scale, maxSide), out.error);
  if (!out.surface) return out;
  const SDL_Surface& s = *out.surface;
  SDL_LockSurface(out.surface);
  const Uint32 alpha = s.format->Amask;
  Uint32 colour = s.w > 2 && s.h > 2 ? At(s, 1, 1) : 0;
  bool flat =
      s.w * s.h > kFlatSide * kFlatSide && AllInside(s, [colour](Uint32 p) { return p == colour; });
  out.opaque =
      s.w > 2 && s.h > 2 && AllInside(s, [alpha](Uint32 p) { return (p & alpha) == alpha; });
  SDL_UnlockSurface(out.surface);
  if (flat) {
    SDL_Surface* small =
        SDL_CreateRGBSurfaceWithFormat(0, kFlatSide, kFlatSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (small) {
      SDL_FreeSurface(out.surface);
      out.surface = small;
      auto* px = static_cast<Uint32*>(small->pixels);
      for (int y = 0; y < small->h; ++y)
        std::fill_n(px + static_cast<size_t>(y) * small->pitch / 4, small->w, colour);
    }
  }
  out.solid = out.opaque && RingOpaque(out.surface);
  out.shape = std::make_shared<const SpriteShape>(ShapeOf(*out.surface));
  if (cache) cache->Store(key, {out.surface, out.opaque});
  return out;
}

SDL_Surface* RasteriseSprite(const SpriteInfo& sprite, float scale, std::string& error) {
  int w = std::max(1, static_cast<int>(std::lround(sprite.sizePx.x * scale)));
  int h = std::max(1, static_cast<int>(std::lround(sprite.sizePx.y * scale)));
  std::string path = sprite.file.string();
  SDL_Surface* out = nullptr;
  if (sprite.file.extension() == ".svg") {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw) {
      out = ToRgba(IMG_LoadSizedSVG_RW(rw, w, h));
      SDL_RWclose(rw);
    }
  } else {
    SDL_Surface* src = ToRgba(IMG_Load(path.c_str()));
    if (src && (src->w != w || src->h != h)) {
      out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
      if (out && SDL_SoftStretchLinear(src, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
      }
      SDL_FreeSurface(src);
    } else {
      out = src;
    }
  }
  if (!out) error = path + ": " + SDL_GetError();
  return out;
}

}  // namespace engine
