#pragma once
// One sprite collection rasterised for a screen: every sprite drawn at `scale` screen pixels per
// SVG pixel and packed onto texture pages of the renderer.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite_catalog.hpp"

namespace engine {

class SpriteAtlas {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};  // the sprite's pixels on its page
  };

  // Sprites that fail to rasterise are left out, with a warning each.
  static std::unique_ptr<SpriteAtlas> Build(SDL_Renderer* renderer, const CollectionInfo& info,
                                            float scale);
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  const Entry* Find(const std::string& sprite) const;

 private:
  SpriteAtlas() = default;
  std::vector<SDL_Texture*> pages_;
  std::map<std::string, Entry> entries_;
};

}  // namespace engine
