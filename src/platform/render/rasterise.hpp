#pragma once
// One sprite file as pixels for a screen: SVGs through SDL_image's rasteriser at the requested
// scale, PNGs stretched to it. The surface is RGBA32 with straight alpha.
#include <SDL.h>

#include <string>

#include "platform/render/sprite_catalog.hpp"

namespace engine {

// `scale` is screen pixels per SVG pixel. nullptr with `error` set on failure.
SDL_Surface* RasteriseSprite(const SpriteInfo& sprite, float scale, std::string& error);

}  // namespace engine
