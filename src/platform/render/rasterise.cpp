#include "platform/render/rasterise.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

SDL_Surface* ToRgba(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

}  // namespace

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
