#include "platform/render/sprite_atlas.hpp"

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

#include "platform/log.hpp"
#include "platform/render/atlas_pack.hpp"
#include "platform/render/rasterise.hpp"

namespace engine {

namespace {

constexpr int kGutter = 2;
constexpr int kPageSide = 4096;

struct Raster {
  std::string name;
  SDL_Surface* surface = nullptr;
  std::string error;
};

// Repeats the sprite's edge pixels into its gutter, so that tiles and scrolled textures meet
// without a seam and filtering at the border reads the sprite's own colour.
void Extrude(SDL_Surface* page, const SDL_Rect& r) {
  auto* px = static_cast<Uint32*>(page->pixels);
  int pitch = page->pitch / 4;
  for (int y = r.y; y < r.y + r.h; ++y) {
    Uint32* row = px + y * pitch;
    for (int g = 1; g <= kGutter; ++g) {
      row[r.x - g] = row[r.x];
      row[r.x + r.w - 1 + g] = row[r.x + r.w - 1];
    }
  }
  size_t bytes = static_cast<size_t>(r.w + 2 * kGutter) * 4;
  Uint32* top = px + r.y * pitch + r.x - kGutter;
  Uint32* bottom = px + (r.y + r.h - 1) * pitch + r.x - kGutter;
  for (int g = 1; g <= kGutter; ++g) {
    std::memcpy(top - g * pitch, top, bytes);
    std::memcpy(bottom + g * pitch, bottom, bytes);
  }
}

// Rasterises the collection's sprites on all cores: a big collection at a high density takes a
// noticeable time on one.
std::vector<Raster> RasteriseAll(const CollectionInfo& info, float scale, int maxSide) {
  std::vector<const std::pair<const std::string, SpriteInfo>*> todo;
  for (auto& entry : info.sprites) todo.push_back(&entry);
  std::vector<Raster> out(todo.size());
  auto work = [&](size_t i) {
    const auto& [name, sprite] = *todo[i];
    float s = scale;
    // A sprite larger than a texture can be is drawn from fewer pixels.
    float longest = std::max(sprite.sizePx.x, sprite.sizePx.y) * s;
    if (longest > maxSide - 2 * kGutter) s *= (maxSide - 2 * kGutter) / longest;
    out[i].name = name;
    out[i].surface = RasteriseSprite(sprite, s, out[i].error);
  };
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::future<void>> running;
  for (unsigned t = 0; t < threads; ++t)
    running.push_back(std::async(std::launch::async, [&, t] {
      for (size_t i = t; i < todo.size(); i += threads) work(i);
    }));
  for (auto& f : running) f.get();
  return out;
}

}  // namespace

std::unique_ptr<SpriteAtlas> SpriteAtlas::Build(SDL_Renderer* renderer, const CollectionInfo& info,
                                                float scale) {
  SDL_RendererInfo ri{};
  SDL_GetRendererInfo(renderer, &ri);
  int maxTexture = std::min(ri.max_texture_width > 0 ? ri.max_texture_width : 16384,
                            ri.max_texture_height > 0 ? ri.max_texture_height : 16384);
  std::vector<Raster> rasters = RasteriseAll(info, scale, maxTexture);
  std::vector<PackSize> sizes;
  for (Raster& r : rasters) {
    if (!r.surface) Warn("sprite collection \"" + info.name + "\": " + r.error);
    sizes.push_back(r.surface ? PackSize{r.surface->w, r.surface->h} : PackSize{0, 0});
  }
  PackResult packed = PackShelves(sizes, std::min(kPageSide, maxTexture), kGutter);

  std::vector<SDL_Surface*> pages;
  for (PackSize p : packed.pages)
    pages.push_back(SDL_CreateRGBSurfaceWithFormat(0, std::max(p.w, 1), std::max(p.h, 1), 32,
                                                   SDL_PIXELFORMAT_RGBA32));
  auto atlas = std::unique_ptr<SpriteAtlas>(new SpriteAtlas);
  std::vector<std::pair<std::string, std::pair<int, SDL_Rect>>> placed;
  for (size_t i = 0; i < rasters.size(); ++i) {
    SDL_Surface* s = rasters[i].surface;
    if (!s) continue;
    const PackResult::Place& at = packed.places[i];
    SDL_Surface* page = pages[static_cast<size_t>(at.page)];
    SDL_Rect dst{at.x, at.y, s->w, s->h};
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s, nullptr, page, &dst);
    SDL_FreeSurface(s);
    Extrude(page, dst);
    placed.push_back({rasters[i].name, {at.page, dst}});
  }
  for (SDL_Surface* page : pages) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, page);
    SDL_FreeSurface(page);
    if (!t) Warn("sprite collection \"" + info.name + "\": " + SDL_GetError());
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    atlas->pages_.push_back(t);
  }
  for (auto& [name, where] : placed)
    if (SDL_Texture* t = atlas->pages_[static_cast<size_t>(where.first)])
      atlas->entries_[name] = {t, where.second};
  return atlas;
}

SpriteAtlas::~SpriteAtlas() {
  for (SDL_Texture* t : pages_)
    if (t) SDL_DestroyTexture(t);
}

const SpriteAtlas::Entry* SpriteAtlas::Find(const std::string& sprite) const {
  auto it = entries_.find(sprite);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
