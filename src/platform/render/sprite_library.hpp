#pragma once
// The atlases of one renderer: a collection is rasterised when a scene first uses it and kept for
// the run. A new pixel density (a resized window, a move to a HiDPI screen) rebuilds them.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/render/sprite_atlas.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace engine {

class World;

class SpriteLibrary {
 public:
  struct Image {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    const SpriteInfo* info = nullptr;
  };

  SpriteLibrary(SDL_Renderer* renderer, const std::filesystem::path& assets);

  // Screen pixels per SVG pixel; atlases made at another density are rebuilt on their next use.
  void SetScale(float scale);
  float scale() const { return scale_; }

  // The sprite's pixels; nullopt, with one warning per sprite, when it cannot be drawn.
  std::optional<Image> Find(const std::string& collection, const std::string& sprite);
  // Rasterises every collection the world's objects name, active or not, so that a sprite
  // switched later never stalls a frame.
  void Preload(const World& world);
  SpriteCatalog& catalog() { return catalog_; }

 private:
  SpriteAtlas* Atlas(const std::string& collection);
  void WarnOnce(const std::string& key, const std::string& text);

  SDL_Renderer* renderer_;
  SpriteCatalog& catalog_;
  float scale_ = 1;
  std::map<std::string, std::unique_ptr<SpriteAtlas>> atlases_;
  std::set<std::string> warned_;
};

}  // namespace engine
